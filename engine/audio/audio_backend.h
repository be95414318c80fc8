#pragma once
// Where the mix goes: the SDL2 audio device, or nowhere (headless).
//
// - The device backend pulls from the mixer on SDL's audio thread.
// - The null backend mixes as the game clock advances, so sources start and end at
//   the right simulated times, and turns on the mixer's play records for tests.
// - OpenAudioBackend never fails: with no usable device it logs one line and hands
//   back the null backend.
// - OpenAudioBackendAside opens the device on a thread of its own and returns at
//   once; nothing is mixed until the device is open (or, failing that, the null
//   backend has taken over with its log line, at the first Update after).
//   IsDevice() waits for the outcome.
// The mixer must outlive its backend.
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/base/result.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool IsDevice() const = 0;
  // Once a frame with the game clock in seconds. The device ignores it.
  virtual void Update(double time) = 0;
};

std::unique_ptr<AudioBackend> MakeNullAudioBackend(AudioMixer& mixer);
// Fails with the reason when SDL has no audio or the device does not open.
Result<std::unique_ptr<AudioBackend>> MakeDeviceAudioBackend(AudioMixer& mixer);
std::unique_ptr<AudioBackend> OpenAudioBackend(AudioMixer& mixer, bool wantDevice);
std::unique_ptr<AudioBackend> OpenAudioBackendAside(AudioMixer& mixer);

}  // namespace engine
