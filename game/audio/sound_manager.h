#pragma once
// SoundManager: every sound of the game by name, on four channels of the main
// camera (interface, gun, environment, workshop), with a global mute.
//
// Stand-in: channels are records, not audio sources yet. Each Play notes what the
// channel would play (type, muted flag) and logs it at debug level; the audio
// backend and the sound map's clips replace the records later. The rules that
// decide what plays (PlaySoundEnv not restarting the menu music, the mute set)
// are the real ones.
#include <cstdint>
#include <string>
#include <vector>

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

// A channel as the stand-in keeps it.
struct SoundChannel {
  std::string name;
  bool playing = false;
  bool muted = false;
  SOUNDTYPE clip = SOUNDTYPE::BACKGROUNDUI;
  int starts = 0;  // how often a sound was started on it
};

class SoundManager : public engine::Component {
 public:
  // The manager on the main camera; found (and initialised) on first use, or
  // again when the one found before has gone. nullptr without a main camera.
  static SoundManager* Instance();
  static void ResetForTests();
  static void Init();

  SoundChannel UIAudioSource{"ui"};
  SoundChannel GunAudioSource{"gun"};
  SoundChannel EnvAudioSource{"env"};
  SoundChannel ShopAudioSource{"shop"};
  SOUNDTYPE curSoundType = SOUNDTYPE::BACKGROUNDUI;

  void Play(SoundChannel& source, SOUNDTYPE type);
  void PlaySoundUI(SOUNDTYPE type) { Play(UIAudioSource, type); }
  void PlaySoundGun(SOUNDTYPE type) { Play(GunAudioSource, type); }
  void PlaySoundShop(SOUNDTYPE type) { Play(ShopAudioSource, type); }
  void PlaySoundEnv(SOUNDTYPE type);
  void StopSoundEnv();
  void MuteAll();
  void DisMuteAll();

  // Everything started, oldest first: "env:BACKGROUNDUI", "ui:BUTTON" ...
  const std::vector<std::string>& history() const { return history_; }

  void Start() override;

 private:
  std::vector<std::string> history_;
};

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
