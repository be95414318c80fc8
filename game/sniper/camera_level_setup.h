#pragma once
// CameraLevelSetup: on a mission's "CameraStartTransform", the aiming limits the
// Shooter takes when the mission loads.
#include "engine/scene/component.h"

namespace game {

class CameraLevelSetup : public engine::Component {
 public:
  float HorLimit = 10;
  float VerLimitTop = 10;
  float VerLimitBottom = 2;
};

}  // namespace game
