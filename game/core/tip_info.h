#pragma once
// One row of the level table "MissionTips", keyed by mission scene name.
#include <cstdint>
#include <string>

namespace game {

struct TipInfo {
  std::string Target;
  std::string Description;
  std::int32_t Reward = 0;
};

}  // namespace game
