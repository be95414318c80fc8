/*
 * Turns queued touch and key events into the state that game code reads during a frame. Inject and
 * InjectKey only append to queues; OnInput drains them once per frame, ageing the old touches
 * first, then applying events in arrival order and carrying over those that must wait. Touches and
 * keys therefore change nowhere but in OnInput, while the screen size takes effect at once. The
 * Screen functions read the current Input and fall back to fixed values when there is none.
 */
#include "engine/input/input.h"
#include "engine/base/services.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {
const char* const kKeyNames[] = {
    "none", "space", "backquote", "escape", "return", "backspace", "tab", "up", "down", "left", "right",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
    "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
// Catches a key added to KeyCode without a name here; it compares lengths only, so the order has
// to be kept in step by hand.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

KeyCode KeyFromName(std::string_view name) {
  std::string lower(name);
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "`") return KeyCode::BackQuote;
  if (lower == "enter") return KeyCode::Return;
  if (lower == "esc") return KeyCode::Escape;
  // Starts past "none", which yields None anyway, as does an unknown name.
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i)
    if (lower == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyName(KeyCode k) {
  auto i = static_cast<size_t>(k);
  return i < static_cast<size_t>(KeyCode::Count) ? kKeyNames[i] : "none";
}

Input::Input(int w, int h) : width_(w), height_(h) {}
Input::~Input() = default;

Input* Input::Get() {
  Services* s = Services::Current();
  return s ? s->GetSubsystem<Input>() : nullptr;
}

void Input::SetScreenSize(int w, int h) {
  width_ = w;
  height_ = h;
}

void Input::Inject(int finger, TouchEvent ev, Vec2 position) { pending_.push_back({finger, ev, position}); }

void Input::InjectKey(KeyCode k, bool down) { pendingKeys_.emplace_back(k, down); }

Touch* Input::FindTouch(int finger) {
  for (auto& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::OnInput(Services&) {
  // Touches that ended last frame are gone; the rest rest until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  // Both kept between frames, so a frame allocates nothing.
  std::vector<Pending>& later = later_;
  std::vector<int>& changed = changed_;  // fingers that began or ended this frame
  later.clear();
  changed.clear();
  for (const Pending& p : pending_) {
    // A finger may begin or end only once per frame. For Down, Move, Up in one batch, Down and
    // Move apply now and Up waits. Once one event of a finger waits, its later ones wait too,
    // which keeps their order.
    bool busy = std::find(changed.begin(), changed.end(), p.finger) != changed.end();
    bool blocked = std::any_of(later.begin(), later.end(), [&](const Pending& q) { return q.finger == p.finger; });
    if (busy && p.ev != TouchEvent::Move) blocked = true;
    if (blocked) {
      later.push_back(p);
      continue;
    }
    Touch* t = FindTouch(p.finger);
    switch (p.ev) {
      case TouchEvent::Down:
        // A Down for a finger already on the screen counts as movement, so a finger id never
        // appears twice.
        if (t) {
          t->deltaPosition += p.pos - t->position;
          t->position = p.pos;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        } else {
          touches_.push_back({p.finger, p.pos, {0, 0}, TouchPhase::Began});
          changed.push_back(p.finger);
        }
        break;
      case TouchEvent::Move:
        if (t) {
          t->deltaPosition += p.pos - t->position;
          t->position = p.pos;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        break;
      case TouchEvent::Up:
      case TouchEvent::Cancel:
        if (t) {
          t->deltaPosition += p.pos - t->position;
          t->position = p.pos;
          t->phase = p.ev == TouchEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
          changed.push_back(p.finger);
        }
        break;
    }
  }
  // The held events become the start of the next frame's queue, ahead of anything injected later.
  pending_.swap(later);
  later.clear();
  std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });

  keysDown_.fill(false);
  for (auto [k, down] : pendingKeys_) {
    auto i = static_cast<size_t>(k);
    // A repeated down while the key is held does not count as a new press. Down and up in one
    // batch leave keysDown_ true and keysHeld_ false.
    if (down && !keysHeld_[i]) keysDown_[i] = true;
    keysHeld_[i] = down;
  }
  pendingKeys_.clear();
}

namespace Screen {
int width() {
  Input* in = Input::Get();
  return in ? in->screenWidth() : 1080;
}
int height() {
  Input* in = Input::Get();
  return in ? in->screenHeight() : 1920;
}
SafeInsets safeInsets() {
  Input* in = Input::Get();
  return in ? in->safeInsets() : SafeInsets{};
}
}  // namespace Screen

}  // namespace engine
