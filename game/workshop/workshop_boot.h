#pragma once
// The workshop's part of the game's launch. A new component type of this module
// is registered in workshop_boot.cpp, a new snapshot section installed there.
//
// Components: GameInformation.
// Sections: none yet (the money and the save show in "game").
namespace game {
void RegisterWorkshopComponents();
void InstallWorkshopSections();
}  // namespace game
