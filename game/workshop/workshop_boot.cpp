#include "game/workshop/workshop_boot.h"

#include "engine/scene/registry.h"
#include "game/workshop/game_information.h"

namespace game {

void RegisterWorkshopComponents() {
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  RegisterComponent<GameInformation>("GameInformation", [](TypeBuilder<GameInformation>& t) {
    t.Field("Coin", &GameInformation::Coin)
        .Field("ClickCount", &GameInformation::ClickCount)
        .Field("UnLockCount", &GameInformation::UnLockCount);
  });
}

void InstallWorkshopSections() {}

}  // namespace game
