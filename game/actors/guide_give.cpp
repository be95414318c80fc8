/*
 * Hands the carried object over by reparenting it through the receiver's GetStuff, then overwrites
 * the kill flags, all within the arrival step.
 */
#include "game/actors/guide_give.h"

#include "game/actors/people_action.h"

namespace game {

void GuideGive::BeginEvent() {
  IsActionEnd = false;
  PeopleAction* receiver = giveto ? giveto->GetComponent<PeopleAction>() : nullptr;
  // Without a receiver the sender's flag stays unchanged too.
  if (!receiver) return;
  PeopleAction* sender = people ? people->GetComponent<PeopleAction>() : nullptr;
  if (sender) receiver->GetStuff(sender->TakeObj.get());
  receiver->ShouldBeKill = ReceiverShouldBeKill;
  if (sender) sender->ShouldBeKill = SenderShouldBeKill;
}

}  // namespace game
