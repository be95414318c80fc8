/*
 * Each call runs one handler, and handlers change movestate themselves, so a new state's handler
 * waits for the next ActionLoop call instead of running in the same physics step.
 */
#include "game/actors/event_line_base.h"

#include "engine/platform/log.h"

namespace game {

void EventLineBase::Dead() {
  engine::LogInfo("Deading...");
  movestate = MOVESTATE::DEAD;
}

void EventLineBase::ActionLoop() {
  switch (movestate) {
    case MOVESTATE::ENTER: Enter(); break;
    case MOVESTATE::STAY: Stay(); break;
    case MOVESTATE::LEAVE: Leave(); break;
    case MOVESTATE::MOVING: Moving(); break;
    case MOVESTATE::STOP: Stop(); break;
    case MOVESTATE::DEAD: Dead(); break;
    case MOVESTATE::SCARE: Scare(); break;
    case MOVESTATE::IDLE: Idle(); break;
  }
}

}  // namespace game
