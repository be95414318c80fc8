// The scene checker: the shipped assets keep the contract, and each broken file
// fails with a line naming its object, its rule and what is wrong.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/boot.h"
#include "game/devtools/scene_check.h"

namespace {

// Runs the scene checker against the shipped assets, against fixture files with known faults, and
// against a temporary asset tree whose level table and scenes disagree. Each test registers the
// components first, so it can run alone, then builds a checker on an asset root and lets it gather
// failures. Lines turns those failures into one text, in which the tests look for fragments that
// must or must not appear.
const std::string kAssets = SF_SOURCE_DIR "/assets";
const std::string kFixtures = SF_SOURCE_DIR "/tests/game/devtools/fixtures/";

// Puts each failure on its own line, so an empty string means there were none. The same text is
// searched and printed when an expectation fails.
std::string Lines(const game::devtools::SceneChecker& c) {
  std::string s;
  for (auto& f : c.failures()) s += f.Line() + "\n";
  return s;
}

TEST(SceneCheck, EveryShippedSceneAndPrefabPasses) {
  app::RegisterAllComponents();
  game::devtools::SceneChecker c(kAssets);
  c.CheckAll();
  // Guards the next expectation: a walk that found no files would have no failures either.
  EXPECT_GT(c.filesChecked(), 20);
  EXPECT_TRUE(c.failures().empty()) << Lines(c);
}

TEST(SceneCheck, BrokenFilesFailWithTheirRuleAndMessage) {
  app::RegisterAllComponents();
  struct Case {
    const char* file;
    const char* line;  // a failure line must contain this
  };
  // One file may have several rows, since each row pins one fragment. The long handler message is
  // pinned in two pieces, with the text between them left open.
  const Case cases[] = {
      {"missing_menu.json", "missing_menu.json: Canvas: canvas: missing menu \"TigerMenu\""},
      {"missing_handler.json", "missing_handler.json: Canvas/Go: button-handler: "},
      {"missing_handler.json", "unknown handler 'OnClickNowhere' on component 'UIManager'"},
      {"unbound_button.json", "unbound_button.json: Go: button-handler: the button is bound to no handler"},
      {"lock_without_mark.json",
       "Workshop/Panel/MapBG/LockMap/Lock3/Price: workshop: a pointer target on a lock overlay without \"UnLock\""},
      {"lock_without_mark.json", "Workshop/Panel: workshop: missing \"But_Buy\""},
      {"unreachable/Level1.json",
       "Level1.json: LivingObj/Wide: reach: the scope cannot reach its place (20.00, 1.25, 30.00): sideways 30.00"},
      {"unreachable/Level2.json", "Level2.json: -: mission: no \"CameraStartTransform\""},
      {"unreachable/Level3.json", "Level3.json: LivingObj/Runner: reach: the scope cannot reach Routes/Runner/P1 "},
  };
  for (const Case& k : cases) {
    // A fresh checker for each row, so a fragment can only be matched by the failures of that
    // row's own file.
    game::devtools::SceneChecker c(kAssets);
    c.CheckScene(kFixtures + k.file);
    EXPECT_NE(Lines(c).find(k.line), std::string::npos) << k.file << " gave:\n" << Lines(c);
  }
  // The reachable target beside the unreachable one passes.
  game::devtools::SceneChecker c(kAssets);
  c.CheckScene(kFixtures + "unreachable/Level1.json");
  EXPECT_EQ(Lines(c).find("LivingObj/Near"), std::string::npos) << Lines(c);
  // Route points: the reachable first one passes, the escape point is not aimed at.
  game::devtools::SceneChecker route(kAssets);
  route.CheckScene(kFixtures + "unreachable/Level3.json");
  EXPECT_EQ(Lines(route).find("Runner/P0"), std::string::npos) << Lines(route);
  EXPECT_EQ(Lines(route).find("Runner/P2"), std::string::npos) << Lines(route);
}

TEST(SceneCheck, TheLevelTableAndTheMissionScenesMatch) {
  app::RegisterAllComponents();
  // A copy of the assets with one row too many and one scene without a row.
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("sf_check_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "resources");
  fs::copy(kAssets + "/config", dir / "config", fs::copy_options::recursive);
  fs::copy(kAssets + "/resources", dir / "resources", fs::copy_options::recursive);
  fs::copy_file(kAssets + "/scenes/Level1.json", dir / "scenes/Level1.json");
  // One copy makes two faults: the Level2 row loses its scene, and Level77 is a scene without a
  // row.
  fs::copy_file(kAssets + "/scenes/Level2.json", dir / "scenes/Level77.json");
  // Removing a file that is not there is no error, so the loop works whichever of the two formats
  // the clip has.
  for (const char* ext : {".wav", ".ogg"}) fs::remove(dir / (std::string("resources/sounds/SHOOT") + ext));
  game::devtools::SceneChecker c(dir.string());
  c.CheckAll();
  const std::string lines = Lines(c);
  EXPECT_NE(lines.find("resources/MissionTips.json: Level2: level-table: no scene file scenes/Level2.json"),
            std::string::npos) << lines;
  EXPECT_NE(lines.find("scenes/Level77.json: -: level-table: no row \"Level77\""), std::string::npos) << lines;
  EXPECT_NE(lines.find("resources/SoundMap.json: SHOOT: sounds: no clip \"sounds/SHOOT\""), std::string::npos) << lines;
  // The colon matters: a complaint about Level10 reads "Level10: level-table" and does not match.
  EXPECT_EQ(lines.find("Level1: level-table"), std::string::npos) << lines;
  // Reached even when a check above fails, because EXPECT, unlike ASSERT, does not leave the test.
  fs::remove_all(dir);
}

}  // namespace
