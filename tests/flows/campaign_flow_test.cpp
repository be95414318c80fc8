// The whole game from a fresh install: the autoplay bot plays the sixteen missions
// in order, visiting the workshop only when the coming mission needs a better gun,
// and the start control ends on the coming-soon notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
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
  ASSERT_EQ(run.Launch({}, {}, {"--autoplay", "--campaign", "--width", "540", "--height", "960"}), 0) << run.output();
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
    // Every target stands at least 100 px tall in the raised scope at 540 x 960: at each
    // shot the reticle's centre lies on a target, and each one of the list is so marked once.
    std::set<std::string> marked;
    for (int k = 1; k <= l.shots; ++k) {
      const json& aim = run.dump("mission-" + std::to_string(l.mission) + "-aim-" + std::to_string(k));
      const json& m = aim["mission"];
      bool onOne = false;
      for (const json& a : m["actors"]) {
        const json& r = a["screenRect"];
        if (r.is_null() || std::find(m["targets"].begin(), m["targets"].end(), a["name"]) == m["targets"].end())
          continue;
        const double x = r[0], y = r[1], w = r[2], h = r[3];
        if (x > 270 || x + w < 270 || y > 480 || y + h < 480) continue;
        EXPECT_GE(h, 100) << a["name"] << " at shot " << k;
        marked.insert(a["name"].get<std::string>());
        onOne = true;
      }
      EXPECT_TRUE(onOne) << "shot " << k << " was aimed at a target";
    }
    const json& all = shot["mission"]["targets"];
    EXPECT_EQ(marked, std::set<std::string>(all.begin(), all.end()));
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

// The size check above reads the snapshot's screen boxes: the hint hand over a new
// player's first target is not part of him, so it must not make him look taller.
TEST(CampaignFlow, TheTargetsScreenBoxLeavesOutTheNewcomersHintHand) {
  const std::vector<json> script = {json{{"at", 0.3}, {"press", "OnClickStart"}},
                                    json{{"at", 1.2}, {"press", "OnClickGaming"}},
                                    json{{"at", 2.5}, {"dump", "play"}}, json{{"at", 2.6}, {"quit", true}}};
  json boxes = json::array();
  for (const std::map<std::string, int>& prefs : {std::map<std::string, int>{}, {{"MyMoney", 0}}}) {
    GameRun run;
    ASSERT_EQ(run.Launch(script, prefs, {"--width", "540", "--height", "960"}), 0) << run.output();
    const json& d = run.dump("play");
    ASSERT_EQ(d["game"]["state"], "GAMING");
    EXPECT_EQ(d["game"]["IsNewComer"], prefs.empty());
    for (const json& a : d["mission"]["actors"])
      if (a["name"] == "Pickpocket") boxes.push_back(a["screenRect"]);
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].is_array()) << "in view from the start pose";
  EXPECT_EQ(boxes[0], boxes[1]);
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
