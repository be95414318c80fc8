// The on-screen console, the overlays and the range's reload tool, in a headless game.
#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/debug_draw.h"
#include "game/core/game_manager_sig.h"
#include "game/devtools/debug_overlays.h"
#include "game/devtools/load_scene.h"
#include "game/devtools/screen_console.h"
#include "game/sniper/camera_level_setup.h"
#include "support/game_harness.h"

namespace game {
namespace {

// Runs each tool in a full headless game. Console() puts a fresh console on its own object, so a
// test that never calls it has none from this fixture.
class DevtoolsTest : public ::testing::Test {
 protected:
  ScreenConsole* Console() { return h.world().CreateObject("Console")->AddComponent<ScreenConsole>(); }
  // Debug lines carry an expiry time and can outlive the frame that drew them, so the list is
  // filtered by frame number to leave only what this frame added.
  std::vector<engine::DebugLine> LinesThisFrame() {
    std::vector<engine::DebugLine> out;
    for (auto& l : engine::DebugDraw::Get()->lines())
      if (l.frame == engine::Time().frameCount) out.push_back(l);
    return out;
  }
  sftest::GameHarness h;
};

TEST_F(DevtoolsTest, ConsoleCollapseHidesOnlyRepeatedNeighbours) {
  ScreenConsole* c = Console();
  c->OnDisable();  // only the messages below
  struct Case {
    std::vector<const char*> messages;
    bool collapse;
    size_t shown;
  };
  // Only equal neighbours merge. A, B, A stays at three because the two A's do not touch, and A,
  // A, B, B, A gives three runs.
  const Case cases[] = {
      {{"A", "A", "A"}, true, 1}, {{"A", "A", "A"}, false, 3}, {{"A", "B", "A"}, true, 3}, {{"A", "A", "B", "B", "A"}, true, 3},
      {{}, true, 0},
  };
  for (const Case& k : cases) {
    c->logs.clear();
    c->collapse = k.collapse;
    for (const char* m : k.messages) c->HandleLog(m, "", LogType::Log);
    EXPECT_EQ(c->ShownEntries().size(), k.shown) << k.messages.size() << " messages, collapse " << k.collapse;
  }
}

TEST_F(DevtoolsTest, ConsoleCapturesTheLogWhileEnabledAndTrimsToMaxLogs) {
  ScreenConsole* c = Console();
  engine::LogWarning("watch out");
  engine::LogError("broken");
  ASSERT_GE(c->logs.size(), 2u);
  // Indexed from the end, because the console may have captured other lines before these two.
  EXPECT_EQ(c->logs[c->logs.size() - 2].message, "watch out");
  EXPECT_EQ(c->logs[c->logs.size() - 2].type, LogType::Warning);
  EXPECT_EQ(c->logs.back().type, LogType::Error);
  EXPECT_EQ(ScreenConsole::ColorOf(LogType::Error), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(ScreenConsole::ColorOf(LogType::Exception), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(ScreenConsole::ColorOf(LogType::Log), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(ScreenConsole::ColorOf(LogType::Assert), engine::Color(1, 1, 1, 1));
  EXPECT_GT(ScreenConsole::ColorOf(LogType::Warning).g, 0.9f);
  EXPECT_LT(ScreenConsole::ColorOf(LogType::Warning).b, 0.1f);

  // Deactivating the object disables the console, which must stop it listening to the log.
  c->gameObject()->SetActive(false);
  const size_t kept = c->logs.size();
  engine::LogInfo("unseen");
  EXPECT_EQ(c->logs.size(), kept);

  // Unbounded unless asked; then the 1001st message drops the oldest.
  c->logs.clear();
  // The messages are numbered 0 to 1000, so the text of an entry shows which ones were dropped.
  for (int i = 0; i < 1001; ++i) c->HandleLog(std::to_string(i), "", LogType::Log);
  EXPECT_EQ(c->logs.size(), 1001u);
  c->logs.clear();
  c->restrictLogCount = true;
  for (int i = 0; i < 1001; ++i) c->HandleLog(std::to_string(i), "", LogType::Log);
  ASSERT_EQ(c->logs.size(), 1000u);
  EXPECT_EQ(c->logs.front().message, "1");
  // With message 0 gone, every entry has moved down by one: index 500 holds 501. This checks the
  // middle of the list as well as its ends.
  EXPECT_EQ(c->logs[500].message, "501");
  EXPECT_EQ(c->logs.back().message, "1000");
  // A lower cap takes effect at the next line.
  c->maxLogs = 10;
  // The list held 1 to 1000. With x added and a cap of 10, the nine messages 992 to 1000 and x
  // remain, so one new line can remove many old ones.
  c->HandleLog("x", "", LogType::Warning);
  ASSERT_EQ(c->logs.size(), 10u);
  EXPECT_EQ(c->logs.front().message, "992");
  EXPECT_EQ(c->logs.back().message, "x");
  EXPECT_EQ(c->logs.back().type, LogType::Warning);
}

TEST_F(DevtoolsTest, LinesLoggedOnAnotherThreadJoinTheListAtTheNextFrame) {
  ScreenConsole* c = Console();
  // A frame passes first so that lines still waiting are taken in and do not disturb the count.
  h.Step();
  const size_t before = c->logs.size();
  std::thread worker([] {
    for (int i = 0; i < 200; ++i) engine::LogInfo("from the writer");
  });
  // Joining before the check means that all 200 lines have been logged by then, so an unchanged
  // count shows that they are held back and not that they are late.
  worker.join();
  EXPECT_EQ(c->logs.size(), before) << "not touched off the main thread";
  h.Step();
  EXPECT_EQ(c->logs.size(), before + 200);
  EXPECT_EQ(c->logs.back().message, "from the writer");
}

TEST_F(DevtoolsTest, BackQuoteTogglesAndAShakeOnlyOpens) {
  ScreenConsole* c = Console();
  h.Step();
  EXPECT_FALSE(c->visible);
  h.TapKey(engine::KeyCode::BackQuote);
  h.Step();
  EXPECT_TRUE(c->visible);
  h.input().SetAcceleration({0, 0, -2});  // squared length 4 > 3
  h.Step();
  EXPECT_TRUE(c->visible) << "a shake never closes";
  // Back at rest with a squared length of 1, so that the shake cannot open the console again in
  // the frame where the key closes it.
  h.input().SetAcceleration({0, 0, -1});
  h.TapKey(engine::KeyCode::BackQuote);
  h.Step();
  EXPECT_FALSE(c->visible);
  h.input().SetAcceleration({1, 1, -1});  // exactly 3: not a shake
  h.Step();
  EXPECT_FALSE(c->visible);
  h.input().SetAcceleration({0, 0, -1});
  // The desktop stand-in: F9 shakes for one frame.
  h.TapKey(engine::KeyCode::F9);
  h.Step();
  EXPECT_TRUE(c->visible);
  h.Step();
  // The F9 shake must not linger: one frame later the acceleration is back to length 1.
  EXPECT_FLOAT_EQ(glm::dot(h.input().acceleration(), h.input().acceleration()), 1.0f);
  c->shakeToOpen = false;
  c->visible = false;
  h.TapKey(engine::KeyCode::F9);
  h.Step();
  EXPECT_FALSE(c->visible);
}

// A HorLimit of 10 puts the outline's ends at z -10 and 10 around an object left at the origin.
// The order of the lines matters too, as they are compared by index.
TEST_F(DevtoolsTest, TheCameraOutlineIsFourLinesAtTheGivenPoints) {
  auto* dev = DevToolsSystem::Get();
  ASSERT_NE(dev, nullptr);
  dev->SetForced(true);
  engine::Object* start = h.world().CreateObject("CameraStartTransform");
  start->AddComponent<CameraLevelSetup>()->HorLimit = 10;
  h.Step();
  const auto lines = LinesThisFrame();
  ASSERT_EQ(lines.size(), 4u);
  const engine::Color yellow{1, 0.92f, 0.016f, 1}, blue{0, 0, 1, 1};
  struct Want {
    engine::Vec3 from, to;
    engine::Color color;
  };
  const Want want[] = {{{0, 5, -10}, {0, 5, 10}, yellow},
                       {{0, -5, -10}, {0, -5, 10}, blue},
                       {{0, 5, -10}, {0, -5, -10}, blue},
                       {{0, 5, 10}, {0, -5, 10}, blue}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].from, want[i].from) << i;
    EXPECT_EQ(lines[i].to, want[i].to) << i;
    EXPECT_EQ(lines[i].color, want[i].color) << i;
    // Each line lasts kOverlaySeconds from the current time, so the overlay has to be drawn again
    // to stay visible.
    EXPECT_NEAR(lines[i].expires - engine::Time().time, kOverlaySeconds, 1e-6) << i;
  }
  // Off again: nothing is drawn.
  dev->SetForced(false);
  h.Step();
  EXPECT_TRUE(LinesThisFrame().empty());
}

TEST_F(DevtoolsTest, ActionListsDrawThroughTheirChildrenAndTheCompassTurns) {
  engine::Object* route = h.world().CreateObject("Route");
  auto* v = route->AddComponent<VisualizeActionList>();
  h.Step();
  EXPECT_TRUE(LinesThisFrame().empty());  // no children
  const engine::Vec3 p[] = {{1, 0, 0}, {2, 0, 3}, {5, 1, 3}};
  // Three child positions give two segments, each starting where the one before it ended.
  for (auto& q : p) h.world().CreateObject("P", route)->transform().SetPosition(q);
  h.Step();
  auto lines = LinesThisFrame();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, p[0]);
  EXPECT_EQ(lines[0].to, p[1]);
  EXPECT_EQ(lines[1].from, p[1]);
  EXPECT_EQ(lines[1].to, p[2]);
  EXPECT_EQ(lines[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(v->lists.size(), 3u);

  auto* compass = h.world().CreateObject("Compass")->AddComponent<TestCameraPosition>();
  struct Case {
    Direction d;
    float yaw;
  };
  for (const Case& k : {Case{Direction::WEST, 180}, Case{Direction::NORTH, -90}, Case{Direction::SOUTH, 90},
                        Case{Direction::EAST, 0}}) {
    compass->direction = k.d;
    h.Step();
    const engine::Quat want = engine::QuatFromEuler({35.8f, k.yaw, 0});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(compass->transform().rotation(), want)), 1.0f, 1e-5) << engine::EnumName(k.d);
  }
  const engine::Quat before = compass->transform().rotation();
  // A value that matches none of the four directions must leave the rotation exactly as it was.
  compass->direction = static_cast<Direction>(7);
  h.Step();
  EXPECT_EQ(compass->transform().rotation(), before);
}

TEST_F(DevtoolsTest, RouteOverlaysAreLaidOnAMissionsRoutesWhenForced) {
  // Forced on before the mission loads, so the overlays are expected on routes that the scene
  // itself brings in.
  DevToolsSystem::Get()->SetForced(true);
  ASSERT_TRUE(h.LoadScene("Level2"));
  h.Step(2);
  EXPECT_GT(DevToolsSystem::Get()->outlines(), 0);
  EXPECT_GT(DevToolsSystem::Get()->actionLists(), 0);
  EXPECT_NE(h.world().Find("Routes")->GetChild(0)->GetComponent<VisualizeActionList>(), nullptr);
}

TEST_F(DevtoolsTest, TheRangeToolReloadsOnSpaceAndMovesTheActorsHomeOnA) {
  ASSERT_TRUE(h.LoadScene("Test1"));
  h.StepSeconds(0.5f);
  auto tools = h.world().FindObjectsOfType<LoadScene>(true);
  ASSERT_EQ(tools.size(), 1u);
  engine::Object* living = h.world().FindWithTag("LivingObj");
  living->transform().SetPosition({4, 0, 2});
  h.TapKey(engine::KeyCode::A);
  h.Step();
  EXPECT_EQ(living->transform().position(), engine::Vec3(0, 0, 0));

  // Moved away from home again. The pointer is kept only to compare it with the object found after
  // the reload and must not be dereferenced from then on.
  living->transform().SetPosition({4, 0, 2});
  h.TapKey(engine::KeyCode::Space);
  h.Step(3);
  EXPECT_EQ(h.world().activeSceneName(), "Test1");
  EXPECT_EQ(h.CountLogged("Loading!!!"), 1);
  EXPECT_NE(h.world().FindWithTag("LivingObj"), living) << "a new range";
  // The reloaded range's own copy of the tool went; the director kept off the key.
  EXPECT_EQ(h.world().FindObjectsOfType<LoadScene>(true).size(), 1u);
  // Still mission 1, so Space reached the tool alone and did not advance the game. The half second
  // after this would expose a scene change that arrives late.
  EXPECT_EQ(GameManagerSig::Instance().MySofarLevel, 1);
  h.StepSeconds(0.5f);
  EXPECT_EQ(h.world().activeSceneName(), "Test1");
}

}  // namespace
}  // namespace game
