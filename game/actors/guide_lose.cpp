/*
 * Ends the mission as lost by escape when an actor arrives.
 */
#include "game/actors/guide_lose.h"

#include "game/core/game_manager_sig.h"

namespace game {

void GuideLose::BeginEvent() {
  IsActionEnd = false;
  GameManagerSig::Instance().ToGameOver(LoseCause::Escape);
}

}  // namespace game
