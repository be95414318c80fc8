// Whole-game runs in the gun workshop: purchases, drags with scripted touches,
// earnings, offline earnings across runs with a pinned clock, and the save
// written on leaving and on pausing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "game/workshop/game_data.h"
#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }
json Finger(double t, const char* phase, double x, double y) {
  return json{{"at", t}, {"touch", phase}, {"x", x}, {"y", y}};
}

std::string SaveBytes(const game::GameData& d) {
  auto v = game::EncodeGameData(d);
  return std::string(v.begin(), v.end());
}

game::GameData Grid(std::initializer_list<int> slots) {
  game::GameData d;
  int k = 0;
  for (int v : slots) {
    d.WeaponData[static_cast<size_t>(k / 4)][static_cast<size_t>(k % 4)] = v;
    ++k;
  }
  return d;
}

std::vector<int> Slots(const json& dump) {
  std::vector<int> v;
  for (auto& row : dump["workshop"]["grid"])
    for (auto& c : row) v.push_back(c.get<int>());
  return v;
}

struct Point {
  double x, y;
};
Point Centre(const json& rect) {
  return {rect[0].get<double>() + rect[2].get<double>() / 2, rect[1].get<double>() + rect[3].get<double>() / 2};
}
Point SlotCentre(const json& dump, int k) { return Centre(dump["ui"]["slots"][static_cast<size_t>(k)]["rect"]); }
Point GunCentre(const json& dump, int k) {
  for (auto& g : dump["ui"]["guns"])
    if (g["slot"] == k) return Centre(g["rect"]);
  ADD_FAILURE() << "no gun in slot " << k;
  return {0, 0};
}

// A finger pressed at `from`, moved in steps, lifted at `to`, from time t on.
void DragScript(std::vector<json>& s, double t, Point from, Point to) {
  s.push_back(Finger(t, "down", from.x, from.y));
  for (int i = 1; i <= 8; ++i) {
    const double f = i / 8.0;
    s.push_back(Finger(t + 0.02 * i, "move", from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
  }
  s.push_back(Finger(t + 0.2, "up", to.x, to.y));
}

// The workshop opened at 0.3 s (the start-up places the saved guns at 0.1 s).
std::vector<json> Opened() { return {At(0.3, "press", "OnClickShop"), At(0.4, "dump", "open")}; }

// Where the slots and guns of `saved` are on the screen: a run of its own, so the
// run that drags is still the folder's first entry (no offline frame over the grid).
json Layout(const game::GameData& saved) {
  GameRun run;
  run.WriteFile("GameData.data", SaveBytes(saved));
  EXPECT_EQ(run.Launch(Opened()), 0) << run.output();
  return run.dump("open");
}

TEST(WorkshopFlow, PurchasesNeedMoreCoinsThanThePriceAndFillTheOpenSlots) {
  {
    GameRun run;
    auto s = Opened();
    s.push_back(At(0.5, "press", "OnClickBuyGun"));
    s.push_back(At(0.55, "dump", "poor"));
    s.push_back(At(1.2, "quit", true));
    ASSERT_EQ(run.Launch(s, {{"MyMoney", 101}}), 0) << run.output();
    const json& w = run.dump("poor")["workshop"];
    EXPECT_EQ(w["Coin"], 101);
    EXPECT_EQ(w["tips"]["noMoney"], true);
    EXPECT_EQ(Slots(run.dump("poor"))[0], 0);
    EXPECT_EQ(run.dump("poor")["audio"]["Shop"]["clip"], "ERROR");
  }
  GameRun run;
  auto s = Opened();
  s.push_back(At(0.5, "press", "OnClickBuyGun"));
  s.push_back(At(0.55, "dump", "bought"));
  ASSERT_EQ(run.Launch(s, {{"MyMoney", 102}}), 0) << run.output();
  const json& w = run.dump("bought")["workshop"];
  EXPECT_EQ(w["Coin"], 1);
  EXPECT_EQ(w["priceText"], "104");
  EXPECT_EQ(w["coinText"], "1");
  EXPECT_EQ(Slots(run.dump("bought"))[0], 1);
  EXPECT_EQ(w["marker"], 0);

  // Eight fill slots 0..7; the ninth finds the grid full and takes nothing.
  GameRun full;
  s = Opened();
  for (int i = 0; i < 9; ++i) s.push_back(At(0.5 + 0.05 * i, "press", "OnClickBuyGun"));
  s.push_back(At(0.5 + 0.05 * 8 - 0.02, "dump", "eight"));
  s.push_back(At(0.5 + 0.05 * 8 + 0.02, "dump", "ninth"));
  ASSERT_EQ(full.Launch(s, {{"MyMoney", 5000}}), 0) << full.output();
  EXPECT_EQ(Slots(full.dump("eight")), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(full.dump("ninth")["workshop"]["Coin"], full.dump("eight")["workshop"]["Coin"]);
  EXPECT_EQ(full.dump("ninth")["workshop"]["tips"]["gridFull"], true);
  EXPECT_EQ(full.dump("ninth")["workshop"]["priceText"], "181");
}

TEST(WorkshopFlow, DragsMergeSwapMoveAndRefuseBadDrops) {
  // Slots: 0 = 2, 1 = 2, 2 = 5, 4 = 1; the save's best ever is 1.
  const game::GameData saved = Grid({2, 2, 5, 0, 1});
  const json layout = Layout(saved);
  ASSERT_EQ(layout["ui"]["slots"].size(), 16u);
  GameRun run;
  run.WriteFile("GameData.data", SaveBytes(saved));

  struct Step {
    const char* label;
    Point from, to;
    std::vector<int> grid;  // the first 8 slots after the drop
  };
  // A gun sits at its slot's centre.
  const Point lock = SlotCentre(layout, 12), at7 = SlotCentre(layout, 7);
  const Point outside{GunCentre(layout, 4).x, layout["ui"]["bin"][1].get<double>() - 40};  // below the grid and bin
  const std::vector<Step> steps = {
      {"merge", GunCentre(layout, 1), SlotCentre(layout, 0), {3, 0, 5, 0, 1, 0, 0, 0}},
      {"swap", GunCentre(layout, 2), SlotCentre(layout, 0), {5, 0, 3, 0, 1, 0, 0, 0}},
      {"move", GunCentre(layout, 4), SlotCentre(layout, 7), {5, 0, 3, 0, 0, 0, 0, 1}},
      {"lock", at7, lock, {5, 0, 3, 0, 0, 0, 0, 1}},
      {"outside", at7, outside, {5, 0, 3, 0, 0, 0, 0, 1}},
      {"own", at7, at7, {5, 0, 3, 0, 0, 0, 0, 1}},
  };
  std::vector<json> s = Opened();
  double t = 0.6;
  for (const Step& st : steps) {
    DragScript(s, t, st.from, st.to);
    s.push_back(At(t + 0.25, "dump", st.label));
    t += 0.5;
  }
  ASSERT_EQ(run.Launch(s), 0) << run.output();
  for (const Step& st : steps) {
    std::vector<int> got = Slots(run.dump(st.label));
    got.resize(8);
    EXPECT_EQ(got, st.grid) << st.label;
  }
  // The merge made the grid's first level-3 gun: sound, show, the stored best raised.
  const json& merged = run.dump("merge");
  EXPECT_EQ(merged["audio"]["Shop"]["clip"], "MERGE");
  EXPECT_EQ(merged["workshop"]["frames"]["newGun"], false);  // 3 is below the grid's 5
  EXPECT_EQ(merged["workshop"]["maxLevelGun"], 1);
  // Every refused drop puts the gun back in its slot, drawn where it was.
  const json& back = run.dump("own");
  EXPECT_NEAR(GunCentre(back, 7).x, at7.x, 0.01);
  EXPECT_NEAR(GunCentre(back, 7).y, at7.y, 0.01);
}

TEST(WorkshopFlow, AMergeIntoANewBestGunPlaysTheShow) {
  const json layout = Layout(Grid({2, 2}));
  GameRun run;
  run.WriteFile("GameData.data", SaveBytes(Grid({2, 2})));
  std::vector<json> s = Opened();
  DragScript(s, 0.6, GunCentre(layout, 1), SlotCentre(layout, 0));
  s.push_back(At(0.85, "dump", "merged"));
  s.push_back(At(1.5, "dump", "shown"));
  s.push_back(At(3.0, "dump", "closed"));
  ASSERT_EQ(run.Launch(s), 0) << run.output();
  const json& m = run.dump("merged")["workshop"];
  EXPECT_EQ(Slots(run.dump("merged"))[0], 3);
  EXPECT_EQ(run.dump("merged")["audio"]["Shop"]["clip"], "NEWGUN");
  EXPECT_EQ(m["frames"]["newGun"], true);
  EXPECT_EQ(m["maxLevelGun"], 3);
  EXPECT_EQ(m["showcase"]["sprite"], "GunShow03");
  EXPECT_TRUE(run.Logged("出现新的枪了"));
  EXPECT_EQ(run.dump("shown")["workshop"]["frames"]["newGun"], true);
  EXPECT_EQ(run.dump("closed")["workshop"]["frames"]["newGun"], false);
  EXPECT_EQ(run.dump("closed")["workshop"]["showcase"]["shown"], true);
}

TEST(WorkshopFlow, TheBinTakesAGunForNothingButNotOneDraggedByItsMarker) {
  const json layout = Layout(Grid({4, 1}));
  ASSERT_EQ(layout["workshop"]["marker"], 0);
  GameRun run;
  run.WriteFile("GameData.data", SaveBytes(Grid({4, 1})));
  const Point bin = Centre(layout["ui"]["bin"]);
  Point marker{0, 0};
  for (auto& g : layout["ui"]["guns"])
    if (g["slot"] == 0) marker = Centre(g["marker"]);
  std::vector<json> s = Opened();
  DragScript(s, 0.6, GunCentre(layout, 1), bin);
  s.push_back(At(0.85, "dump", "sold"));
  DragScript(s, 1.0, marker, bin);
  s.push_back(At(1.25, "dump", "kept"));
  // A tap on the bin sells nothing but says how it is used, for a moment.
  s.push_back(Finger(1.4, "down", bin.x, bin.y));
  s.push_back(Finger(1.45, "up", bin.x, bin.y));
  s.push_back(At(1.6, "dump", "tapped"));
  s.push_back(At(3.2, "dump", "later"));
  ASSERT_EQ(run.Launch(s, {{"MyMoney", 500}}), 0) << run.output();
  auto hinted = [&](const char* label) {
    for (const json& g : run.dump(label)["ui"]["graphics"])
      if (g["path"] == "ShopStage/ShopCanvas/ShopPanel/Tip_Sell/Text") return true;
    return false;
  };
  EXPECT_FALSE(hinted("kept"));
  EXPECT_TRUE(hinted("tapped"));
  EXPECT_EQ(Slots(run.dump("tapped")), Slots(run.dump("kept")));
  EXPECT_FALSE(hinted("later"));
  const json& sold = run.dump("sold");
  EXPECT_EQ(Slots(sold)[1], 0);
  EXPECT_EQ(sold["audio"]["Shop"]["clip"], "TRASH");
  // The sale pays nothing (and no earnings tick fell in between).
  EXPECT_EQ(sold["workshop"]["Coin"], run.dump("open")["workshop"]["Coin"]);
  const json& kept = run.dump("kept");
  EXPECT_EQ(Slots(kept)[0], 4);
  EXPECT_EQ(kept["workshop"]["DragMaxGun"], true);
  EXPECT_EQ(kept["audio"]["Shop"]["clip"], "TRASH");
}

TEST(WorkshopFlow, GunsOfLevelsThreeThreeAndOneEarnSevenASecond) {
  GameRun run;
  run.WriteFile("GameData.data", SaveBytes(Grid({3, 0, 3, 0, 0, 1})));
  std::vector<json> s = Opened();
  s.push_back(At(1.35, "dump", "one"));
  s.push_back(At(3.35, "dump", "three"));
  ASSERT_EQ(run.Launch(s), 0) << run.output();
  EXPECT_EQ(run.dump("one")["workshop"]["rateText"], "7/s");
  EXPECT_EQ(run.dump("three")["workshop"]["Coin"].get<double>() - run.dump("one")["workshop"]["Coin"].get<double>(),
            14);
}

// The clock reading of a local time (seconds since the start of its month).
int Reading(int day, int h, int m, int s) { return day * 86400 + h * 3600 + m * 60 + s; }

TEST(WorkshopFlow, OfflineEarningsPayTheTimeSinceTheLastEntryWithinAMinuteAndThreeHours) {
  // The first entry ever shows nothing and stores the clock reading.
  GameRun first;
  ASSERT_EQ(first.Launch(Opened(), {}, {"--clock", "2027-01-10T10:00:00"}), 0) << first.output();
  EXPECT_EQ(first.dump("open")["workshop"]["frames"]["offline"], false);
  EXPECT_EQ(first.dump("open")["settings"]["LastInShopTime"], Reading(10, 10, 0, 0));

  // The same folder 30 s later: a minute is paid.
  first.WriteFile("GameData.data", SaveBytes(Grid({1, 1, 3})));
  ASSERT_EQ(first.Launch(Opened(), {}, {"--clock", "2027-01-10T10:00:30"}), 0) << first.output();
  const json& again = first.dump("open")["workshop"]["offline"];
  EXPECT_EQ(again["shown"], true);
  EXPECT_EQ(again["seconds"], 60);
  EXPECT_EQ(again["time"], "0H1M");
  EXPECT_EQ(again["totalCash"], 300);

  struct Case {
    const char* name;
    int last;
    const char* now;
    int seconds;
    const char* label;
  };
  const std::vector<Case> cases = {
      {"2 h 5 min 40 s", Reading(10, 8, 0, 0), "2027-01-10T10:05:40", 7540, "2H5M"},
      {"a day later", Reading(9, 10, 0, 0), "2027-01-10T10:00:00", 10800, "3H0M"},
      {"across the month's end", Reading(31, 23, 0, 0), "2027-02-01T01:00:00", 10800, "3H0M"},
  };
  for (const Case& c : cases) {
    GameRun run;
    run.WriteFile("GameData.data", SaveBytes(Grid({1, 1, 3})));
    std::vector<json> s = Opened();
    s.push_back(At(0.5, "click", "ShopStage/ShopCanvas/ShopPanel/OfflineFrame/Close"));
    s.push_back(At(0.6, "dump", "collected"));
    ASSERT_EQ(run.Launch(s, {{"LastInShopTime", c.last}, {"MyMoney", 10}}, {"--clock", c.now}), 0) << run.output();
    const json& o = run.dump("open")["workshop"]["offline"];
    EXPECT_EQ(o["seconds"], c.seconds) << c.name;
    EXPECT_EQ(o["time"], c.label) << c.name;
    EXPECT_EQ(o["totalCash"], c.seconds * 5) << c.name;
    const json& after = run.dump("collected")["workshop"];
    EXPECT_EQ(after["frames"]["offline"], false) << c.name;
    EXPECT_EQ(after["Coin"], 10 + c.seconds * 5) << c.name;
  }

  // An empty grid is offered nothing.
  GameRun empty;
  ASSERT_EQ(empty.Launch(Opened(), {{"LastInShopTime", Reading(10, 9, 0, 0)}}, {"--clock", "2027-01-10T10:00:00"}), 0);
  EXPECT_EQ(empty.dump("open")["workshop"]["offline"]["totalCash"], 0);
  EXPECT_EQ(empty.dump("open")["workshop"]["offline"]["money"], "0");
}

// The rewarded offers: a house advertisement counts down 5 s, pays, then waits for its close control.
TEST(WorkshopFlow, RewardedOffersTripleTheOfflineCashOpenASlotAndGiveAGun) {
  GameRun run;
  run.WriteFile("GameData.data", SaveBytes(Grid({1, 1, 3, 4, 5, 6, 7, 8})));
  std::vector<json> s = Opened();
  s.push_back(At(1.0, "click", "ShopStage/ShopCanvas/ShopPanel/OfflineFrame/adv"));
  s.push_back(At(6.5, "dump", "paid"));
  s.push_back(At(6.6, "click", "HouseAd/Close"));
  // The first lock overlay (slot 8) asks for the next advertisement.
  s.push_back(At(7.5, "click", "ShopStage/ShopCanvas/ShopPanel/Workshop/MapBG/LockMap/UnLock3"));
  s.push_back(At(13.0, "click", "HouseAd/Close"));
  s.push_back(At(13.2, "dump", "unlocked"));
  // A fresh advertisement loads in half a second.
  s.push_back(At(14.0, "press", "OnClickGift"));
  s.push_back(At(14.3, "press", "WatchAdsForGift"));
  s.push_back(At(20.0, "click", "HouseAd/Close"));
  s.push_back(At(20.2, "dump", "gift"));
  const int rc =
      run.Launch(s, {{"LastInShopTime", Reading(10, 9, 0, 0)}, {"MyMoney", 10}}, {"--clock", "2027-01-10T10:00:00"});
  ASSERT_EQ(rc, 0) << run.output();
  const json& open = run.dump("open")["workshop"];
  ASSERT_EQ(open["offline"]["totalCash"], 3600 * 35);
  const json& paid = run.dump("paid")["workshop"];
  EXPECT_EQ(paid["frames"]["offline"], false);
  EXPECT_EQ(paid["offline"]["money"], "378K");  // ShortCash of 3 x 126000
  EXPECT_NEAR(paid["Coin"].get<double>(), 10 + 3 * 3600 * 35, 1e-3 * 3 * 3600 * 35);
  // Whichever overlay is tapped, the next slot in order opens.
  const json& unlocked = run.dump("unlocked")["workshop"];
  EXPECT_EQ(unlocked["UnLockCount"], 1);
  EXPECT_EQ(unlocked["unlockNum"], 1);
  EXPECT_EQ(unlocked["LockNum"], 7);
  // The gift gun goes into the freed slot 8, for no coins.
  const json& gift = run.dump("gift");
  EXPECT_NE(Slots(gift)[8], 0);
  EXPECT_EQ(gift["workshop"]["frames"]["gift"], false);
  EXPECT_EQ(gift["workshop"]["ClickCount"], 1);
}

TEST(WorkshopFlow, TheClockFlagTakesOnlyARealLocalTime) {
  for (const char* bad : {"2027-02-30T10:00:00", "2027-01-10T24:00:00", "2027-01-10 10:00:00", "10:00", "2027-1-1T1:0:0"}) {
    GameRun run;
    EXPECT_EQ(run.Launch({}, {}, {"--clock", bad}), 2) << bad;
    EXPECT_NE(run.output().find("--clock"), std::string::npos) << bad;
  }
}

// The save as the save tool shows it.
json SavedByTool(const GameRun& run) {
  const std::string cmd = std::string(SF_BINARY_DIR "/sniperforge-save show ") + run.path("GameData.data");
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[512];
  while (p && fgets(buf, sizeof buf, p.get())) out += buf;
  return json::parse(out, nullptr, false);
}

TEST(WorkshopFlow, LeavingTheWorkshopAndPausingTheAppBothWriteTheSave) {
  GameRun run;
  std::vector<json> s = Opened();
  s.push_back(At(0.5, "press", "OnClickBuyGun"));
  s.push_back(At(0.6, "press", "OnClickShopToMain"));
  s.push_back(At(0.8, "dump", "left"));
  ASSERT_EQ(run.Launch(s, {{"MyMoney", 300}}), 0) << run.output();
  json saved = SavedByTool(run);
  EXPECT_EQ(saved["WeaponData"][0][0], 1) << saved;
  EXPECT_EQ(saved["clickCount"], 2);
  EXPECT_EQ(run.dump("left")["settings"]["MyMoney"], 199);

  // A pause while the workshop is open writes the grid and the money too.
  GameRun paused;
  s = Opened();
  s.push_back(At(0.5, "press", "OnClickBuyGun"));
  s.push_back(At(0.55, "press", "OnClickBuyGun"));
  s.push_back(At(0.7, "pause", true));
  s.push_back(At(0.75, "dump", "paused"));
  s.push_back(At(0.8, "quit", true));
  ASSERT_EQ(paused.Launch(s, {{"MyMoney", 300}}), 0) << paused.output();
  saved = SavedByTool(paused);
  EXPECT_EQ(saved["WeaponData"][0], json::array({1, 1, 0, 0})) << saved;
  // The first gun earned for one tick before the pause.
  EXPECT_EQ(paused.dump("paused")["settings"]["MyMoney"], 300 - 101 - 104);
  EXPECT_EQ(saved["clickCount"], 3);
}

}  // namespace
}  // namespace flows
