#pragma once
// GameMana: the scene director on the main camera. Created once, in the start
// scene, and kept for the run (the camera survives loads). At creation it brings
// up the global state, the sound manager and the social service; before its first
// frame it builds the effect dictionary and the game-process machine and prepares
// the start scene; every frame it runs the current game-process state. Its public
// verbs are the menu buttons' navigation: start, next, repeat, back to the start
// scene, and the end-of-mission freeze the win and lose states call.
//
// The shot-resolution side lives in shot_resolution.cpp: TryShoot judges a death
// against the mission's TargetsGroup, ScareAll frightens the walkers at a shot,
// HitPartical shows the impact, PlayPar and GetBloodPar play the start scene's
// named effects (ParticalSet's children, which survive scene loads).
//
// Scene contract: GameInformation is created before this component (the global
// state assigns the money at construction), and the camera's Shooter is created
// before it (its Start must run first). The start scene supplies ParticalSet,
// uiComingsoon (with a text child), TipsUI, "Canvas" with the UIManager, and an
// object tagged "LivingObj".
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "game/core/director.h"
#include "game/core/partical_set.h"

namespace game {

class GameManagerSig;
class GamingFSM;
class Shooter;
class SoundManager;
class UIManager;
enum class MenuType : std::int32_t;

class GameMana : public Director {
 public:
  GameMana();
  ~GameMana() override;

  // The director on the object tagged "MainCamera", or nullptr.
  static GameMana* OfMainCamera();

  // Scene configuration.
  engine::Handle<engine::Object> ParticalSet;
  engine::Handle<engine::Object> uiComingsoon;
  engine::Handle<engine::Object> TipsUI;

  // Set at creation and start.
  GameManagerSig* GMsig = nullptr;
  engine::Handle<SoundManager> SMsig;
  engine::Handle<engine::Object> livingObj;
  engine::Handle<engine::Object> canvas;
  engine::Handle<UIManager> uimanager;
  engine::Handle<Shooter> shooter;
  std::unique_ptr<GamingFSM> gamingFSM;
  std::map<PARTICALSET, engine::Handle<engine::Object>> ParticalDic;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void LoadGame();
  void ChangeLevelHandler();
  void LoadStart() override;
  void LoadNextLevel() override;
  void RepeatLevel() override;
  void ToStartMenuScene() override;
  void LoadShop();
  void ShowMenu(MenuType type, bool hidelast, float delay);

  // End of a mission: stop the actors, camera to rest, the result menu 1.5 s later.
  void ToGameWin();
  void ToGameOver();
  LoseCause LastRefusal() const override { return lastRefusal_; }
  bool AimHintWanted() const;
  void ImpactMark(engine::Transform* target, const engine::Vec3& point, const engine::Vec3& normal) override;
  static constexpr float kMarkSeconds = 4.0f;
  static constexpr std::size_t kMaxMarks = 12;
  std::vector<engine::Handle<engine::Object>> marks;  // oldest first

  // A shot was fired: every walker under "LivingObj" that gunfire startles is frightened.
  void ScareAll() override;
  // The impact at a shot's hit point: blood and a burst a unit above it on a person,
  // sparks turned to the camera on anything else. The shared effects move, so a new
  // hit restarts them at the new place.
  void HitPartical(engine::Transform* target, const engine::Vec3& hitpoint) override;
  // A death against the mission's targets: -1 not allowed (the mission is lost),
  // 0 an allowed target with others left, 1 the last target. Allowed kills leave
  // the list.
  int TryShoot(engine::Transform* trans) override;
  // Plays the named effect where it stands, delaytime seconds from now.
  void PlayPar(PARTICALSET type, float delaytime) override;
  // A copy of the bleeding effect, named "newBlood", for the caller to place.
  engine::Object* GetBloodPar() override;
  GameProcessMachine* ProcessMachine() override;

  // {"image": alpha, "text": alpha} of the coming-soon notice, null parts when absent.
  nlohmann::json ComingSoonAlphas() const;

  // Social service callbacks.
  void InitCallback();
  void OnHideGame(bool isGameShown);

 private:
  void BuildParticalDic();
  void EndMission(MenuType resultMenu);
  void ShowComingSoon();
  LoseCause lastRefusal_ = LoseCause::Bystander;
  std::map<PARTICALSET, std::pair<float, float>> authoredFx_;  // start size and speed as authored
};

}  // namespace game
