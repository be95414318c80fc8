#include "game/game_boot.h"

namespace game {

void RegisterGameComponents() {}

void InstallGameSections() {}

}  // namespace game
