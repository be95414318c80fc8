// WindowInput: SDL window events into the engine.
//
// Promises:
// - The left mouse button is finger 0: down, moves while held, up. Touch
//   screens' fingers are fingers 1, 2, ... (the lowest free number while a
//   finger is down). Mouse events SDL makes up from touches are ignored, so a
//   touch never counts twice.
// - Positions are drawable pixels with the origin at the bottom-left (the
//   space of Screen::width() x height()), at the pixel's centre.
// - Keys go in by name (engine::KeyFromName of SDL's key name); repeats are dropped.
// - A resized window sets Input::SetScreenSize to the drawable size.
// - Losing focus or being minimised / hidden / sent to the background pauses
//   the engine (Services::SetPaused(true)) and cancels every held finger; coming
//   back resumes it. Only changes are passed on.
// - An event Dear ImGui claimed never starts a touch or a key press; a press
//   the game already saw always ends in the game.
// - No window needed: events can come from anywhere (the tests make their own).
#pragma once

#include <map>

#include <SDL2/SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/base/services.h"

namespace engine::render {

class WindowInput {
 public:
  struct Sizes {
    glm::ivec2 window{0};    // SDL window units, what mouse events use
    glm::ivec2 drawable{0};  // pixels
  };

  void Handle(Services& engine, const SDL_Event& event, const Sizes& sizes, bool claimedByImGui = false);
  // Sets the input's screen size to the drawable size (at start and on resize).
  void FollowSize(Services& engine, const Sizes& sizes);
  bool away() const { return away_; }

 private:
  glm::vec2 MousePixels(float x, float y, const Sizes& sizes) const;
  int FingerFor(SDL_FingerID id, bool create);
  void FollowPause(Services& engine);

  bool mouseDown_ = false;
  glm::vec2 lastMouse_{0, 0};
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, glm::vec2> lastFinger_;
  bool focused_ = true;
  bool minimised_ = false;
  bool away_ = false;
};

}  // namespace engine::render
