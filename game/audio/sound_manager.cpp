#include "game/audio/sound_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "game/core/game_manager_sig.h"

namespace game {
namespace {
engine::Handle<SoundManager>& Slot() {
  static engine::Handle<SoundManager> s;
  return s;
}
}  // namespace

SoundManager* SoundManager::Instance() {
  auto& s = Slot();
  if (!s) {
    engine::Engine* eng = engine::Engine::Current();
    engine::Object* cam = eng ? eng->world().FindWithTag("MainCamera") : nullptr;
    s = cam ? cam->GetComponent<SoundManager>() : nullptr;
    if (s) Init();
  }
  return s.get();
}

void SoundManager::ResetForTests() { Slot() = nullptr; }

void SoundManager::Init() {
  // The sound map and its clips arrive with the audio backend.
}

void SoundManager::Start() { UIAudioSource.playing = false; }

void SoundManager::Play(SoundChannel& source, SOUNDTYPE type) {
  curSoundType = type;
  GameManagerSig* gm = GameManagerSig::Existing();
  source.muted = gm && gm->IsMute();
  source.clip = type;
  source.playing = true;
  ++source.starts;
  history_.push_back(source.name + ":" + engine::EnumName(type));
  engine::LogDebug("sound " + history_.back());
}

void SoundManager::PlaySoundEnv(SOUNDTYPE type) {
  if (EnvAudioSource.playing && curSoundType == SOUNDTYPE::BACKGROUNDUI) return;
  Play(EnvAudioSource, type);
}

void SoundManager::StopSoundEnv() { EnvAudioSource.playing = false; }

void SoundManager::MuteAll() {
  UIAudioSource.muted = GunAudioSource.muted = EnvAudioSource.muted = true;
}

void SoundManager::DisMuteAll() {
  UIAudioSource.muted = GunAudioSource.muted = EnvAudioSource.muted = false;
}

}  // namespace game
