/*
 * Connects the sound manager to the rest of the game through a mute hook, a component type with
 * four named source fields, and a snapshot section that asks PlayingOn what each channel is
 * playing.
 */
#include "game/audio/audio_boot.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/scene/automation.h"
#include "engine/scene/registry.h"
#include "game/audio/sound_manager.h"
#include "game/core/core_hooks.h"

namespace game {

void RegisterSoundComponents() {
  // Goes through Instance(), so applying the mute may itself find the manager and load the sound
  // map. If there is none, the call does nothing.
  Hooks().applyMute = [](bool mute) {
    if (SoundManager* sm = SoundManager::Instance()) {
      if (mute)
        sm->MuteAll();
      else
        sm->DisMuteAll();
    }
  };
  engine::RegisterComponent<SoundManager>("SoundManager", [](engine::TypeBuilder<SoundManager>& t) {
    t.Field("UIAudioSource", &SoundManager::UIAudioSource)
        .Field("GunAudioSource", &SoundManager::GunAudioSource)
        .Field("EnvAudioSource", &SoundManager::EnvAudioSource)
        .Field("ShopAudioSource", &SoundManager::ShopAudioSource);
  });
}

void InstallSoundSections() {
  engine::automation::RegisterSection("audio", [] {
    using nlohmann::json;
    // Existing() keeps a snapshot free of side effects: until something has called Instance(), the
    // section is null and no sound map is loaded for it.
    SoundManager* sm = SoundManager::Existing();
    if (!sm) return json(nullptr);
    json j = json::object();
    auto channel = [&](const char* name, const engine::Handle<engine::AudioSource>& src) {
      auto playing = sm->PlayingOn(src.get());
      j[name] = {{"clip", playing ? json(engine::EnumName(*playing)) : json(nullptr)},
                 {"muted", src ? json(src->mute) : json(nullptr)}};
    };
    channel("UI", sm->UIAudioSource);
    channel("Gun", sm->GunAudioSource);
    channel("Env", sm->EnvAudioSource);
    channel("Shop", sm->ShopAudioSource);
    return j;
  });
}

}  // namespace game
