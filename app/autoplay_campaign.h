#pragma once
// The campaign's book for the autoplay bot (--autoplay --campaign): which gun each
// mission needs, and the lines it prints.
//
// A hit kills on mission N when the damage a person starts with plus the best
// merged gun exceeds ceil(N / 2); the scenes set the starting damage, so the gun a
// one-hit kill needs is a table, the difficulty curve of README (tools/
// economy_curve.py prints the same column). Before each mission whose gun is better
// than the best merged so far the bot plays the workshop until it has that gun.
//
// Per mission it prints
//   campaign: mission 9 won, 1 shot, gun 4, money 4486 -> 6386, workshop 5.25 s
// (the best merged gun while it played, MyMoney when play began and when the result
// menu showed, the simulated seconds in the workshop just before it) and at the end
//   campaign: 16 of 16 won, 24 shots, money 15011, workshop 61.50 s in 6 visits, coming soon shown
#include <iosfwd>
#include <string>

namespace app {

// The gun level a one-hit kill needs on mission n (1..16); 1 outside.
int CampaignGun(int mission);

class CampaignBook {
 public:
  explicit CampaignBook(std::ostream& out) : out_(out) {}

  void WorkshopSeconds(double s) {
    workshop_ += s;
    total_ += s;
    ++visits_;
  }
  void PlayBegins(int money) { before_ = money; }
  // After the result menu of a mission.
  void Line(int mission, bool won, int shots, int gun, int money);
  void Summary(bool comingSoon, int money);

  int won() const { return won_; }
  int lines() const { return lines_; }

 private:
  std::ostream& out_;
  double workshop_ = 0, total_ = 0;
  int visits_ = 0, before_ = 0, won_ = 0, lines_ = 0, shots_ = 0;
};

}  // namespace app
