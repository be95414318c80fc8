#pragma once
// What the game adds to the engine at launch: its component types (so scenes can
// name them) and its snapshot sections for the launcher's automation.
namespace game {
void RegisterGameComponents();
void InstallGameSections();
// Forgets the game's process-wide services (global state, ad and social services,
// the sound manager's lookup), so one process can boot the game more than once.
void ResetGameForTests();
}  // namespace game
