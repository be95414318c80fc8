#pragma once
// The autoplay bot's workshop play: opens the workshop from the main menu and
// plays it the way a person does, with touches only (taps on the controls, drags
// of the guns), then leaves through the workshop's back control.
//
// Each step, in this order: dismiss what covers the grid (the offline frame is
// collected, a gift frame closed, an advertisement on screen waited out and
// closed); merge two equal guns below the top level (a drag from the higher slot
// onto the lower one); buy a gun when a slot is free and the coins suffice; with
// the grid full and nothing to merge, ask for the next locked slot through its
// rewarded offer, or, with every slot open, sell the weakest gun into the bin.
//
// Goals: "until the best gun on the grid reaches level L" (waits for the grid's
// earnings when the coins run short), or "spend the money" (leaves as soon as
// nothing can be bought or merged). It prints one line per purchase, merge, sale
// and slot request ("workshop: bought level 2 for 116", "workshop: merged 3 + 3
// -> 4 in slot 1", ...). It reads the game to decide and changes nothing but the
// input.
#include <array>
#include <deque>
#include <iosfwd>
#include <string>

#include "engine/base/math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace app {

struct WorkshopGoal {
  int untilLevel = 0;     // 0: spend the money, then leave
  double timeout = 6 * 3600;  // simulated seconds in the workshop before giving up
};

class WorkshopPlay {
 public:
  WorkshopPlay(WorkshopGoal goal, std::ostream& out);

  // Once before every frame, from the main menu on; true once the bot has left
  // the workshop again (or given up: see failed()).
  bool BeforeFrame(engine::Engine& eng);
  bool failed() const { return failed_; }
  const std::string& note() const { return note_; }
  int purchases() const { return purchases_; }
  int merges() const { return merges_; }
  int bestLevel() const { return best_; }

 private:
  enum class Stage { Enter, Entering, Playing, Leaving, Done };
  struct Touch {
    int phase;  // engine::TouchEvent
    engine::Vec2 at;
  };

  void Tap(engine::Vec2 at);
  void Drag(engine::Vec2 from, engine::Vec2 to);
  bool TapObject(engine::Object* o);
  // One decision; false when nothing is to be done now.
  bool Act(engine::Engine& eng);
  void Finish(bool ok, const std::string& note);

  WorkshopGoal goal_;
  std::ostream& out_;
  Stage stage_ = Stage::Enter;
  std::deque<Touch> touches_;
  double since_ = -1;
  double enteredAt_ = 0;
  double busyUntil_ = 0;
  int purchases_ = 0, merges_ = 0, best_ = 0;
  // The purchase just tapped: the grid before it and its price.
  bool pendingBuy_ = false;
  std::array<int, 16> before_{};
  long long lastPrice_ = 0;
  // The latest slot offer: when, with how many slots open then, and how many went unpaid.
  double offerAt_ = 0;
  int offerUnlocks_ = -1;
  int offersUnanswered_ = 0;
  bool failed_ = false;
  std::string note_;
};

}  // namespace app
