#pragma once
// Level-design overlays drawn with the engine's debug lines (0.02 s each, drawn
// again every frame after the frame's handlers, so headless runs record them too):
//   CameraLevelSetup's outline: a frame 10 high and 2·HorLimit wide across the
//     perch, top edge yellow, the others blue;
//   VisualizeActionList: red lines through its children (a route's points) in order;
//   TestCameraPosition: turns its object to a fixed compass view.
// The devtools system (also the desktop stand-in for a shake: F9) draws the outlines and lays action lists on every route
// while overlays are on: always in a scene carrying DebugOverlays (the practice
// range), in every scene with the launcher's --debug-overlays.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/subsystem.h"
#include "engine/base/math.h"
#include "engine/scene/registry.h"

namespace game {

class CameraLevelSetup;

inline constexpr float kOverlaySeconds = 0.02f;

// The outline's four lines: A-B yellow, C-D, A-C and B-D blue.
void DrawCameraOutline(const engine::Vec3& p, float horLimit);

class VisualizeActionList : public engine::Component {
 public:
  std::vector<engine::Vec3> lists;
  void LateUpdate() override;
};

enum class Direction : std::int32_t { NORTH = 0, SOUTH = 1, EAST = 2, WEST = 3 };

class TestCameraPosition : public engine::Component {
 public:
  Direction direction = Direction::NORTH;
  void Update() override;
};

// Marks a scene whose overlays are always on. The live markers are kept in a
// list, so the per-frame question costs nothing however big the scene is.
class DebugOverlays : public engine::Component {
 public:
  ~DebugOverlays() override;
  void OnEnable() override;
  void OnDisable() override;
  // A marker enabled on an active object of this world.
  static bool AnyIn(const engine::World& w);
};

class DevToolsSystem : public engine::Subsystem {
 public:
  explicit DevToolsSystem(bool forced) : forced_(forced) {}
  static DevToolsSystem* Get();

  bool forced() const { return forced_; }
  void SetForced(bool on) { forced_ = on; }
  // Whether overlays were on in the last frame, and what they drew.
  bool active() const { return active_; }
  int outlines() const { return outlines_; }
  int actionLists() const { return actionLists_; }
  int compasses() const { return compasses_; }

  void OnInput(engine::Services& e) override;
  void OnAfterUpdate(engine::Services& e) override;

 private:
  bool forced_;
  bool active_ = false;
  bool spiked_ = false;
  int outlines_ = 0, actionLists_ = 0, compasses_ = 0;
};

}  // namespace game

SF_ENUM_NAMES(game::Direction, {game::Direction::NORTH, "NORTH"}, {game::Direction::SOUTH, "SOUTH"},
              {game::Direction::EAST, "EAST"}, {game::Direction::WEST, "WEST"});
