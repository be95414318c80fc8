#pragma once
// GuideBase: what happens at a route point. Every route point carries one. The
// plain guide only makes the arriving actor wait `waitTime` seconds, then travel to
// the next point in `moveTime` seconds; the scripted guides (GuideGive, GuideLose,
// GuideShoot) add an event on arrival. With EndByMyself the stay has no timer and
// lasts until the guide declares its action over (IsActionEnd).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

namespace game {

class GuideBase : public engine::Component {
 public:
  float waitTime = 1;
  float moveTime = 1;
  bool EndByMyself = false;
  bool IsActionEnd = false;
  // The actor that arrived here last (set just before BeginEvent).
  engine::Handle<engine::Object> people;

  float WaitTime() const { return waitTime; }
  void SetWaitTime(float v) { waitTime = v; }
  float NextTime() const { return moveTime; }
  void SetNextTime(float v) { moveTime = v; }

  virtual void BeginEvent() { IsActionEnd = false; }
  virtual void ExecuteEvent() {}
  virtual void EndEvent() { IsActionEnd = true; }
};

}  // namespace game
