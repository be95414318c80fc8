#pragma once
// SaveObject: keeps its own object across scene loads, from before its first frame.
#include "engine/scene/component.h"

namespace game {

class SaveObject : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
