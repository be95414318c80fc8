#pragma once
// What the workshop asks of the rest of the game beside the ad service's offers:
// the start scene's particle effects.
#include "game/core/partical_set.h"

namespace game {

// Plays one of the start scene's named effects after `delay` seconds.
void PlayWorkshopEffect(PARTICALSET effect, float delay);

}  // namespace game
