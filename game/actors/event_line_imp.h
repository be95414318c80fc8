#pragma once
// EventLineImp: a route follower. The children of ActionPoints, in child order,
// are the route; each carries a GuideBase. The actor starts on point 0, stays at
// each point while its guide says, then travels to the next in the guide's
// moveTime, and at the end of the route stops, or starts over with `loop`.
//
// Timing is in physics steps: a leg is covered in equal steps of `step` world
// units, straight along the leg (from the previous point to the target point).
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/sequence.h"
#include "game/actors/event_line_base.h"
#include "game/actors/guide_base.h"

namespace game {

class EventLineImp : public EventLineBase {
 public:
  engine::Handle<engine::Object> ActionPoints;
  bool loop = false;
  float waitTime = 0;
  float moveTime = 0;
  int index = 0;
  float step = 0;
  engine::Handle<GuideBase> guide;

  // Index of the current target point: reads are held to the route, writes wrap
  // with `loop` or stop at the last point without it.
  int PointIndex() const;
  void SetPointIndex(int v);
  int PointCount() const;
  // World position of route point i (the actor's own position without a route).
  engine::Vec3 PointPosition(int i) const;

  virtual void Init() {}

  void Enter() override;
  void Stay() override;
  void Leave() override;
  void Moving() override;

  // Distance per physics step for the leg to PointIndex.
  float getStep() const;
  // One step of the leg: arrive when within a step, else move along it.
  void move2Index();
  bool cloestToNext() const;
  void Move(const engine::Vec3& dir);

  void Start() override;

 protected:
  // Turns the actor, upright, toward a world point (no turn when it stands on it).
  void FaceTowards(const engine::Vec3& point);

 private:
  engine::Sequence StayingToLeave(float seconds);
};

}  // namespace game
