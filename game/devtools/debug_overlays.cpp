/*
 * Draws helper lines over a running scene and imitates a device shake from the keyboard. Enabled
 * DebugOverlays components enter a static list; while one belongs to the current world, or forced_
 * is set, OnAfterUpdate outlines camera setups and gives walkers' routes a VisualizeActionList.
 * Those components then draw themselves in LateUpdate.
 */
#include "game/devtools/debug_overlays.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/input/input.h"
#include "engine/root/engine.h"
#include "engine/scene/debug_draw.h"
#include "engine/scene/world.h"
#include "game/actors/event_line_imp.h"
#include "game/sniper/camera_level_setup.h"

namespace game {
namespace {
const engine::Color kYellow{1, 0.92f, 0.016f, 1};
const engine::Color kBlue{0, 0, 1, 1};
const engine::Color kRed{1, 0, 0, 1};
// Squared length well above the console's threshold of 3.
const engine::Vec3 kShake{0, 0, -3};
// Squared length 1, below that threshold, so restoring it ends the shake.
const engine::Vec3 kResting{0, 0, -1};
}  // namespace

// The rectangle stands in the plane of constant x, 10 high and 2h wide: at z 10 with h 4 it spans
// z 6 to 14.
void DrawCameraOutline(const engine::Vec3& p, float h) {
  const engine::Vec3 a{p.x, p.y + 5, p.z - h}, b{p.x, p.y + 5, p.z + h};
  const engine::Vec3 c{p.x, p.y - 5, p.z - h}, d{p.x, p.y - 5, p.z + h};
  engine::Debug::DrawLine(a, b, kYellow, kOverlaySeconds);
  engine::Debug::DrawLine(c, d, kBlue, kOverlaySeconds);
  engine::Debug::DrawLine(a, c, kBlue, kOverlaySeconds);
  engine::Debug::DrawLine(b, d, kBlue, kOverlaySeconds);
}

void VisualizeActionList::LateUpdate() {
  lists.clear();
  engine::Object* o = gameObject();
  for (size_t i = 0; i < o->childCount(); ++i) lists.push_back(o->GetChild(i)->transform().position());
  // Written as i + 1 < size() because size() - 1 would wrap around on an empty list.
  for (size_t i = 0; i + 1 < lists.size(); ++i) engine::Debug::DrawLine(lists[i], lists[i + 1], kRed, kOverlaySeconds);
}

void TestCameraPosition::Update() {
  float yaw = 0;
  switch (direction) {
    case Direction::NORTH:
      yaw = -90;
      break;
    case Direction::SOUTH:
      yaw = 90;
      break;
    case Direction::EAST:
      yaw = 0;
      break;
    case Direction::WEST:
      yaw = 180;
      break;
    default:
      return;  // not a compass point: left as it is
  }
  transform().SetEulerAngles({35.8f, yaw, 0});
}

DevToolsSystem* DevToolsSystem::Get() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->GetSubsystem<DevToolsSystem>() : nullptr;
}

void DevToolsSystem::OnInput(engine::Services&) {
  // A desktop has no accelerometer: F9 shakes the device for one frame.
  engine::Input* in = engine::Input::Get();
  if (!in) return;
  if (in->GetKeyDown(engine::KeyCode::F9)) {
    in->SetAcceleration(kShake);
    spiked_ = true;
  } else if (spiked_) {
    // Resting is written only after a shake made here, so acceleration set elsewhere is otherwise
    // left alone.
    in->SetAcceleration(kResting);
    spiked_ = false;
  }
}

namespace {
std::vector<const DebugOverlays*>& LiveMarkers() {
  static std::vector<const DebugOverlays*> live;
  return live;
}
}  // namespace

// Erases here as well as in OnDisable, so the list cannot keep a pointer to a destroyed marker; a
// second erase finds nothing.
DebugOverlays::~DebugOverlays() { std::erase(LiveMarkers(), this); }

void DebugOverlays::OnEnable() {
  if (std::find(LiveMarkers().begin(), LiveMarkers().end(), this) == LiveMarkers().end()) LiveMarkers().push_back(this);
}

void DebugOverlays::OnDisable() { std::erase(LiveMarkers(), this); }

bool DebugOverlays::AnyIn(const engine::World& w) {
  for (const DebugOverlays* d : LiveMarkers())
    if (d->world() == &w) return true;
  return false;
}

void DevToolsSystem::OnAfterUpdate(engine::Services& e) {
  engine::World& w = e.world();
  active_ = forced_ || DebugOverlays::AnyIn(w);
  // Reset before the early return, so the counts read 0 while the overlays are off.
  outlines_ = actionLists_ = compasses_ = 0;
  if (!active_) return;
  for (CameraLevelSetup* s : w.FindObjectsOfType<CameraLevelSetup>()) {
    if (!s->isActiveAndEnabled()) continue;
    DrawCameraOutline(s->transform().position(), s->HorLimit);
    ++outlines_;
  }
  // Every route gets its line; the component draws from the next frame on.
  for (EventLineImp* walker : w.FindObjectsOfType<EventLineImp>())
    if (engine::Object* route = walker->ActionPoints.get(); route && !route->GetComponent<VisualizeActionList>())
      route->AddComponent<VisualizeActionList>();
  // A route with fewer than two points has no segment to draw and is not counted.
  for (VisualizeActionList* v : w.FindObjectsOfType<VisualizeActionList>())
    if (v->isActiveAndEnabled() && v->gameObject()->childCount() >= 2) ++actionLists_;
  for (TestCameraPosition* t : w.FindObjectsOfType<TestCameraPosition>())
    if (t->isActiveAndEnabled()) ++compasses_;
}

}  // namespace game
