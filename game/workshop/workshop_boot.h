#pragma once
// The workshop's part of the game's launch. A new component type of this module
// is registered in workshop_boot.cpp, a new snapshot section installed there.
//
// Components: GameInformation, Element, GameManager, MouseDrag.
// Sections: "workshop" (the grid and counters, tips, frames, the offline offer),
// and the slot, gun and bin rectangles added to "ui" for scripted drags.
namespace game {
void RegisterWorkshopComponents();
void InstallWorkshopSections();
}  // namespace game
