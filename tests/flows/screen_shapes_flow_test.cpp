// Every screen shape, from a 3:4 tablet to a 9:20 phone, a notched 9:20 phone and a
// landscape window: each menu a player reaches keeps every button, picture and label
// it shows on the screen and clear of the notch and the home bar, and in landscape
// the portrait layout stands pillar-boxed in a centred 3:4 column.
#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "tests/flows/launcher_run.h"

namespace flows {
namespace {

using nlohmann::json;

json At(double t, const char* action, json value) { return json{{"at", t}, {action, value}}; }

struct Shape {
  int width, height;
  int top = 0, right = 0, bottom = 0, left = 0;  // safe insets, pixels
  std::string Name() const {
    std::string n = std::to_string(width) + " x " + std::to_string(height);
    if (top || right || bottom || left)
      n += " inset " + std::to_string(top) + "," + std::to_string(right) + "," + std::to_string(bottom) + "," +
           std::to_string(left);
    return n;
  }
};

// One menu as a player reaches it: the script (or bot) and the snapshot to judge.
struct Visit {
  const char* menu;  // the menu that must be showing
  std::vector<json> script;
  std::vector<std::string> args;
  const char* label;  // nullptr: the last snapshot showing the menu
  // The aiming overlay: the scope's frame and the cancel band span the whole
  // screen over the 3D view and it has no buttons; its labels keep to the column.
  bool overlay = false;
};

const std::vector<Visit>& Visits() {
  static const std::vector<Visit> visits = {
      {"MainMenu", {At(0.3, "dump", "menu"), At(0.4, "quit", true)}, {}, "menu"},
      {"BeforeGameMenu", {At(0.3, "press", "OnClickStart"), At(1.5, "dump", "brief"), At(1.6, "quit", true)}, {}, "brief"},
      {"GamingMenu",
       {At(0.3, "press", "OnClickStart"), At(1.5, "press", "OnClickGaming"), At(3.0, "dump", "playing"),
        At(3.1, "quit", true)},
       {},
       "playing"},
      {"LevelsMenu", {At(0.3, "press", "OnClickLevels"), At(1.0, "dump", "levels"), At(1.1, "quit", true)}, {}, "levels"},
      {"TigerMenu", {At(0.3, "press", "OnClickTiger"), At(1.0, "dump", "tiger"), At(1.1, "quit", true)}, {}, "tiger"},
      {"ShopMenu", {At(0.3, "press", "OnClickShop"), At(1.2, "dump", "workshop"), At(1.3, "quit", true)}, {}, "workshop"},
  };
  return visits;
}

// The result cards show their main controls 3 s after the card: the win card is
// judged on the bot's way to mission 2 (it waits for the next control), the lose
// card after three rounds spent on the sky by hand. The aiming screen (the cancel
// band's label) while a finger holds the scope up.
std::vector<Visit> FingerVisits(const Shape& s) {
  std::vector<json> win;
  for (int i = 40; i <= 110; ++i) win.push_back(At(i / 10.0, "dump", std::to_string(i)));
  const double x = s.width / 2.0, y = s.height * 0.8;
  auto finger = [&](double at, const char* phase) { return json{{"at", at}, {"touch", phase}, {"x", x}, {"y", y}}; };
  std::vector<json> lose = {At(0.3, "press", "OnClickStart"), At(1.0, "press", "OnClickGaming")};
  for (double at : {2.5, 6.0, 9.5}) {
    lose.push_back(finger(at, "down"));
    lose.push_back(finger(at + 0.7, "up"));
  }
  lose.push_back(At(16.5, "dump", "card"));
  lose.push_back(At(16.6, "quit", true));
  const std::vector<json> aim = {At(0.3, "press", "OnClickStart"), At(1.2, "press", "OnClickGaming"),
                                 finger(2.5, "down"), At(3.6, "dump", "aim"), At(3.7, "quit", true)};
  return {{"WinMenu", win, {"--autoplay", "--missions", "1-2"}, nullptr},
          {"LoseMenu", lose, {}, "card"},
          {"AimingMenu", aim, {}, "aim", true}};
}

TEST(ScreenShapesFlow, EverythingShownLiesInTheSafeAreaAndLandscapeIsPillarBoxed) {
  // Notched phones: a camera notch on top, a home bar below; 9:20 and 9:16.
  const Shape shapes[] = {{540, 960}, {768, 1024}, {1080, 2400}, {960, 540}, {1080, 2400, 130, 0, 60, 0},
                          {540, 960, 60, 0, 30, 0}};
  for (const Shape& shape : shapes) {
    // The part the insets leave clear, and the column the portrait layout keeps to
    // there: all of it, or a centred 3:4 band.
    const double w = shape.width - shape.left - shape.right, h = shape.height - shape.top - shape.bottom;
    const double bottom = shape.bottom, top = shape.height - shape.top;
    const double column = std::min(w, 0.75 * h), left = shape.left + (w - column) / 2;
    std::vector<Visit> visits = Visits();
    for (Visit& v : FingerVisits(shape)) visits.push_back(v);
    for (const Visit& v : visits) {
      SCOPED_TRACE(shape.Name() + ", " + v.menu);
      GameRun run;
      std::vector<std::string> args = {"--width", std::to_string(shape.width), "--height", std::to_string(shape.height)};
      if (shape.top || shape.right || shape.bottom || shape.left)
        args.insert(args.end(), {"--safe-insets", std::to_string(shape.top) + "," + std::to_string(shape.right) + "," +
                                                      std::to_string(shape.bottom) + "," + std::to_string(shape.left)});
      args.insert(args.end(), v.args.begin(), v.args.end());
      ASSERT_EQ(run.Launch(v.script, {}, args), 0) << run.output();
      const json* last = nullptr;
      for (const json& d : run.dumps()) {
        const json& m = d["menus"]["visible"];
        const std::string label = d["label"];
        const bool ours = !label.empty() && std::isdigit(static_cast<unsigned char>(label[0]));  // the script's
        if (ours && std::find(m.begin(), m.end(), v.menu) != m.end()) last = &d;
      }
      ASSERT_TRUE(v.label || last) << "never showed " << v.menu;
      const json& d = v.label ? run.dump(v.label) : *last;
      const json& menus = d["menus"]["visible"];
      ASSERT_NE(std::find(menus.begin(), menus.end(), v.menu), menus.end()) << menus;
      int shown = 0;
      for (const json& b : d["ui"]["buttons"]) {
        if (!b["visible"].get<bool>()) continue;
        ++shown;
        SCOPED_TRACE(b["path"].get<std::string>());
        const double x = b["rect"][0], y = b["rect"][1], bw = b["rect"][2], bh = b["rect"][3];
        EXPECT_GE(x, left - 0.5);
        EXPECT_GE(y, bottom - 0.5);
        EXPECT_LE(x + bw, left + column + 0.5);
        EXPECT_LE(y + bh, top + 0.5);
        // Big enough to hit with a thumb: at least 5 % of the column's width.
        EXPECT_GE(std::min(bw, bh), 0.05 * column);
      }
      EXPECT_EQ(shown > 0, !v.overlay);
      // Pictures (the "TAP START" hint is one) and labels too; only backdrops, which
      // dim the whole screen, and the aiming overlay reach under the notch and the
      // bars. A label's glyphs, which may run past its box, stay clear even there.
      int seen = 0;
      for (const json& g : d["ui"]["graphics"]) {
        const bool backdrop = g["backdrop"].get<bool>() || v.overlay, label = g.contains("ink");
        if (backdrop && !label) continue;
        ++seen;
        SCOPED_TRACE(g["kind"].get<std::string>() + " " + g["path"].get<std::string>());
        for (const char* box : {"rect", "ink"}) {
          if (!g.contains(box) || (backdrop && std::string(box) == "rect")) continue;
          SCOPED_TRACE(box);
          const json& r = g[box];
          const double x = r[0], y = r[1], gw = r[2], gh = r[3];
          EXPECT_GE(x, left - 0.5);
          EXPECT_GE(y, bottom - 0.5);
          EXPECT_LE(x + gw, left + column + 0.5);
          EXPECT_LE(y + gh, top + 0.5);
        }
      }
      EXPECT_GT(seen, shown);
      if (std::string(v.menu) == "WinMenu" || std::string(v.menu) == "LoseMenu") {
        bool again = false;
        for (const json& b : d["ui"]["buttons"])
          again = again || (b["visible"] == true && b["path"].get<std::string>().ends_with("/again"));
        EXPECT_TRUE(again) << "judged before the card's controls came up";
      }
    }
  }
}

}  // namespace
}  // namespace flows
