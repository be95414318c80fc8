#pragma once
// AudioSystem: the engine subsystem that owns the mixer and its output, and the
// clip resources.
//
// - Output: the SDL device when asked for (falling back to the null output with one
//   log line when there is none), else the null output, which mixes along the
//   engine's unscaled clock (sound does not slow down with the time scale) and keeps
//   a PlayRecord of everything played, with its start and stop times.
// - Clip resources by name: "sounds/SHOOT" is assets/resources/sounds/SHOOT.wav, else
//   .ogg, decoded once at the mixer's rate and cached. A clip that is missing or does
//   not decode logs one error naming the file and gives nullptr (asked again, it stays
//   nullptr without another line).
// - Each frame, at input time the null output catches up with the clock (so a sound
//   started during the frame starts at the frame's time), and at the end of the
//   frame the sources' fields reach the mixer. App pause holds every source.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/subsystem.h"

namespace engine {

class AudioSource;

class AudioSystem final : public Subsystem {
 public:
  // assetsDir empty: the current engine's at the first load.
  explicit AudioSystem(bool wantDevice, int sampleRate = 44100, std::string assetsDir = {});
  ~AudioSystem() override;

  // The engine's audio system, nullptr when it has none.
  static AudioSystem* Of(const Services* engine);

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }
  bool IsDevice() const { return backend_->IsDevice(); }

  std::shared_ptr<const AudioClip> LoadClip(const std::string& name);

  // Live sources, in the order they joined.
  const std::vector<AudioSource*>& sources() const { return sources_; }

  void OnInput(Services& engine) override;
  void OnRender(Services& engine) override;
  void OnPause(Services& engine, bool paused) override;

  // Called by AudioSource.
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);

 private:
  AudioMixer mixer_;  // before the backend: it must outlive it
  std::unique_ptr<AudioBackend> backend_;
  std::string assetsDir_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::vector<AudioSource*> sources_;
};

// A clip resource of the current engine's AudioSystem; nullptr without one.
std::shared_ptr<const AudioClip> LoadAudioClipResource(const std::string& name);

}  // namespace engine
