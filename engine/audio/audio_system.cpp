/*
 * Joins a mixer and its output, a cache of clips by name, and the list of attached sources. A
 * source enters through Register, has its fields sent to the mixer by OnRender, and goes out
 * through Unregister. Clip requests go from the cache to ClipPath and then the decoder, and
 * failures are cached as nullptr. The list holds plain pointers, so a source must unregister
 * before it dies.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/base/services.h"
#include "engine/time/time_state.h"

namespace engine {

AudioSystem::AudioSystem(bool wantDevice, int sampleRate, std::string assetsDir)
    : mixer_(sampleRate), backend_(wantDevice ? OpenAudioBackendAside(mixer_) : MakeNullAudioBackend(mixer_)), assetsDir_(std::move(assetsDir)) {}

AudioSystem::~AudioSystem() {
  // The engine tears the scene down first; this only guards stray components.
  for (AudioSource* s : sources_) {
    // Cuts the tie, so a component destroyed later does not call Unregister on a system that is
    // gone.
    s->system_ = nullptr;
    s->id_ = kNoSource;
    s->oneShots_.clear();
  }
  // Ends the output before the clip cache, which member order would otherwise destroy first.
  backend_.reset();
}

AudioSystem* AudioSystem::Of(const Services* engine) { return engine ? engine->GetSubsystem<AudioSystem>() : nullptr; }

std::string AudioSystem::ClipPath(const std::string& name) {
  if (assetsDir_.empty()) {
    const Services* e = Services::Current();
    assetsDir_ = e ? e->assetsDir() : DefaultAssetsDir();
  }
  namespace fs = std::filesystem;
  const std::string base = assetsDir_ + "/resources/" + name;
  const std::string ext = fs::path(name).extension().string();
  // Just these two endings count as given: "hit.v2" is tried as "hit.v2.wav", then "hit.v2.ogg".
  if (ext == ".wav" || ext == ".ogg") return fs::is_regular_file(base) ? base : std::string();
  for (const char* e : {".wav", ".ogg"})
    if (fs::is_regular_file(base + e)) return base + e;
  return {};
}

// Relies on an earlier ClipPath call to have filled in assetsDir_.
void AudioSystem::ReportMissing(const std::string& name) {
  const std::string base = assetsDir_ + "/resources/" + name;
  const bool hasExt = std::filesystem::path(name).has_extension();
  LogError("Audio clip '" + name + "' not found: no " + base + (hasExt ? "" : ".wav or .ogg"));
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const std::string path = ClipPath(name);
  std::shared_ptr<const AudioClip> clip;
  if (path.empty()) {
    ReportMissing(name);
  } else {
    auto loaded = LoadAudioClip(path, mixer_.SampleRate());
    if (loaded)
      clip = *loaded;
    else
      LogError("Audio clip '" + name + "' does not load: " + loaded.error().message);
  }
  clips_.emplace(name, clip);
  return clip;
}

bool AudioSystem::ProbeClip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second != nullptr;
  const std::string path = ClipPath(name);
  if (path.empty()) {
    ReportMissing(name);
  } else if (auto probed = ProbeAudioClipFile(path)) {
    // A good probe is not cached, so a later LoadClip still decodes the file.
    return true;
  } else {
    LogError("Audio clip '" + name + "' does not load: " + probed.error().message);
  }
  clips_.emplace(name, nullptr);  // asked again, it stays nullptr without another line
  return false;
}

std::size_t AudioSystem::DecodedClipCount() const {
  return static_cast<std::size_t>(std::count_if(clips_.begin(), clips_.end(), [](const auto& c) { return c.second != nullptr; }));
}

void AudioSystem::OnInput(Services& engine) { backend_->Update(engine.time().unscaledTime); }

void AudioSystem::OnRender(Services&) {
  for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sync();
}

void AudioSystem::OnPause(Services&, bool paused) { mixer_.SetPaused(paused); }

void AudioSystem::Register(AudioSource& s) {
  if (s.system_ == this) return;
  s.system_ = this;
  s.id_ = mixer_.CreateSource(s.name_);
  // With nothing marked as sent, the next Sync gives the new mixer source its clip and settings.
  s.applied_ = false;
  s.mixerClip_ = nullptr;
  sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
  if (s.system_ != this) return;
  mixer_.DestroySource(s.id_);
  for (SourceId id : s.oneShots_) mixer_.DestroySource(id);
  s.oneShots_.clear();
  // current_ and currentName_ stay, so attaching again can send the same clip without a lookup.
  s.id_ = kNoSource;
  s.mixerClip_ = nullptr;
  s.system_ = nullptr;
  std::erase(sources_, &s);
}

std::shared_ptr<const AudioClip> LoadAudioClipResource(const std::string& name) {
  AudioSystem* s = AudioSystem::Of(Services::Current());
  return s ? s->LoadClip(name) : nullptr;
}

const std::shared_ptr<const AudioClip>& LazyClip::get() const {
  if (!tried_ && !name_.empty()) {
    // Set before the load, so a nullptr sticks too, even one due to there being no AudioSystem
    // yet.
    tried_ = true;
    clip_ = LoadAudioClipResource(name_);
  }
  return clip_;
}

}  // namespace engine
