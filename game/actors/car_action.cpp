#include "game/actors/car_action.h"

#include "engine/root/engine.h"
#include "engine/time/tween.h"

namespace game {
namespace {
constexpr float kWheelDegreesPerStep = 10;
constexpr float kTurnSeconds = 0.2f;
}  // namespace

void CarAction::Init() { StartAction = !MoveAfterBegin; }

void CarAction::Moving() {
  EventLineImp::Moving();
  wheelRotate();
}

void CarAction::wheelRotate() {
  engine::Object* car = gameObject();
  for (size_t i = 0; i < car->childCount(); ++i) {
    engine::Object* wheel = car->GetChild(i);
    if (wheel->name() == "Body") continue;
    wheel->transform().Rotate(engine::Vec3(kWheelDegreesPerStep, 0, 0));
  }
}

void CarAction::Leave() {
  EventLineImp::Leave();
  engine::Vec3 to = PointPosition(PointIndex());
  to.y = transform().position().y;
  const engine::Vec3 d = to - transform().position();
  if (glm::dot(d, d) < 1e-8f) return;
  engine::Tweens().LookAt(transform(), to, kTurnSeconds);
}

}  // namespace game
