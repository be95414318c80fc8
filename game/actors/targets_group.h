#pragma once
// TargetsGroup: on the object tagged "LivingObj", the mission's targets. The shot
// resolution (GameMana::TryShoot) removes each allowed kill; the mission is won
// when the list is empty. With isByOrder only the first entry may die next;
// without it any entry whose ShouldBeKill is set.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

namespace game {

class TargetsGroup : public engine::Component {
 public:
  bool isByOrder = false;
  std::vector<engine::Handle<engine::Object>> targetList;
};

}  // namespace game
