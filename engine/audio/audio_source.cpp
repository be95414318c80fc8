/*
 * Keeps a scene component's clip, loop, mute and volume in step with a source in the mixer. Attach
 * joins the AudioSystem and gets the mixer id; until then the fields just hold their values. Sync
 * compares the fields with what was last sent and sends the differences, so Play runs it before
 * starting the sound. Leave gives the mixer sources back.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

AudioSource::~AudioSource() { Leave(); }

bool AudioSource::Attach() {
  if (system_) return true;
  World* w = world();
  AudioSystem* sys = w ? AudioSystem::Of(w->services()) : nullptr;
  if (!sys) return false;
  // Counts the AudioSources ahead of this one on the object: the first takes the plain path, the
  // second the path with #1. The name must be ready before Register, which creates the mixer
  // source with it.
  int index = 0;
  for (auto& c : gameObject()->components()) {
    if (c.get() == this) break;
    if (dynamic_cast<AudioSource*>(c.get())) ++index;
  }
  name_ = World::PathOf(gameObject());
  if (index > 0) {
    name_ += '#';
    name_ += std::to_string(index);
  }
  sys->Register(*this);
  return true;
}

// Unregister clears system_, so OnDestroy followed by the destructor leaves only once.
void AudioSource::Leave() {
  if (system_) system_->Unregister(*this);
}

void AudioSource::ResolveClip() {
  if (!system_ || clip.name == currentName_) return;
  // Noted before loading, so a name that gives nullptr is not looked up again on each Sync.
  currentName_ = clip.name;
  current_ = clip.empty() ? nullptr : system_->LoadClip(clip.name);
}

void AudioSource::Sync() {
  if (!system_) return;
  AudioMixer& m = system_->mixer();
  ResolveClip();
  if (mixerClip_ != current_) {
    m.SetClip(id_, current_);
    mixerClip_ = current_;
  }
  // Register clears applied_, which forces all three settings out to a new mixer source even where
  // they equal the old values.
  if (!applied_ || mute != appliedMute_) {
    m.SetMute(id_, mute);
    for (SourceId s : oneShots_) m.SetMute(s, mute);
    appliedMute_ = mute;
  }
  if (!applied_ || loop != appliedLoop_) {
    m.SetLoop(id_, loop);
    appliedLoop_ = loop;
  }
  if (!applied_ || volume != appliedVolume_) {
    m.SetVolume(id_, volume);
    appliedVolume_ = volume;
  }
  applied_ = true;
  std::erase_if(oneShots_, [&m](SourceId s) {
    if (m.IsPlaying(s)) return false;
    m.DestroySource(s);
    return true;
  });
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
  current_ = std::move(c);
  // Marks the present name as resolved, or the next ResolveClip could replace this clip with the
  // named one.
  currentName_ = clip.name;
  if (Attach()) Sync();
}

std::shared_ptr<const AudioClip> AudioSource::GetClip() {
  Attach();
  ResolveClip();
  return current_;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    LogWarning("Can not play a disabled audio source ('" + World::PathOf(gameObject()) + "')");
    return;
  }
  if (!Attach()) return;
  Sync();
  system_->mixer().Play(id_);
}

void AudioSource::Stop() {
  if (!system_) return;
  AudioMixer& m = system_->mixer();
  m.Stop(id_);
  for (SourceId s : oneShots_) m.DestroySource(s);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const { return system_ && system_->mixer().IsPlaying(id_); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
  if (!c) return;
  if (!isActiveAndEnabled()) {
    LogWarning("Can not play a disabled audio source ('" + World::PathOf(gameObject()) + "')");
    return;
  }
  if (!Attach()) return;
  Sync();
  AudioMixer& m = system_->mixer();
  const SourceId s = m.CreateSource(name_);
  m.SetClip(s, std::move(c));
  // Fixed at the start: volume 0.5 and scale 0.5 give 0.25. Sync later passes on mute to
  // one-shots, but not volume.
  m.SetVolume(s, volume * volumeScale);
  m.SetMute(s, mute);
  m.Play(s);
  oneShots_.push_back(s);
}

void AudioSource::SetMute(bool m) {
  mute = m;
  Sync();
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  Sync();
}

void AudioSource::SetVolume(float v) {
  volume = v;
  Sync();
}

void AudioSource::Awake() { Attach(); }

void AudioSource::OnEnable() {
  if (!playOnAwake || !Attach()) return;
  ResolveClip();
  if (current_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Leave(); }

}  // namespace engine
