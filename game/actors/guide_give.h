#pragma once
// GuideGive: the arriving person hands what it carries (its TakeObj) to the person
// `giveto`, and the two take new ShouldBeKill flags: in a target group without an
// order these say which of them may be shot after the hand-over.
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "game/actors/guide_base.h"

namespace game {

class GuideGive : public GuideBase {
 public:
  engine::Handle<engine::Object> giveto;
  bool ReceiverShouldBeKill = false;
  bool SenderShouldBeKill = false;

  void BeginEvent() override;
};

}  // namespace game
