#pragma once
// AudioSource: a component that plays one clip at a time through the engine's mixer.
//
// - The clip is a resource name set in the scene ("sounds/SHOOT", see audio_system.h)
//   or a clip handed over by code with SetClip; changing the clip stops the source.
// - Play() starts the clip from its beginning, replacing whatever played; Stop()
//   ends it. PlayOneShot() plays a clip on top without touching the main clip.
// - loop, mute and volume may be set directly (the mixer hears of it by the end of
//   the frame) or through the setters (at once). Mute covers the one-shots too.
// - playOnAwake starts the clip whenever the source becomes active and enabled;
//   disabling the source stops it; destroying it takes it out of the mixer.
// - Without an AudioSystem in the engine nothing plays and isPlaying() is false.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"
#include "engine/scene/registry.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  ResourceName clip;
  bool playOnAwake = true;
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;

  ~AudioSource() override;

  // A clip from code; it replaces the named one until the name is set again.
  void SetClip(std::shared_ptr<const AudioClip> c);
  std::shared_ptr<const AudioClip> GetClip();

  void Play();
  void Stop();
  bool isPlaying() const;
  void PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1.0f);

  void SetMute(bool m);
  void SetLoop(bool l);
  void SetVolume(float v);

  // The mixer's name for this source: the object's path, with "#n" for the n-th
  // (from 0) source on the same object when n > 0.
  const std::string& mixerName() const { return name_; }
  SourceId sourceId() const { return id_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  bool Attach();  // joins the engine's AudioSystem; false without one
  void Leave();
  void ResolveClip();
  void Sync();  // fields to the mixer

  AudioSystem* system_ = nullptr;
  SourceId id_ = kNoSource;
  std::string name_;
  std::shared_ptr<const AudioClip> current_;
  std::string currentName_;  // the resource name `current_` came from
  std::shared_ptr<const AudioClip> mixerClip_;  // what the mixer's source holds
  bool applied_ = false;     // the mixer has heard the fields below at least once
  bool appliedMute_ = false, appliedLoop_ = false;
  float appliedVolume_ = 1.0f;
  std::vector<SourceId> oneShots_;
};

}  // namespace engine
