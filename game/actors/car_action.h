#pragma once
// CarAction: a car on a route. Its wheels turn while it drives and it swings
// round to each new leg in a 0.2 s turn. A car with MoveAfterBegin false drives
// from the first frame, before play begins; others wait for the GAMING state.
//
// The wheels are the car's direct children; a direct child named "Body" is the
// shell and stays level (so the car's looks can hang below the car itself).
// A car keeps its distance on a lane: it holds while another car under the same
// parent, heading the same way within its lane, is less than kGap metres beyond
// its front bumper (cars are kLength long), and drives on once that one has moved.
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
  // Another car is too close ahead on this car's lane.
  bool CarAhead() const;

  static constexpr float kLength = 4.2f;
  static constexpr float kGap = 2.5f;
  static constexpr float kLaneHalfWidth = 1.4f;
};

}  // namespace game
