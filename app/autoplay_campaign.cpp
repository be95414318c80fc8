/*
 * Holds the campaign's gun table and prints its running account. Workshop time and the money at
 * the start of play are noted as they occur, and Line combines them with a mission's result and
 * adds to the totals that Summary reports.
 */
#include "app/autoplay_campaign.h"

#include <array>
#include <cstdio>
#include <ostream>

namespace app {

int CampaignGun(int mission) {
  // Everyone starts with 2 damage from mission 5 on (mission 15: 3); missions 3's pair
  // also 2; the rest of missions 1-4 with 1.
  static constexpr std::array<int, 16> kGun = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7};
  // Mission 15 shows the sum: a starting damage of 3 plus gun 6 makes 9, which exceeds ceil(15 /
  // 2) = 8.
  return mission >= 1 && mission <= 16 ? kGun[static_cast<size_t>(mission - 1)] : 1;
}

void CampaignBook::Line(int mission, bool won, int shots, int gun, int money) {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", workshop_);
  out_ << "campaign: mission " << mission << " " << (won ? "won" : "lost") << ", " << shots
       << (shots == 1 ? " shot" : " shots") << ", gun " << gun << ", money " << before_ << " -> " << money
       << ", workshop " << secs << " s\n"
       << std::flush;
  // Cleared after printing, so a mission without a visit before it shows 0.00; total_ keeps the
  // whole sum.
  workshop_ = 0;
  ++lines_;
  won_ += won;
  shots_ += shots;
}

void CampaignBook::Summary(bool comingSoon, int money) {
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", total_);
  out_ << "campaign: " << won_ << " of 16 won, " << shots_ << " shots, money " << money << ", workshop " << secs
       << " s in " << visits_ << (visits_ == 1 ? " visit" : " visits") << ", "
       << (comingSoon ? "coming soon shown" : "no coming-soon notice") << "\n"
       << std::flush;
}

}  // namespace app
