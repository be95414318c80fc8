#pragma once
// The scene director as the game's subsystems see it: the navigation verbs of the
// menu buttons and the shot resolution the sniper and the actors call. GameMana
// (game/director/) is the one implementation; sniper, actors, ui and ads include
// this header, never the director's own.
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "game/core/game_manager_sig.h"
#include "game/core/partical_set.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class GameProcessMachine;

class Director : public engine::Component {
 public:
  // The director on the object tagged "MainCamera", or nullptr.
  static Director* OfMainCamera();

  virtual void LoadStart() = 0;
  virtual void LoadNextLevel() = 0;
  virtual void RepeatLevel() = 0;
  virtual void ToStartMenuScene() = 0;

  // A shot was fired: every walker under "LivingObj" that gunfire startles is frightened.
  virtual void ScareAll() = 0;
  // The impact at a shot's hit point (blood on a person, sparks on anything else).
  virtual void HitPartical(engine::Transform* target, const engine::Vec3& hitpoint) = 0;
  // A bullet mark where a shot struck a wall, a board or the road; it lasts a few seconds.
  virtual void ImpactMark(engine::Transform* target, const engine::Vec3& point, const engine::Vec3& normal) = 0;
  // A death against the mission's targets: -1 not allowed (the mission is lost),
  // 0 an allowed target with others left, 1 the last target.
  virtual int TryShoot(engine::Transform* trans) = 0;
  // Why the last refused death (-1 above) was refused: a bystander or the wrong order.
  virtual LoseCause LastRefusal() const = 0;
  // Plays the named effect where it stands, delaytime seconds from now.
  virtual void PlayPar(PARTICALSET type, float delaytime) = 0;
  // A copy of the bleeding effect, named "newBlood", for the caller to place.
  virtual engine::Object* GetBloodPar() = 0;

  // The game-process machine, once the director has started; nullptr before.
  virtual GameProcessMachine* ProcessMachine() = 0;
};

}  // namespace game
