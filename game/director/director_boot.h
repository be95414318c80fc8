#pragma once
// The scene director's part of the game's launch. A new component type of this
// module is registered in director_boot.cpp, a new snapshot section installed there.
//
// Components: GameMana.
// Section "game": {"state": game-process state name, "MySofarLevel", "MyMoney",
// "AmmoRemain", "IsNewComer", "ReadyToEnd" (absent before the global state
// exists), "Coin" and "save" (null without GameInformation), "comingSoon":
// {"image", "text"} alphas of the notice or null without a director}.
namespace game {
void RegisterDirectorComponents();
void InstallDirectorSections();
}  // namespace game
