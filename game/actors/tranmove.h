#pragma once
// Tranmove: a test mover. It heads for `destination` at 0.1 units a frame along
// its own axes, says "reach" while it is within 0.1 of it, and never stops.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace game {

class Tranmove : public engine::Component {
 public:
  engine::Handle<engine::Object> destination;
  engine::Vec3 dir{0, 0, 0};

  void Start() override;
  void Update() override;
};

}  // namespace game
