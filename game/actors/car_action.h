#pragma once
// CarAction: a car on a route. Its wheels turn while it drives and it swings
// round to each new leg in a 0.2 s turn. A car with MoveAfterBegin false drives
// from the first frame, before play begins; others wait for the GAMING state.
//
// The wheels are the car's direct children; a direct child named "Body" is the
// shell and stays level (so the car's looks can hang below the car itself).
#include "game/actors/event_line_imp.h"

namespace game {

class CarAction : public EventLineImp {
 public:
  bool MoveAfterBegin = true;

  void Init() override;
  void Moving() override;
  void Leave() override;

  // Every wheel 10 degrees about its own x axis.
  void wheelRotate();
};

}  // namespace game
