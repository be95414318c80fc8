/*
 * Drives a car along its route, adding turning wheels, a hold behind traffic and a smooth swing
 * into each leg. Moving asks CarAhead first; Leave starts the swing.
 */
#include "game/actors/car_action.h"

#include "engine/root/engine.h"
#include "engine/scene/tween.h"

namespace game {
namespace {
constexpr float kWheelDegreesPerStep = 10;
constexpr float kTurnSeconds = 0.2f;
}  // namespace

void CarAction::Init() { StartAction = !MoveAfterBegin; }

void CarAction::Moving() {
  // The state stays MOVING, so the check repeats next step.
  if (CarAhead()) return;  // held behind it, wheels still
  EventLineImp::Moving();
  wheelRotate();
}

bool CarAction::CarAhead() const {
  const engine::Object* street = gameObject()->parent();
  if (!street) return false;
  engine::Vec3 fwd = transform().forward();
  fwd.y = 0;
  if (glm::dot(fwd, fwd) < 1e-8f) return false;
  fwd = glm::normalize(fwd);
  const engine::Vec3 me = transform().position();
  for (size_t i = 0; i < street->childCount(); ++i) {
    const engine::Object* o = street->GetChild(i);
    if (o == gameObject() || !o->activeInHierarchy() || !o->GetComponent<CarAction>()) continue;
    engine::Vec3 theirs = o->transform().forward();
    theirs.y = 0;
    // Skips headings more than about 45 degrees apart, whose cosine is below 0.7.
    if (glm::dot(theirs, fwd) < 0.7f * glm::length(theirs)) continue;  // oncoming or crossing
    engine::Vec3 d = o->transform().position() - me;
    d.y = 0;
    const float ahead = glm::dot(d, fwd);
    const float aside = glm::length(d - fwd * ahead);
    // Measured between car origins: a car 6 ahead and 1 aside holds this one, one 7 ahead does
    // not, the limit being 6.7.
    if (ahead > 0 && ahead < kLength + kGap && aside < kLaneHalfWidth) return true;
  }
  return false;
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
  // Must come first: it advances the index that PointPosition reads next.
  EventLineImp::Leave();
  engine::Vec3 to = PointPosition(PointIndex());
  to.y = transform().position().y;
  const engine::Vec3 d = to - transform().position();
  if (glm::dot(d, d) < 1e-8f) return;
  engine::Tweens().LookAt(transform(), to, kTurnSeconds);
}

}  // namespace game
