#pragma once
// SoundManager: every sound of the game by name, on the main camera's four
// channels (interface, gun, environment, workshop), with one global mute.
//
// - The sound map (resource "SoundMap") names a clip path for each SOUNDTYPE
//   member; Init() reads it once. An entry that is no member, is given twice or
//   whose file is not an audio clip logs "音效资源转换失败" and is skipped; the
//   others load. A path with no file behind it gives the member no clip.
// - The channels are AudioSource components. A scene may point the four fields
//   at any sources; those left empty take the manager's own object's sources in
//   component order: interface, gun, environment, workshop.
// - Play() starts a sound from its beginning on any source (people use their
//   own), muted when the global IsMute is set. A member without a clip plays
//   nothing and silences the source.
// - PlaySoundEnv() does not restart the menu music while it is playing, unless
//   another sound was started on some channel since.
// - MuteAll()/DisMuteAll() (driven by GameManagerSig's IsMute) reach the camera's
//   audio source and the interface, gun and environment channels; the workshop
//   channel and people's sources take the flag at their next Play().
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/registry.h"

namespace game {

enum class SOUNDTYPE : std::int32_t {
  BACKGROUNDUI = 0,
  BACKGROUNDROAD = 1,
  BUTTON = 2,
  ENDWIN = 3,
  ENDLOSE = 4,
  CASH = 5,
  STARTAIM = 6,
  SHOOT = 7,
  MANSCREEN = 8,
  WEMENSCREEN = 9,
  WALK = 10,
  HEARTBEAT = 11,
  MANDEAD = 12,
  TRASH = 13,
  MERGE = 14,
  NEWGUN = 15,
  OFFLINECASH = 16,
  ERROR = 17,
  BUYGUN = 18,
};

class SoundManager : public engine::Component {
 public:
  struct SoundInfo {
    std::string Path;
  };

  // The manager on the object tagged "MainCamera", found and initialised on first
  // use, and again when the one found before has gone. nullptr without one.
  static SoundManager* Instance();
  // The manager found so far, without looking for one.
  static SoundManager* Existing();
  // Reads the sound map and loads the clips (through the engine's AudioSystem).
  static void Init();
  // Forgets the instance and the tables, so a test can boot another engine.
  static void ResetForTests();

  static inline engine::Handle<engine::AudioSource> audioPlayer;
  static inline std::map<std::string, SoundInfo, std::less<>> SoundDict;
  // Each clip is decoded the first time its sound plays.
  static inline std::map<SOUNDTYPE, engine::LazyClip> SoundClipsDict;

  // Scene configuration (see above for the defaults).
  engine::Handle<engine::AudioSource> UIAudioSource;
  engine::Handle<engine::AudioSource> GunAudioSource;
  engine::Handle<engine::AudioSource> EnvAudioSource;
  engine::Handle<engine::AudioSource> ShopAudioSource;

  SOUNDTYPE curSoundType = SOUNDTYPE::BACKGROUNDUI;

  void Play(engine::AudioSource* source, SOUNDTYPE type);
  void PlaySoundUI(SOUNDTYPE type) { Play(UIAudioSource.get(), type); }
  void PlaySoundGun(SOUNDTYPE type) { Play(GunAudioSource.get(), type); }
  void PlaySoundShop(SOUNDTYPE type) { Play(ShopAudioSource.get(), type); }
  void PlaySoundEnv(SOUNDTYPE type);
  void StopSoundEnv();
  void MuteAll();
  void DisMuteAll();

  // The sound `source` is playing right now, if it is one of the map's clips.
  std::optional<SOUNDTYPE> PlayingOn(const engine::AudioSource* source) const;

  void Awake() override;
  void Start() override;

 private:
  void FindChannels();
};

// One usable entry of the sound map, in file order.
struct SoundMapEntry {
  std::string name;
  SOUNDTYPE type = SOUNDTYPE::BACKGROUNDUI;
  SoundManager::SoundInfo info;
};
// The sound map's usable entries. A repeated name (the first stands), a name that
// is no sound, or an entry without a string "Path" is left out with a line in
// `notes` ("SoundMap \"NAME\" why"). Fails only when the text is not a JSON object.
engine::Result<std::vector<SoundMapEntry>> ParseSoundMap(std::string_view text, std::vector<std::string>* notes);

}  // namespace game

SF_ENUM_NAMES(game::SOUNDTYPE, {game::SOUNDTYPE::BACKGROUNDUI, "BACKGROUNDUI"},
              {game::SOUNDTYPE::BACKGROUNDROAD, "BACKGROUNDROAD"}, {game::SOUNDTYPE::BUTTON, "BUTTON"},
              {game::SOUNDTYPE::ENDWIN, "ENDWIN"}, {game::SOUNDTYPE::ENDLOSE, "ENDLOSE"},
              {game::SOUNDTYPE::CASH, "CASH"}, {game::SOUNDTYPE::STARTAIM, "STARTAIM"},
              {game::SOUNDTYPE::SHOOT, "SHOOT"}, {game::SOUNDTYPE::MANSCREEN, "MANSCREEN"},
              {game::SOUNDTYPE::WEMENSCREEN, "WEMENSCREEN"}, {game::SOUNDTYPE::WALK, "WALK"},
              {game::SOUNDTYPE::HEARTBEAT, "HEARTBEAT"}, {game::SOUNDTYPE::MANDEAD, "MANDEAD"},
              {game::SOUNDTYPE::TRASH, "TRASH"}, {game::SOUNDTYPE::MERGE, "MERGE"},
              {game::SOUNDTYPE::NEWGUN, "NEWGUN"}, {game::SOUNDTYPE::OFFLINECASH, "OFFLINECASH"},
              {game::SOUNDTYPE::ERROR, "ERROR"}, {game::SOUNDTYPE::BUYGUN, "BUYGUN"});
