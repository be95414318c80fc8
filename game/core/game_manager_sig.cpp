/*
 * Keeps the process-wide game state and turns mission outcomes into money, stored settings, state
 * changes and menu requests. The first Instance() call publishes the object, then reads the level
 * table, then the saved progress. Every later change of money goes through SetMyMoney, which
 * notifies, stores and passes on the amount. Menus, sound and workshop are reached through Hooks()
 * and the state machine through GAMINGFSM; either may be absent, so calls to them are guarded.
 */
#include "game/core/game_manager_sig.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/portability.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "engine/scene/scene_loader.h"
#include "game/core/core_hooks.h"
#include "game/core/game_process_machine.h"
#include "game/core/level_table.h"

namespace game {
namespace {

std::unique_ptr<GameManagerSig>& Slot() {
  static std::unique_ptr<GameManagerSig> s;
  return s;
}

// Calls a menu hook on the menus, when both exist.
template <class Hook, class... Args>
void OnMenus(UIManager* u, const Hook& hook, Args... args) {
  // Calling an empty std::function throws, so an unfilled hook must be tested as well as the
  // menus.
  if (u && hook) hook(*u, args...);
}

engine::Settings& Prefs() { return engine::Engine::Current()->settings(); }

}  // namespace

GameManagerSig& GameManagerSig::Instance() {
  auto& s = Slot();
  if (!s) {
    // The constructor assigns the money, which may raise events whose handlers
    // read Instance again: publish the object before InitLocalData runs.
    s.reset(new GameManagerSig());
    s->InitJsonData();
    s->InitLocalData();
  }
  return *s;
}

GameManagerSig* GameManagerSig::Existing() { return Slot().get(); }

void GameManagerSig::ResetForTests() { Slot().reset(); }

GameManagerSig::GameManagerSig() {
  if (engine::Engine::Current() && Hooks().findMenus) uimanager = Hooks().findMenus();
}

CoreHooks& Hooks() {
  static CoreHooks hooks;
  return hooks;
}

GameManagerSig::~GameManagerSig() = default;

UIManager* GameManagerSig::ui() const { return uimanager.get(); }

void GameManagerSig::InitJsonData() {
  // Cleared before anything can fail, so both early returns leave an empty table and TipOf then
  // finds no row.
  LevelDict.clear();
  engine::Engine* eng = engine::Engine::Current();
  auto text = engine::LoadTextResource(eng->assetsDir(), "MissionTips");
  if (!text) {
    engine::LogError("MissionTips: the level table is missing from " + eng->assetsDir() + "/resources");
    return;
  }
  std::vector<std::string> notes;
  auto table = ParseLevelTable(*text, eng->assetsDir() + "/resources/MissionTips.json", &notes);
  for (const auto& n : notes) engine::LogError("MissionTips: " + n);
  if (!table) {
    // Without its level table no mission can be told apart: a broken resource, as a broken scene.
    engine::LogError("MissionTips: " + table.error().message);
    eng->RequestQuit(3);
    return;
  }
  LevelDict = std::move(*table);
}

void GameManagerSig::InitLocalData() {
  engine::Settings& prefs = Prefs();
  IsNewComer = false;
  if (!prefs.HasKey(kMyMaxLevelKey)) prefs.SetInt(kMyMaxLevelKey, 1);
  // A newcomer is told by the missing key, not by the amount: a returning player with 0 stored is
  // not one. On a first run the money is assigned twice, both times 0.
  if (!prefs.HasKey(kMyMoneyKey)) {
    prefs.SetInt(kMyMoneyKey, 0);
    SetMyMoney(0);
    IsNewComer = true;
  }
  MySofarLevel = prefs.GetInt(kMyMaxLevelKey, 1);
  SetMyMoney(prefs.GetInt(kMyMoneyKey, 0));
}

// The field changes before the event, so handlers read the new amount. The later steps use myMoney
// rather than v: if a handler sets the money again, this outer call still stores the newer amount.
void GameManagerSig::SetMyMoney(std::int32_t v) {
  myMoney = v;
  if (MoneyChangeEvent.HasSubscribers()) MoneyChangeEvent.Raise();
  Prefs().SetInt(kMyMoneyKey, myMoney);
  if (Hooks().moneyChanged) Hooks().moneyChanged(myMoney);
}

std::int32_t GameManagerSig::SaturatingAdd(std::int32_t a, std::int64_t b) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  // b may itself be near the int64 edge: clamp it first so the sum cannot wrap.
  if (b > hi - lo) b = hi - lo;
  if (b < lo - hi) b = lo - hi;
  // The clamp costs nothing: the widest useful step is 4294967295, which takes -2147483648 exactly
  // to 2147483647.
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(sum < lo ? lo : sum > hi ? hi : sum);
}

void GameManagerSig::AddMoney(std::int64_t delta) { SetMyMoney(SaturatingAdd(myMoney, delta)); }

void GameManagerSig::SetAmmoRemain(std::int32_t v) { ammoremain = v < 0 ? 0 : v > MAXAmmo ? MAXAmmo : v; }

// The flag is set before the hook runs, so code called from it already reads the new value through
// IsMute().
void GameManagerSig::SetIsMute(bool v) {
  isMute = v;
  if (Hooks().applyMute) Hooks().applyMute(v);
}

std::string GameManagerSig::ShortCash(std::int32_t money) {
  const char* suffix = nullptr;
  float divisor = 1;
  if (money >= 1000000000) {
    divisor = 1e9f, suffix = "B";
  } else if (money >= 1000000) {
    divisor = 1e6f, suffix = "M";
  } else if (money >= 1000) {
    divisor = 1e3f, suffix = "K";
  } else {
    // Negative amounts land here too, however large, and print in full.
    return std::to_string(money);
  }
  // 1500 gives 1.5 and prints "1.5K"; 2000000 prints "2M".
  float q = static_cast<float>(money) / divisor;
  char buf[32];
  auto r = engine::port::ToChars(buf, buf + sizeof buf, q, 7);
  return std::string(buf, r.ptr) + suffix;
}

std::optional<std::int32_t> GameManagerSig::LevelNumberOf(std::string_view sceneName) {
  // The first five characters are skipped without being compared. "Level12" gives 12, while
  // "Level" alone has no number.
  if (sceneName.size() <= 5) return std::nullopt;
  std::string_view rest = sceneName.substr(5);
  // from_chars accepts a minus sign but no plus, so one leading plus is removed by hand.
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  std::int32_t n = 0;
  auto r = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // The second test demands that all characters were used: "Level3b" stops at the b and gives
  // nullopt. A number beyond int32 fails the first.
  if (r.ec != std::errc() || r.ptr != rest.data() + rest.size()) return std::nullopt;
  return n;
}

// The result points into LevelDict, so it must not be kept across InitJsonData(), which clears and
// replaces the map.
const TipInfo* GameManagerSig::TipOf(std::string_view sceneName) const {
  auto it = LevelDict.find(sceneName);
  return it == LevelDict.end() ? nullptr : &it->second;
}

GAMEPROCESSSTATE GameManagerSig::CurrentState() const {
  return GAMINGFSM ? GAMINGFSM->GetState() : GAMEPROCESSSTATE::NULL_;
}

// The name is checked before anything changes, so a bad one leaves level, menus and state as they
// were. The event comes last, when handlers can already read the new level.
void GameManagerSig::LoadLevel(const std::string& levelname) {
  auto n = LevelNumberOf(levelname);
  if (!n) {
    engine::LogError("LoadLevel: \"" + levelname + "\" is not a mission scene name");
    return;
  }
  MySofarLevel = *n;
  OnMenus(ui(), Hooks().clearAndShowMenu, MenuType::BEFOREGAME, true, 0.0f);
  _asyncScene = engine::CurrentWorld().LoadSceneAsync(levelname);
  if (GAMINGFSM) GAMINGFSM->ChangeState(GAMEPROCESSSTATE::LOADING);
  LevelChangeEvent.Raise();
}

void GameManagerSig::ToGameWin() {
  const std::string scene = engine::CurrentWorld().activeSceneName();
  auto level = LevelNumberOf(scene);
  if (!level) {
    engine::LogError("ToGameWin: the active scene \"" + scene + "\" is not a mission scene");
    return;
  }
  std::int32_t n = SaturatingAdd(*level, 1);
  MySofarLevel = n;
  engine::Settings& prefs = Prefs();
  // The stored maximum only rises. Winning "Level4" stores 5 if less was stored; replaying it with
  // 9 stored leaves 9, though MySofarLevel becomes 5.
  if (prefs.GetInt(kMyMaxLevelKey, 0) < n) prefs.SetInt(kMyMaxLevelKey, n);
  LevelChangeEvent.Raise();
  if (GAMINGFSM) GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMEWIN);
  // The reward belongs to the mission just won, so the row is found by scene name, not by the
  // advanced number.
  if (const TipInfo* tip = TipOf(scene))
    AddMoney(tip->Reward);
  else
    engine::LogError("ToGameWin: the level table has no row \"" + scene + "\"; no reward paid");
}

const char* LoseText(LoseCause cause) {
  switch (cause) {
    case LoseCause::Bystander:
      return "You shot a bystander.";
    case LoseCause::WrongOrder:
      return "Wrong target: take them in the order given.";
    case LoseCause::OutOfRounds:
      return "Out of rounds.";
    case LoseCause::VictimShot:
      return "The victim was shot.";
    case LoseCause::Escape:
      break;
  }
  // Escape shares this text with any value outside the enum.
  return "The target got away.";
}

const char* LoseCauseName(LoseCause cause) {
  switch (cause) {
    case LoseCause::Bystander:
      return "bystander";
    case LoseCause::WrongOrder:
      return "wrongOrder";
    case LoseCause::OutOfRounds:
      return "outOfRounds";
    case LoseCause::VictimShot:
      return "victimShot";
    case LoseCause::Escape:
      break;
  }
  return "escape";
}

void GameManagerSig::ToGameOver(LoseCause cause) {
  // The lose card tells the first cause (a shot bystander, not the empty clip after it).
  if (CurrentState() != GAMEPROCESSSTATE::GAMEOVER) loseCause = cause;
  if (GAMINGFSM) GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMEOVER);
}

bool GameManagerSig::MissionDecided() const {
  const GAMEPROCESSSTATE s = CurrentState();
  return s == GAMEPROCESSSTATE::GAMEWIN || s == GAMEPROCESSSTATE::GAMEOVER;
}

std::int32_t GameManagerSig::WinStars() const {
  if (shotsFired <= 0) return 1;  // skipped, not played
  // With 3 targets, 4 shots leave 1 extra and give 2 stars; 6 shots leave 3 extra, and the clamp
  // lifts 0 to 1. A target count of 0 is taken as 1.
  const std::int64_t extra = std::max<std::int64_t>(0, std::int64_t(shotsFired) - std::max(1, missionTargets));
  return std::int32_t(std::clamp<std::int64_t>(3 - extra, 1, 3));
}

void GameManagerSig::ToReloadAmmo() {
  // The last round spent with the mission still open: lost at once, no reload panel first.
  if (CurrentState() == GAMEPROCESSSTATE::GAMING && AmmoRemain() <= 1 && ReadyToEnd) {
    // The icon goes before the count, as on every other shot.
    OnMenus(ui(), Hooks().useAmmo);
    SetAmmoRemain(0);
    ToGameOver(LoseCause::OutOfRounds);
    return;
  }
  // CurrentState() is NULL_ without a machine, so GAMING proves that GAMINGFSM is set and the next
  // line needs no check.
  if (CurrentState() == GAMEPROCESSSTATE::GAMING) {
    GAMINGFSM->ChangeState(GAMEPROCESSSTATE::MENUING);
    OnMenus(ui(), Hooks().showMenu, MenuType::RELOADMENU, false, 0.0f);
    OnMenus(ui(), Hooks().useAmmo);
    SetAmmoRemain(AmmoRemain() - 1);
  }
  // Outside GAMING no round is taken above, but a clip that is already empty still loses the
  // mission here once ReadyToEnd holds.
  if (AmmoRemain() == 0 && ReadyToEnd) ToGameOver(LoseCause::OutOfRounds);
}

// SetAmmoRemain caps each step: with MAXAmmo at 3, a clip of 2 ends at 3, while the icon hook is
// still called three times.
void GameManagerSig::ChargeAmmo() {
  for (int i = 0; i < 3; ++i) {
    OnMenus(ui(), Hooks().addAmmo);
    SetAmmoRemain(AmmoRemain() + 1);
  }
}

void GameManagerSig::BackLastMenu() {
  OnMenus(ui(), Hooks().backToLastMenu);
}

void GameManagerSig::ShowAimingMenu() {
  OnMenus(ui(), Hooks().showMenu, MenuType::AIMING, false, 0.0f);
}

}  // namespace game
