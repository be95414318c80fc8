/*
 * Derives both sides of the damage comparison from saved progress: the gun record gives the hit,
 * the current mission number the resistance.
 */
#include "game/actors/shot_damage.h"

#include <algorithm>
#include <cmath>

#include "game/core/game_manager_sig.h"
#include "game/workshop/game_information.h"

namespace game {

std::int32_t ShotDamage() {
  const GameInformation* info = GameInformation::_Instance;
  return info ? std::max<std::int32_t>(1, info->getDataObj().MaxLevelGun()) : 1;
}

std::int32_t GiveWayThreshold(std::int32_t mission) {
  // Dividing as double keeps the half: mission 3 gives 1.5, hence 2.
  return static_cast<std::int32_t>(std::ceil(static_cast<double>(mission) * 0.5));
}

std::int32_t GiveWayThreshold() { return GiveWayThreshold(GameManagerSig::Instance().MySofarLevel); }

}  // namespace game
