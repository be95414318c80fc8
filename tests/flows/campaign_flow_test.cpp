// The whole game from a fresh install: the autoplay bot plays the sixteen missions
// in order, visiting the workshop only when the coming mission needs a better gun,
// and the start control ends on the coming-soon notice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

struct Line {
  int mission = 0, shots = 0, gun = 0, before = 0, after = 0;
  bool won = false;
  double workshop = 0;
};

// Parsed by hand: <regex> trips GCC 12's maybe-uninitialized warning in the sanitizer build.
std::vector<Line> Lines(const std::string& out) {
  std::vector<Line> lines;
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    const size_t at = text.find("campaign: mission ");
    if (at == std::string::npos) continue;
    text = text.substr(at);
    if (const size_t s = text.find(" shots,"); s != std::string::npos) text.erase(s + 5, 1);
    Line l;
    char outcome[8] = {};
    if (std::sscanf(text.c_str(), "campaign: mission %d %7[a-z], %d shot, gun %d, money %d -> %d, workshop %lf s",
                    &l.mission, outcome, &l.shots, &l.gun, &l.before, &l.after, &l.workshop) != 7)
      continue;
    const std::string o = outcome;
    if (o != "won" && o != "lost") continue;
    l.won = o == "won";
    lines.push_back(l);
  }
  return lines;
}

json Tips() {
  std::ifstream in(std::string(SF_SOURCE_DIR) + "/assets/resources/MissionTips.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

TEST(CampaignFlow, AFreshInstallIsPlayedToTheEndAndTheMoneyAddsUp) {
  GameRun run;
  ASSERT_EQ(run.Launch({}, {}, {"--autoplay", "--campaign"}), 0) << run.output();
  const std::vector<Line> lines = Lines(run.output());
  ASSERT_EQ(lines.size(), 16u) << run.output();
  const json tips = Tips();
  int money = 0, bestGun = 1, visits = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    SCOPED_TRACE(l.mission);
    EXPECT_EQ(l.mission, static_cast<int>(i) + 1) << "in order";
    EXPECT_TRUE(l.won);
    EXPECT_EQ(l.after - l.before, tips["Level" + std::to_string(l.mission)]["Reward"].get<int>());
    // Only the workshop spends: what it took is the gap from the last line.
    EXPECT_LE(l.before, money);
    EXPECT_GE(l.gun, bestGun) << "the best merged gun never drops";
    // A visit exactly when the gun went up, and never otherwise.
    EXPECT_EQ(l.workshop > 0, l.gun > bestGun) << run.output();
    EXPECT_EQ(l.before < money, l.gun > bestGun);
    visits += l.gun > bestGun;
    // The bot's gun table is the scenes' curve: one hit a target, as many shots as targets.
    const json& shot = run.dump("mission-" + std::to_string(l.mission) + "-shot-1");
    EXPECT_EQ(l.shots, static_cast<int>(shot["mission"]["targets"].size()));
    EXPECT_EQ(run.dump("mission-" + std::to_string(l.mission))["game"]["state"], "GAMEWIN");
    // Through the raised scope the first target stands at least 100 px tall at 540 x 960: a
    // 1.8 m person at distance d from the camera covers 1.8 / (2 d tan 30°) of the height
    // (the distance bounds the depth along the view from above, so this errs small).
    const std::string first = shot["mission"]["targets"][0];
    for (const json& a : shot["mission"]["actors"]) {
      if (a["name"] != first) continue;
      const json& c = shot["shooter"]["camera"];
      const double dx = a["position"][0].get<double>() - c[0].get<double>();
      const double dy = a["position"][1].get<double>() + 1.25 - c[1].get<double>();
      const double dz = a["position"][2].get<double>() - c[2].get<double>();
      const double px = 1.8 * 960 / (2 * std::sqrt(dx * dx + dy * dy + dz * dz) * std::tan(M_PI / 6));
      EXPECT_GE(px, 100) << first;
    }
    money = l.after;
    bestGun = l.gun;
  }
  EXPECT_EQ(bestGun, 7);
  EXPECT_GE(visits, 5);
  const json& end = run.dump("campaign-end");
  EXPECT_EQ(end["settings"]["MyMaxLevel"], 17);
  EXPECT_EQ(end["game"]["MyMoney"], money);
  EXPECT_EQ(end["settings"]["MyMoney"], money);
  EXPECT_EQ(end["workshop"]["maxLevelGun"], 7);
  EXPECT_GT(end["game"]["comingSoon"]["image"].get<double>(), 0) << "start shows the notice";
  EXPECT_EQ(end["scene"], "StartMenu");
  EXPECT_NE(run.output().find("campaign: 16 of 16 won"), std::string::npos) << run.output();
  EXPECT_NE(run.output().find("coming soon shown"), std::string::npos);
}

TEST(CampaignFlow, OnlyAFreshInstallAndOnlyWithTheAutoplayBot) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--campaign"}, {"--autoplay", "--campaign", "--workshop-until", "3"},
        {"--autoplay", "--campaign", "--missions", "1-4"}, {"--autoplay", "--campaign", "--workshop"}}) {
    GameRun run;
    EXPECT_EQ(run.Launch({}, {}, args), 2) << args.back();
  }
  GameRun played;
  EXPECT_EQ(played.Launch({}, {{"MyMaxLevel", 5}}, {"--autoplay", "--campaign"}), 1);
  EXPECT_NE(played.output().find("--pref MyMaxLevel=1"), std::string::npos) << played.output();
}

}  // namespace
}  // namespace flows
