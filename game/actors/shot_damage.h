#pragma once
// The damage rule shared by people and props: every hit adds the best gun level
// ever reached in the workshop, and a body gives way once its accumulated damage
// is above half the mission number, rounded up.
#include <cstdint>

namespace game {

// The workshop's maxLevelGun, at least 1 (1 without a workshop record).
std::int32_t ShotDamage();
// ceil(mission / 2) for the mission being played.
std::int32_t GiveWayThreshold();
std::int32_t GiveWayThreshold(std::int32_t mission);

}  // namespace game
