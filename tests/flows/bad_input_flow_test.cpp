// No file or flag crashes the game or hangs it: every bad script line, flag, scene,
// level table or sound clip ends in a clear message and a defined exit code (2: the
// command line or a script line, 3: a resource), and a rejected command line stores
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace flows {
namespace {

namespace fs = std::filesystem;

struct Sandbox {
  fs::path root;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "sf_bad_input_XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "data");
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    fs::path p = root / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p.string();
  }
  // A copy of the packaged assets made of links, with some files replaced.
  std::string Assets(const std::vector<std::pair<std::string, std::string>>& replaced) const {
    fs::path assets = root / "assets";
    const fs::path real = SF_SOURCE_DIR "/assets";
    for (auto& e : fs::recursive_directory_iterator(real)) {
      if (e.is_directory()) continue;
      fs::path rel = fs::relative(e.path(), real);
      fs::create_directories((assets / rel).parent_path());
      fs::create_symlink(e.path(), assets / rel);
    }
    for (auto& [rel, text] : replaced) {
      fs::remove(assets / rel);
      std::ofstream(assets / rel, std::ios::binary) << text;
    }
    return assets.string();
  }

  // Runs the launcher headless on the sandbox's data folder; a hang counts as a failure.
  int Launch(const std::vector<std::string>& args, const std::string& assets = "") {
    std::string cmd = "cd '" + root.string() + "' && ";
    if (!assets.empty()) cmd += "SF_ASSETS='" + assets + "' ";
    cmd += "timeout 60 '" SF_BINARY_DIR "/sniperforge' --headless --seed 3 --data-dir data";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " > out.txt 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(root / "out.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string output;
};

TEST(BadInput, EveryBadScriptLineIsAnErrorNamingTheLine) {
  const std::string good = R"({"at":0.1,"touch":"down","x":270,"y":480})";
  const char* bad[] = {
      R"({"at":0.2,"touch":"move","x":1,"y":1,"finger":4294967296})",
      R"({"at":0.2,"touch":"move","x":1,"y":1,"finger":-1})",
      R"({"at":0.2,"touch":"move","x":1,"y":1,"finger":1.5})",
      R"({"at":0.2,"touch":"move","x":1e308,"y":1})",
      R"({"at":0.2,"touch":"move","x":1,"y":-1e308})",
      R"({"at":0.2,"touch":"move","x":100001,"y":1})",
      R"({"at":1e9,"quit":true})",
      R"({"at":3600.5,"quit":true})",
      R"({"at":-1,"quit":true})",
      R"({"at":1e400,"quit":true})",
      R"({"at":0.2,"touch":"move","x":1,"y":1e400})",
  };
  for (const char* line : bad) {
    Sandbox box;
    std::string script = box.Write("s.jsonl", good + "\n" + line + "\n");
    EXPECT_EQ(box.Launch({"--script", script}), 2) << line << "\n" << box.output;
    EXPECT_NE(box.output.find(script + ":2: "), std::string::npos) << line << "\n" << box.output;
  }
  // The edges themselves are fine.
  Sandbox box;
  std::string script = box.Write("s.jsonl", R"({"at":0.1,"touch":"down","x":-100000,"y":100000,"finger":9})"
                                            "\n" R"({"at":0.2,"quit":true})" "\n");
  EXPECT_EQ(box.Launch({"--script", script}), 0) << box.output;
}

TEST(BadInput, AScriptMustBeARegularFile) {
  Sandbox box;
  fs::create_directory(box.root / "folder.jsonl");
  ASSERT_EQ(::mkfifo((box.root / "pipe.jsonl").c_str(), 0644), 0);
  for (const char* name : {"folder.jsonl", "pipe.jsonl"}) {
    EXPECT_EQ(box.Launch({"--script", name}), 2) << name << "\n" << box.output;
    EXPECT_NE(box.output.find("is not a regular file"), std::string::npos) << box.output;
  }
}

// The whole command line is checked before any --pref reaches the settings.
TEST(BadInput, ARejectedCommandLineStoresNothing) {
  Sandbox box;
  EXPECT_EQ(box.Launch({"--pref", "MyMaxLevel=4", "--autoplay", "--missions", "4-1"}), 2) << box.output;
  EXPECT_FALSE(fs::exists(box.root / "data" / "settings.json"));
  EXPECT_EQ(box.Launch({"--pref", "\xff\xfe=1"}), 2) << box.output;
  EXPECT_NE(box.output.find("not valid UTF-8"), std::string::npos) << box.output;
  EXPECT_FALSE(fs::exists(box.root / "data" / "settings.json"));
  // Safe insets: four whole pixel counts that leave some of the screen (1080 x 1920).
  for (const char* bad : {"130,0,60", "130,0,60,0,0", "-1,0,0,0", "a,0,0,0", "1.5,0,0,0", " 1,0,0,0", "9000,0,0,0",
                          "1000,0,920,0", "0,540,0,540", "99999999999,0,0,0"}) {
    EXPECT_EQ(box.Launch({"--pref", "MyMaxLevel=4", "--safe-insets", bad}), 2) << bad << "\n" << box.output;
    EXPECT_NE(box.output.find("--safe-insets"), std::string::npos) << box.output;
    EXPECT_FALSE(fs::exists(box.root / "data" / "settings.json")) << bad;
  }
  EXPECT_EQ(box.Launch({"--safe-insets", "999,0,920,0", "--frames", "2"}), 0) << box.output;
}

// A number no double can hold, anywhere in a resource, ends the run with exit 3 and
// names the file and the place.
TEST(BadInput, ResourceJsonFaultsExitThreeNamingThePlace) {
  struct Case {
    const char* file;
    const char* text;
    const char* scene;
    const char* place;
  } cases[] = {
      {"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"a\", \"position\": [1e400, 0, 0]}\n]}", "Bad", "Bad.json:2:"},
      {"scenes/Bad.json", "{\"objects\": [{\"name\": \"a\", \"position\": [1e300, 0, 0]}]}", "Bad", "float range"},
      {"scenes/Bad.json", "{\"objects\": [{\"prefab\": \"Broken\"}]}", "Bad", "Broken.json:1:"},
      {"resources/MissionTips.json", "{\"Level1\":\n {\"Target\": \"x\", \"Description\": \"y\", \"Reward\": 1e400}}",
       "StartMenu", "MissionTips.json:2:"},
      {"resources/MissionTips.json", "[1, 2]", "StartMenu", "not a JSON object"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    std::string assets = box.Assets({{c.file, c.text}, {"prefabs/Broken.json", "{\"name\": 1e999}"}});
    EXPECT_EQ(box.Launch({"--scene", c.scene, "--frames", "5"}, assets), 3) << c.text << "\n" << box.output;
    EXPECT_NE(box.output.find(c.place), std::string::npos) << c.text << "\n" << box.output;
  }
}

// A damaged Ogg stream, even under a .wav name, is a clip that does not play.
TEST(BadInput, ADamagedSoundClipDoesNotStopTheGame) {
  if (std::system("command -v oggenc >/dev/null 2>&1") != 0) GTEST_SKIP() << "oggenc is not installed";
  Sandbox box;
  std::string wav = (fs::path(SF_SOURCE_DIR) / "assets/resources/sounds/BUTTON.wav").string();
  std::string ogg = (box.root / "button.ogg").string();
  ASSERT_EQ(std::system(("oggenc -Q -o '" + ogg + "' '" + wav + "'").c_str()), 0);
  std::ifstream in(ogg, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 300u);
  bytes.resize(166);  // the identification page whole, the setup page cut short
  for (std::size_t i = 60; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x41);
  std::string assets = box.Assets({{"resources/sounds/BACKGROUNDUI.wav", bytes}, {"resources/sounds/BUTTON.wav", bytes}});
  EXPECT_EQ(box.Launch({"--frames", "30"}, assets), 0) << box.output;
}

}  // namespace
}  // namespace flows
