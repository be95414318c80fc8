#pragma once
// What the game adds to the engine at launch: its component types (so scenes can
// name them) and its snapshot sections for the launcher's automation.
namespace game {
void RegisterGameComponents();
void InstallGameSections();
}  // namespace game
