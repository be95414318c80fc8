/*
 * Turns SDL events into touches, key presses, screen size and pause changes for the engine. Handle
 * takes each event with the current sizes and remembers which mouse press and fingers are held
 * between calls, so a touch move or release goes through only if its press did. Window and app
 * events set two flags, which FollowPause merges into one away state.
 */
#include "engine/window/window_input.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "engine/input/input.h"

namespace engine::render {

// Scales window units to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, the mouse at (0, 0) gives (1, 1199). A zero window side falls back to scale 1,
// avoiding a division by zero.
glm::vec2 WindowInput::MousePixels(float x, float y, const Sizes& s) const {
  const float sx = s.window.x > 0 ? static_cast<float>(s.drawable.x) / static_cast<float>(s.window.x) : 1.0f;
  const float sy = s.window.y > 0 ? static_cast<float>(s.drawable.y) / static_cast<float>(s.window.y) : 1.0f;
  return {(x + 0.5f) * sx, static_cast<float>(s.drawable.y) - (y + 0.5f) * sy};
}

int WindowInput::FingerFor(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  auto taken = [&](int n) {
    for (auto& [sdl, ours] : fingers_)
      if (ours == n) return true;
    return false;
  };
  // Counting starts at 1 because 0 is the mouse. With 1 and 3 held, the next finger gets 2.
  int f = 1;
  while (taken(f)) ++f;
  fingers_[id] = f;
  return f;
}

void WindowInput::FollowSize(Services& engine, const Sizes& s) {
  if (auto* in = engine.GetSubsystem<Input>(); in && s.drawable.x > 0 && s.drawable.y > 0)
    in->SetScreenSize(s.drawable.x, s.drawable.y);
}

void WindowInput::FollowPause(Services& engine) {
  // Both flags must clear before the engine resumes, so a restored window without focus stays
  // paused.
  const bool away = minimised_ || !focused_;
  if (away == away_) return;
  away_ = away;
  if (away) {
    // Whatever was held is let go: the finger that lifts elsewhere never comes back.
    if (Input* in = engine.GetSubsystem<Input>()) {
      // Cancels go out at the last known positions, and before the clearing below, since the loop
      // reads fingers_.
      if (mouseDown_) in->Inject(0, TouchEvent::Cancel, lastMouse_);
      for (auto& [sdl, ours] : fingers_) in->Inject(ours, TouchEvent::Cancel, lastFinger_[ours]);
    }
    mouseDown_ = false;
    fingers_.clear();
  }
  engine.SetPaused(away);
}

void WindowInput::Handle(Services& engine, const SDL_Event& e, const Sizes& sizes, bool claimed) {
  Input* in = engine.GetSubsystem<Input>();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (claimed || !in || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      lastMouse_ = MousePixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), sizes);
      in->Inject(0, TouchEvent::Down, lastMouse_);
      mouseDown_ = true;
      break;
    case SDL_MOUSEMOTION:
      // The claim is not checked for moves or releases: mouseDown_ already proves the press was
      // accepted.
      if (!mouseDown_ || !in || e.motion.which == SDL_TOUCH_MOUSEID) break;
      lastMouse_ = MousePixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), sizes);
      in->Inject(0, TouchEvent::Move, lastMouse_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (!mouseDown_ || !in || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      lastMouse_ = MousePixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), sizes);
      in->Inject(0, TouchEvent::Up, lastMouse_);
      mouseDown_ = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      if (!in || (down && claimed)) break;
      const int f = FingerFor(e.tfinger.fingerId, down);
      if (f < 0) break;
      // SDL gives finger positions as 0 to 1 fractions from the top-left, so no window scale is
      // needed: (0.25, 0.25) on a 1000x800 drawable gives (250, 600).
      const glm::vec2 pos{e.tfinger.x * static_cast<float>(sizes.drawable.x),
                          (1 - e.tfinger.y) * static_cast<float>(sizes.drawable.y)};
      lastFinger_[f] = pos;
      in->Inject(f, down ? TouchEvent::Down : e.type == SDL_FINGERUP ? TouchEvent::Up : TouchEvent::Move, pos);
      // Erased only after Up is sent, which frees the number for the next finger.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Releases pass even when claimed, so a held key cannot stick.
      if (!in || (e.type == SDL_KEYDOWN && (claimed || e.key.repeat))) break;
      const KeyCode k = KeyFromName(SDL_GetKeyName(e.key.keysym.sym));
      if (k != KeyCode::None) in->InjectKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          FollowSize(engine, sizes);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          break;
        default:
          break;
      }
      FollowPause(engine);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      minimised_ = true;
      FollowPause(engine);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimised_ = false;
      FollowPause(engine);
      break;
    default:
      break;
  }
}

}  // namespace engine::render
