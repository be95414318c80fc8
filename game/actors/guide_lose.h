#pragma once
// GuideLose: whoever reaches this point has got away: the mission is lost there
// and then.
#include "game/actors/guide_base.h"

namespace game {

class GuideLose : public GuideBase {
 public:
  void BeginEvent() override;
};

}  // namespace game
