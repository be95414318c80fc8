#pragma once
// EventLineBase: the route-state machine every mission actor carries. The actors
// of a mission are the children of the object tagged "LivingObj"; the GAMING state
// sets StartAction on each, and from then on every physics step runs the handler
// of the current MOVESTATE. Subclasses fill the handlers (EventLineImp follows a
// route, CarAction drives, PeopleAction walks, panics and dies).
//
// - Nothing runs while StartAction is false or the actor is DEAD.
// - SetScare() (gunfire) and ToStop() (end of the mission) are the only ways out of
//   STOP or DEAD; the base Scare() leaves the actor standing in SCARE for good.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/registry.h"

namespace game {

class EventLineBase : public engine::Component {
 public:
  enum class MOVESTATE : std::int32_t {
    ENTER = 0,   // just arrived: the point's event starts at the next step
    STAY = 1,    // waiting at a point while its event runs
    LEAVE = 2,   // about to set off to the next point
    MOVING = 3,  // on the way to the current target point
    STOP = 4,    // standing still: end of the route, or the mission is over
    DEAD = 5,
    SCARE = 6,   // frightened: the reaction runs at the next step
    IDLE = 7,
  };

  bool ScareGun = true;
  bool StartAction = false;
  MOVESTATE movestate = MOVESTATE::ENTER;
  MOVESTATE last_state = MOVESTATE::ENTER;

  virtual void Idle() {}
  virtual void Moving() {}
  virtual void Enter() {}
  virtual void Stay() {}
  virtual void Leave() {}
  virtual void Scare() {}
  virtual void Stop() { movestate = MOVESTATE::STOP; }
  virtual void Dead();
  virtual void LeaveNow() { movestate = MOVESTATE::LEAVE; }

  virtual void SetScare() {
    last_state = movestate;
    movestate = MOVESTATE::SCARE;
  }
  MOVESTATE GetStatus() const { return movestate; }
  void ToStop() { movestate = MOVESTATE::STOP; }
  // Runs the handler of the current state once.
  void ActionLoop();

  void FixedUpdate() override {
    if (StartAction && movestate != MOVESTATE::DEAD) ActionLoop();
  }
};

}  // namespace game

SF_ENUM_NAMES(game::EventLineBase::MOVESTATE, {game::EventLineBase::MOVESTATE::ENTER, "ENTER"},
              {game::EventLineBase::MOVESTATE::STAY, "STAY"}, {game::EventLineBase::MOVESTATE::LEAVE, "LEAVE"},
              {game::EventLineBase::MOVESTATE::MOVING, "MOVING"}, {game::EventLineBase::MOVESTATE::STOP, "STOP"},
              {game::EventLineBase::MOVESTATE::DEAD, "DEAD"}, {game::EventLineBase::MOVESTATE::SCARE, "SCARE"},
              {game::EventLineBase::MOVESTATE::IDLE, "IDLE"});
