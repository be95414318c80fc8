#pragma once
// AudioSystem: the engine subsystem that owns the mixer and its output, and the
// clip resources.
//
// - Output: the SDL device when asked for, opened on a thread of its own so the
//   window's start never waits for it (falling back to the null output with one
//   log line when there is none), else the null output, which mixes along the
//   engine's unscaled clock (sound does not slow down with the time scale) and keeps
//   a PlayRecord of everything played, with its start and stop times.
// - Clip resources by name: "sounds/SHOOT" is assets/resources/sounds/SHOOT.wav, else
//   .ogg, decoded once at the mixer's rate, when first asked for, and cached. A clip that is missing or does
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
  // Whether LoadClip would find a file for `name` that starts as a clip should,
  // without decoding it; a miss or a bad file logs as LoadClip does, once.
  bool ProbeClip(const std::string& name);
  // Clips decoded so far (what sounds cost in memory).
  std::size_t DecodedClipCount() const;

  // Live sources, in the order they joined.
  const std::vector<AudioSource*>& sources() const { return sources_; }

  void OnInput(Services& engine) override;
  void OnRender(Services& engine) override;
  void OnPause(Services& engine, bool paused) override;

  // Called by AudioSource.
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);

 private:
  std::string ClipPath(const std::string& name);  // empty when no file is there
  void ReportMissing(const std::string& name);

  AudioMixer mixer_;  // before the backend: it must outlive it
  std::unique_ptr<AudioBackend> backend_;
  std::string assetsDir_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::vector<AudioSource*> sources_;
};

// A clip resource of the current engine's AudioSystem; nullptr without one.
std::shared_ptr<const AudioClip> LoadAudioClipResource(const std::string& name);

// A clip resource named now and decoded the first time it is asked for, so a
// table of sounds costs nothing until they play. Default-made: no clip.
class LazyClip {
 public:
  LazyClip() = default;
  explicit LazyClip(std::string name) : name_(std::move(name)) {}

  // The clip, decoded by the current engine's AudioSystem on the first call;
  // nullptr for none, or one that does not decode.
  const std::shared_ptr<const AudioClip>& get() const;
  // What get() has given so far, without decoding.
  const std::shared_ptr<const AudioClip>& decoded() const { return clip_; }
  const AudioClip* operator->() const { return get().get(); }
  const std::string& name() const { return name_; }
  friend bool operator==(const LazyClip& c, std::nullptr_t) { return c.get() == nullptr; }

 private:
  std::string name_;
  mutable std::shared_ptr<const AudioClip> clip_;
  mutable bool tried_ = false;
};

}  // namespace engine
