#include "game/actors/event_line_imp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/root/engine.h"

namespace game {

int EventLineImp::PointCount() const { return ActionPoints ? static_cast<int>(ActionPoints->childCount()) : 0; }

int EventLineImp::PointIndex() const { return std::min(index, PointCount() - 1); }

void EventLineImp::SetPointIndex(int v) {
  const int n = PointCount();
  if (loop)
    index = n == 0 ? v : v % n;
  else
    index = std::min(v, n - 1);
}

engine::Vec3 EventLineImp::PointPosition(int i) const {
  engine::Object* p = ActionPoints && i >= 0 ? ActionPoints->GetChild(static_cast<size_t>(i)) : nullptr;
  return p ? p->transform().position() : transform().position();
}

void EventLineImp::Start() {
  SetPointIndex(0);
  transform().SetPosition(PointPosition(0));
  movestate = MOVESTATE::ENTER;
  Init();
}

void EventLineImp::Enter() {
  engine::Object* point = ActionPoints ? ActionPoints->GetChild(static_cast<size_t>(std::max(PointIndex(), 0))) : nullptr;
  guide = point ? point->GetComponent<GuideBase>() : nullptr;
  if (!guide) {
    // A point without a guide is a scene error; the actor waits there for good.
    movestate = MOVESTATE::STAY;
    return;
  }
  moveTime = guide->moveTime;
  waitTime = guide->waitTime;
  movestate = MOVESTATE::STAY;
  if (!guide->EndByMyself) StartCoroutine(StayingToLeave(waitTime));
  guide->people = gameObject();
  guide->BeginEvent();
}

// Not cancelled when a stay ends early: a late expiry ends whatever stay is current.
engine::Sequence EventLineImp::StayingToLeave(float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (movestate == MOVESTATE::STAY) movestate = MOVESTATE::LEAVE;
}

void EventLineImp::Stay() {
  if (!guide) return;
  guide->ExecuteEvent();
  // The event may have ended the mission (and the stay with it).
  if (guide && guide->IsActionEnd && movestate == MOVESTATE::STAY) movestate = MOVESTATE::LEAVE;
}

void EventLineImp::Leave() {
  SetPointIndex(PointIndex() + 1);
  step = getStep();
  movestate = MOVESTATE::MOVING;
}

float EventLineImp::getStep() const {
  const float dt = engine::Time().fixedDeltaTime;
  const float d = glm::distance(transform().position(), PointPosition(PointIndex()));
  if (step < d) return moveTime > 0 ? d / moveTime * dt : std::numeric_limits<float>::infinity();
  // At (or next to) the target already, as on the last point of a route without loop.
  return std::fabs(d - 0.5f) * dt;
}

void EventLineImp::Moving() {
  FaceTowards(PointPosition(PointIndex()));
  move2Index();
}

bool EventLineImp::cloestToNext() const {
  return glm::distance(transform().position(), PointPosition(PointIndex())) < step;
}

void EventLineImp::move2Index() {
  const int i = PointIndex();
  const engine::Vec3 target = PointPosition(i);
  if (cloestToNext()) {
    transform().SetPosition(target);
    if (i < PointCount() - 1 || loop)
      movestate = MOVESTATE::ENTER;
    else
      Stop();
    return;
  }
  // Along the leg, not toward the target from where the actor stands.
  engine::Vec3 d = i > 0 ? target - PointPosition(i - 1) : target - transform().position();
  // Two points on one spot make no leg: head straight for the target instead.
  if (glm::dot(d, d) < 1e-12f) d = target - transform().position();
  if (glm::dot(d, d) < 1e-12f) return;
  Move(glm::normalize(d));
}

void EventLineImp::Move(const engine::Vec3& dir) { transform().SetPosition(transform().position() + dir * step); }

void EventLineImp::FaceTowards(const engine::Vec3& point) {
  engine::Transform& t = transform();
  engine::Vec3 flat = point;
  flat.y = t.position().y;
  const engine::Vec3 d = flat - t.position();
  if (glm::dot(d, d) < 1e-8f) return;
  t.LookAt(flat);
}

}  // namespace game
