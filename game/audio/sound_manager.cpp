/*
 * Turns a JSON map of sound names into clips and plays them on audio sources attached to the main
 * camera. The first successful Instance() finds the component, lets FindChannels assign its
 * sources and has Init fill the static dictionaries; Play then looks a clip up by type.
 * ParseSoundMap judges the text alone and Init checks the files, so a bad entry costs only itself
 * and is logged with its reason. curSoundType holds the last sound requested through Play, and
 * both PlaySoundEnv and PlayingOn depend on it.
 */
#include "game/audio/sound_manager.h"

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "game/core/game_manager_sig.h"

namespace game {
namespace {

constexpr const char* kConvertFailed = "音效资源转换失败";

engine::Handle<SoundManager>& Slot() {
  static engine::Handle<SoundManager> s;
  return s;
}

// The map's members in file order, repeats included: the JSON object itself
// keeps only the last of a repeated name, and a repeat is an error to report.
bool ReadEntries(const std::string& text, std::vector<std::pair<std::string, nlohmann::json>>& out) {
  using nlohmann::json;
  std::string key;
  json::parser_callback_t collect = [&](int depth, json::parse_event_t ev, json& parsed) {
    // Depth 1 is the root object's own members. For {"A":{"Path":"x"}} the key A is stored, Path
    // and its value pass by at depth 2 without overwriting it, and the closing brace back at depth
    // 1 appends A with its whole object.
    if (depth != 1) return true;
    if (ev == json::parse_event_t::key) {
      key = parsed.get<std::string>();
    } else if (ev == json::parse_event_t::value || ev == json::parse_event_t::object_end ||
               ev == json::parse_event_t::array_end) {
      out.emplace_back(key, parsed);
    }
    return true;
  };
  json root = json::parse(text, collect, /*allow_exceptions=*/false);
  // The root test matters because the elements of a root array also arrive at depth 1 and would
  // have been collected under an empty key.
  return !root.is_discarded() && root.is_object();
}

// Whether the audio system would find a file for a clip resource name.
bool ClipFileExists(const std::string& assetsDir, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string base = assetsDir + "/resources/" + name;
  // A dot in the name need not mean a file extension: "click.v2" is tried as it stands, then as
  // "click.v2.wav" and "click.v2.ogg".
  if (fs::path(name).has_extension() && fs::is_regular_file(base)) return true;
  return fs::is_regular_file(base + ".wav") || fs::is_regular_file(base + ".ogg");
}

void SetMuted(engine::AudioSource* s, bool muted) {
  if (s) s->SetMute(muted);
}

}  // namespace

SoundManager* SoundManager::Instance() {
  // The slot must be set before Init, which reads it to find the camera. While no manager is found
  // it stays empty, so a later call searches again.
  auto& s = Slot();
  if (!s) {
    engine::Engine* eng = engine::Engine::Current();
    engine::Object* cam = eng ? eng->world().FindWithTag("MainCamera") : nullptr;
    s = cam ? cam->GetComponent<SoundManager>() : nullptr;
    if (s) {
      s->FindChannels();
      Init();
    }
  }
  return s.get();
}

SoundManager* SoundManager::Existing() { return Slot().get(); }

// The dictionaries and audioPlayer are static and outlive the component, so dropping the handle
// alone would carry one test's sounds into the next.
void SoundManager::ResetForTests() {
  Slot() = nullptr;
  audioPlayer = nullptr;
  SoundDict.clear();
  SoundClipsDict.clear();
}

// Faults come in two grades: text that is not a JSON object returns an error, while a faulty entry
// is skipped and explained in notes, which may be null. The returned entries have unique names and
// keep file order.
engine::Result<std::vector<SoundMapEntry>> ParseSoundMap(std::string_view text, std::vector<std::string>* notes) {
  // The checked parse first: it bounds the nesting and catches every fault.
  auto checked = engine::ParseJson(text, "SoundMap");
  if (!checked) return checked.error();
  std::vector<std::pair<std::string, nlohmann::json>> raw;
  if (!ReadEntries(std::string(text), raw)) return engine::Error{engine::Errc::Invalid, "the sound map is not a JSON object"};
  std::vector<SoundMapEntry> out;
  std::set<std::string, std::less<>> seen;
  for (const auto& entry : raw) {
    const std::string& name = entry.first;
    const nlohmann::json& value = entry.second;
    auto note = [&](const std::string& why) {
      if (notes) notes->push_back("SoundMap \"" + name + "\" " + why);
    };
    if (!seen.insert(name).second) {
      note("is given twice; the first entry stands");
      continue;
    }
    SoundMapEntry e;
    e.name = name;
    if (!engine::EnumFromName(name, e.type)) {
      note("is not a sound name");
      continue;
    }
    if (!value.is_object() || !value.contains("Path") || !value["Path"].is_string()) {
      note("needs a string \"Path\"");
      continue;
    }
    e.info.Path = value["Path"].get<std::string>();
    out.push_back(std::move(e));
  }
  return out;
}

void SoundManager::Init() {
  SoundDict.clear();
  SoundClipsDict.clear();
  // The dictionaries are already cleared at this point, so without an engine they stay empty and
  // later sounds find no clip.
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  auto text = engine::LoadTextResource(eng->assetsDir(), "SoundMap");
  std::vector<SoundMapEntry> entries;
  std::vector<std::string> notes;
  if (!text) {
    engine::LogError("SoundMap: the sound map is missing from " + eng->assetsDir() + "/resources");
  } else if (auto parsed = ParseSoundMap(*text, &notes)) {
    entries = std::move(*parsed);
  } else {
    engine::LogError("SoundMap: the sound map is not a JSON object");
  }
  for (const auto& n : notes) engine::LogError(std::string(kConvertFailed) + ": " + n);

  engine::AudioSystem* audio = engine::AudioSystem::Of(eng);
  for (SoundMapEntry& e : entries) {
    engine::LazyClip clip;
    // No audio system: nothing can play. Only the headers are read here; a clip
    // is decoded when its sound first plays.
    if (audio && ClipFileExists(eng->assetsDir(), e.info.Path)) {
      clip = engine::LazyClip(e.info.Path);
      // A file that exists but fails the probe is left out of both dictionaries. A missing file
      // only warns, and its entry stays with an empty clip.
      if (!audio->ProbeClip(e.info.Path)) {
        engine::LogError(std::string(kConvertFailed) + ": SoundMap \"" + e.name + "\" names " + e.info.Path +
                         ", which is not an audio clip");
        continue;
      }
    } else if (audio) {
      engine::LogWarning("SoundMap \"" + e.name + "\": no file for " + e.info.Path + "; the sound stays silent");
    }
    SoundDict.emplace(e.name, std::move(e.info));
    SoundClipsDict.emplace(e.type, std::move(clip));
  }

  SoundManager* sm = Slot().get();
  engine::Object* cam = sm ? sm->gameObject() : nullptr;
  if (!cam && eng) cam = eng->world().FindWithTag("MainCamera");
  audioPlayer = cam ? cam->GetComponent<engine::AudioSource>() : nullptr;
}

void SoundManager::FindChannels() {
  // The array order is the rule: the first source on the object is UI, then Gun, Env and Shop, and
  // further ones are ignored. A handle already set is kept but still uses up its place, so with
  // Gun preset the third source goes to Env. This makes repeated calls from Instance, Awake and
  // Start harmless.
  engine::Handle<engine::AudioSource>* slots[] = {&UIAudioSource, &GunAudioSource, &EnvAudioSource, &ShopAudioSource};
  size_t next = 0;
  for (auto& c : gameObject()->components()) {
    auto* src = dynamic_cast<engine::AudioSource*>(c.get());
    if (!src) continue;
    if (next >= std::size(slots)) break;
    if (!*slots[next]) *slots[next] = src;
    ++next;
  }
}

void SoundManager::Awake() { FindChannels(); }

void SoundManager::Start() {
  FindChannels();
  if (UIAudioSource) UIAudioSource->SetLoop(false);
}

void SoundManager::Play(engine::AudioSource* source, SOUNDTYPE type) {
  curSoundType = type;
  if (!source) return;
  GameManagerSig* gm = GameManagerSig::Existing();
  source->SetMute(gm && gm->IsMute());
  auto it = SoundClipsDict.find(type);
  // An unknown type sets a null clip instead of leaving the old one, which Play would otherwise
  // start again under the wrong type.
  source->SetClip(it == SoundClipsDict.end() ? nullptr : it->second.get());
  source->Play();
}

void SoundManager::PlaySoundEnv(SOUNDTYPE type) {
  // While the environment channel plays and BACKGROUNDUI was the last request, further environment
  // requests are dropped, so the running music is not restarted.
  if (EnvAudioSource && EnvAudioSource->isPlaying() && curSoundType == SOUNDTYPE::BACKGROUNDUI) return;
  Play(EnvAudioSource.get(), type);
}

void SoundManager::StopSoundEnv() {
  if (EnvAudioSource) EnvAudioSource->Stop();
}

void SoundManager::MuteAll() {
  SetMuted(audioPlayer.get(), true);
  SetMuted(UIAudioSource.get(), true);
  SetMuted(GunAudioSource.get(), true);
  SetMuted(EnvAudioSource.get(), true);
}

void SoundManager::DisMuteAll() {
  SetMuted(audioPlayer.get(), false);
  SetMuted(UIAudioSource.get(), false);
  SetMuted(GunAudioSource.get(), false);
  SetMuted(EnvAudioSource.get(), false);
}

std::optional<SOUNDTYPE> SoundManager::PlayingOn(const engine::AudioSource* source) const {
  if (!source || !source->isPlaying()) return std::nullopt;
  // GetClip is not const, hence the cast. The comparisons below use decoded(), so asking what
  // plays does not itself decode a clip.
  auto clip = const_cast<engine::AudioSource*>(source)->GetClip();
  if (!clip) return std::nullopt;
  // Two members may share a file; the one played last is the better guess.
  if (auto it = SoundClipsDict.find(curSoundType); it != SoundClipsDict.end() && it->second.decoded() == clip)
    return curSoundType;
  for (auto& [type, c] : SoundClipsDict)
    if (c.decoded() == clip) return type;
  return std::nullopt;
}

}  // namespace game
