/*
 * Builds a hit marker and a kill message as children of its own object and shows them for a short
 * time. Awake creates both hidden, Hit and Confirm show one and start its countdown, and Update
 * hides it when the time runs out. Callers reach the component through Instance, which is null
 * outside its lifetime.
 */
#include "game/ui/shot_feedback.h"

#include <array>

#include "engine/root/engine.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {
namespace {
ShotFeedback* g_instance = nullptr;

// Anchors and pivot sit at the parent's centre, so the position is an offset from there. A missing
// RectTransform is added first.
engine::ui::RectTransform* Rect(engine::Object* o, engine::Vec2 size, engine::Vec2 at) {
  auto* rt = o->GetComponent<engine::ui::RectTransform>();
  if (!rt) rt = o->AddComponent<engine::ui::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(at);
  return rt;
}
}  // namespace

ShotFeedback* ShotFeedback::Instance() { return g_instance; }

void ShotFeedback::Awake() {
  g_instance = this;
  engine::World& world = *this->world();
  // Four short bars at 45 degrees round the aim point, leaving it clear.
  engine::Object* marker = world.CreateObject("HitMarker", gameObject());
  Rect(marker, {120, 120}, {0, 0});
  const std::array<engine::Vec2, 4> corners = {{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
  for (size_t i = 0; i < corners.size(); ++i) {
    engine::Object* bar = world.CreateObject("Bar" + std::to_string(i), marker);
    // The corner (-1, 1) lands at (-30, 30), about 42 units from the centre.
    Rect(bar, {40, 8}, corners[i] * 30.0f);
    // The sign of x times y picks the tilt, so opposite corners share one and neighbours mirror
    // each other: (-1, 1) and (1, -1) both get +45.
    bar->transform().SetLocalRotation(engine::QuatFromEuler({0, 0, corners[i].x * corners[i].y > 0 ? -45.0f : 45.0f}));
    auto* img = bar->AddComponent<engine::ui::Image>();
    img->sprite.name = "White";
    // Keeps the marker from taking presses meant for the controls beneath it.
    img->raycastTarget = false;
  }
  marker_ = marker;
  engine::Object* confirm = world.CreateObject("KillConfirm", gameObject());
  Rect(confirm, {620, 120}, {0, 330});
  auto* plate = confirm->AddComponent<engine::ui::Image>();
  plate->sprite.name = "RoundedRect";
  plate->color = {0.04f, 0.07f, 0.13f, 0.78f};
  plate->raycastTarget = false;
  engine::Object* label = world.CreateObject("Text", confirm);
  auto* lr = Rect(label, {0, 0}, {0, 0});
  // Replaces the centred anchors set by Rect. With anchors stretched from 0 to 1 and a zero size,
  // the label is exactly as large as the plate.
  lr->anchorMin = {0, 0};
  lr->anchorMax = {1, 1};
  auto* text = label->AddComponent<engine::ui::Text>();
  text->text = "TARGET DOWN";
  text->fontSize = 76;
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  text->color = {1.0f, 0.86f, 0.3f, 1};
  text->raycastTarget = false;
  confirm_ = confirm;
  Show(marker, false);
  Show(confirm, false);
}

void ShotFeedback::OnDestroy() {
  // The check matters when a newer instance has already registered itself: the old one must not
  // clear it.
  if (g_instance == this) g_instance = nullptr;
}

void ShotFeedback::Show(engine::Object* o, bool on) {
  // Accepts null, which an expired handle gives, and skips the call when the state already
  // matches.
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void ShotFeedback::Update() {
  const float dt = engine::Time().deltaTime;
  // The first test stops a finished countdown, so the hide happens once, in the frame where the
  // time crosses zero.
  if (markerLeft_ > 0 && (markerLeft_ -= dt) <= 0) Show(marker_.get(), false);
  if (confirmLeft_ > 0 && (confirmLeft_ -= dt) <= 0) Show(confirm_.get(), false);
}

// Another hit during the display recolours the bars and restarts the full time; times do not add
// up.
void ShotFeedback::Hit(bool person) {
  engine::Object* m = marker_.get();
  if (!m) return;
  const engine::Color c = person ? engine::Color{0.95f, 0.15f, 0.15f, 1} : engine::Color{1, 1, 1, 0.9f};
  for (size_t i = 0; i < m->childCount(); ++i)
    if (auto* img = m->GetChild(i)->GetComponent<engine::ui::Image>()) img->color = c;
  // Last among the canvas's children: drawn over the scope.
  m->SetSiblingIndex(m->parent() ? m->parent()->childCount() - 1 : 0);
  Show(m, true);
  markerLeft_ = kMarkerSeconds;
}

// Runs on its own timer, so the message and the hit marker can be visible together.
void ShotFeedback::Confirm() {
  engine::Object* c = confirm_.get();
  if (!c) return;
  c->SetSiblingIndex(c->parent() ? c->parent()->childCount() - 1 : 0);
  Show(c, true);
  confirmLeft_ = kConfirmSeconds;
}

// Also false before Awake has built the marker.
bool ShotFeedback::markerShown() const { return marker_ && marker_->activeSelf(); }
bool ShotFeedback::confirmShown() const { return confirm_ && confirm_->activeSelf(); }

}  // namespace game
