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
    : mixer_(sampleRate), backend_(OpenAudioBackend(mixer_, wantDevice)), assetsDir_(std::move(assetsDir)) {}

AudioSystem::~AudioSystem() {
  // The engine tears the scene down first; this only guards stray components.
  for (AudioSource* s : sources_) {
    s->system_ = nullptr;
    s->id_ = kNoSource;
    s->oneShots_.clear();
  }
  backend_.reset();
}

AudioSystem* AudioSystem::Of(const Services* engine) { return engine ? engine->GetSubsystem<AudioSystem>() : nullptr; }

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (assetsDir_.empty()) {
    const Services* e = Services::Current();
    assetsDir_ = e ? e->assetsDir() : DefaultAssetsDir();
  }
  namespace fs = std::filesystem;
  const std::string base = assetsDir_ + "/resources/" + name;
  std::string path;
  const std::string ext = fs::path(name).extension().string();
  if (ext == ".wav" || ext == ".ogg") {
    if (fs::is_regular_file(base)) path = base;
  } else {
    for (const char* e : {".wav", ".ogg"})
      if (fs::is_regular_file(base + e)) {
        path = base + e;
        break;
      }
  }
  std::shared_ptr<const AudioClip> clip;
  if (path.empty()) {
    LogError("Audio clip '" + name + "' not found: no " + base + (ext.empty() ? ".wav or .ogg" : ""));
  } else {
    std::string error;
    clip = LoadAudioClip(path, mixer_.SampleRate(), &error);
    if (!clip) LogError("Audio clip '" + name + "' does not load: " + error);
  }
  clips_.emplace(name, clip);
  return clip;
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
  s.applied_ = false;
  s.mixerClip_ = nullptr;
  sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
  if (s.system_ != this) return;
  mixer_.DestroySource(s.id_);
  for (SourceId id : s.oneShots_) mixer_.DestroySource(id);
  s.oneShots_.clear();
  s.id_ = kNoSource;
  s.mixerClip_ = nullptr;
  s.system_ = nullptr;
  std::erase(sources_, &s);
}

std::shared_ptr<const AudioClip> LoadAudioClipResource(const std::string& name) {
  AudioSystem* s = AudioSystem::Of(Services::Current());
  return s ? s->LoadClip(name) : nullptr;
}

}  // namespace engine
