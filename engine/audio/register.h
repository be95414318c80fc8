#pragma once
// Registers the audio component types (AudioSource) for scene files. Calling it
// again is harmless.
namespace engine {

void RegisterAudioComponents();

}  // namespace engine
