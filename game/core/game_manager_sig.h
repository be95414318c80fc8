#pragma once
// GameManagerSig: the process-wide game state. Money, the current and highest
// mission, the clip, the level table, the mute flag and the flags a mission
// raises and lowers. Created by the first Instance() read (which needs the
// current Engine for its settings and resources, and GameInformation already
// registered, because construction assigns the money); untouched by scene loads.
//
// Promises beyond the plain rules:
// - MyMoney is stored under "MyMoney" and copied into GameInformation's Coin on
//   every assignment, and MoneyChangeEvent is raised with the new value in place.
// - Sums of money never overflow: AddMoney saturates at the int32 range, and
//   ToGameWin pays through it.
// - ShortCash divides in single precision and prints at most 7 significant
//   digits without trailing zeros, independent of the C locale.
// - ResetForTests() drops the instance, so a test can boot a second Engine.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/handle.h"
#include "game/core/game_event.h"
#include "game/core/game_process_state.h"
#include "game/core/tip_info.h"

namespace engine {
class SceneLoad;
}

namespace game {

class GameProcessMachine;
class UIManager;

// Why a mission was lost, for the lose card.
enum class LoseCause : std::int32_t { Escape, Bystander, WrongOrder, OutOfRounds, VictimShot };
const char* LoseText(LoseCause cause);
const char* LoseCauseName(LoseCause cause);

class GameManagerSig {
 public:
  static GameManagerSig& Instance();
  // The instance if it exists; never creates it.
  static GameManagerSig* Existing();
  static void ResetForTests();

  GameManagerSig(const GameManagerSig&) = delete;
  GameManagerSig& operator=(const GameManagerSig&) = delete;
  ~GameManagerSig();

  engine::Handle<UIManager> uimanager;
  std::shared_ptr<engine::SceneLoad> _asyncScene;
  GameProcessMachine* GAMINGFSM = nullptr;
  bool PrepareToCancel = false;
  bool beforeLoadAd = false;
  bool ReadyToEnd = true;
  GameEvent LevelChangeEvent;
  GameEvent MoneyChangeEvent;
  std::int32_t MySofarLevel = 1;
  bool IsNewComer = false;
  std::int32_t MAXAmmo = 3;
  // Of the mission under way: why it was lost, the shots fired, its targets at the start.
  LoseCause loseCause = LoseCause::Escape;
  std::int32_t shotsFired = 0;
  std::int32_t missionTargets = 0;
  std::map<std::string, TipInfo, std::less<>> LevelDict;

  std::int32_t MyMoney() const { return myMoney; }
  void SetMyMoney(std::int32_t v);
  // MyMoney + delta, held inside the int32 range.
  void AddMoney(std::int64_t delta);
  static std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);

  std::int32_t AmmoRemain() const { return ammoremain; }
  void SetAmmoRemain(std::int32_t v);

  bool IsMute() const { return isMute; }
  void SetIsMute(bool v);

  static std::string ShortCash(std::int32_t money);
  // The mission number written after "Level" (the first five characters) of a
  // scene name; nullopt when the rest is not a whole number.
  static std::optional<std::int32_t> LevelNumberOf(std::string_view sceneName);

  void LoadLevel(const std::string& levelname);
  void ToGameWin();
  void ToGameOver(LoseCause cause = LoseCause::Escape);
  // Won or lost: nothing of play (reload, aiming, the HUD) may show any more.
  bool MissionDecided() const;
  // Stars of a win: three, one less for each shot beyond one per target, at least one.
  std::int32_t WinStars() const;
  void ToReloadAmmo();
  void ChargeAmmo();
  void BackLastMenu();
  void ShowAimingMenu();
  void InitJsonData();
  void InitLocalData();

  // The level-table row of a scene name, or nullptr.
  const TipInfo* TipOf(std::string_view sceneName) const;
  // The game-process state; NULL_ while no machine is attached.
  GAMEPROCESSSTATE CurrentState() const;

 private:
  GameManagerSig();
  UIManager* ui() const;

  bool isMute = false;
  std::int32_t myMoney = 0;
  std::int32_t ammoremain = 0;
};

// Stored settings keys.
inline constexpr const char* kMyMaxLevelKey = "MyMaxLevel";
inline constexpr const char* kMyMoneyKey = "MyMoney";
// Missions above this number mean the campaign is finished.
inline constexpr int kMissionCount = 16;

}  // namespace game
