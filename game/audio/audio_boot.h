#pragma once
// The game's sound part of the launch. A new component type of this module is
// registered in audio_boot.cpp, a new snapshot section installed there.
//
// Components: SoundManager.
// Section "audio": per channel ("UI", "Gun", "Env", "Shop") the sound playing
// (or null) and its mute.
namespace game {
void RegisterSoundComponents();
void InstallSoundSections();
}  // namespace game
