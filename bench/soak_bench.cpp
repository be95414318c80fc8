// Soak: one headless game cycling between the start menu and a mission the way a
// player's thumb does it (start, play, rounds on the sky until the result card,
// back to the start menu from it), with a workshop visit every tenth cycle, and the
// mission changing each cycle through all sixteen. At each checkpoint it prints the
// resident set and its anonymous part (/proc/self/status: file pages such as the
// mapped fonts come and go with the machine's page cache), the heap in use
// (mallinfo2: arena chunks in use plus mmapped blocks), the arena's free space and
// the growth per cycle since cycle 100.
//
//   bench_soak_bench [CYCLES=10000] [EVERY=1000]
//
// Exit 1 if the game stops answering (a menu that never comes).
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/game_view.h"
#include "bench/headless_game.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"
#include "game/ui/ui_manager.h"

namespace {

using game::GAMEPROCESSSTATE;
using game::MenuType;
using app::ControlFor;
using app::GameState;
using app::MenuVisible;

constexpr int kFinger = 9;
constexpr int kMaxWaitFrames = 50 * 30;  // 30 s of game time for any menu to come
constexpr int kMaxShots = 20;              // more rounds than any mission has
constexpr engine::Vec2 kSky{1000, 1580};   // hits no one in the street

struct Memory {
  double rssKb = 0, anonKb = 0, heapKb = 0, freeKb = 0;
};

Memory Measure() {
  Memory m;
  std::ifstream status("/proc/self/status");
  for (std::string key; status >> key;) {
    if (key == "VmRSS:") status >> m.rssKb;
    if (key == "RssAnon:") status >> m.anonKb;
  }
  const struct mallinfo2 mi = ::mallinfo2();
  m.heapKb = static_cast<double>(mi.uordblks + mi.hblkhd) / 1024.0;
  m.freeKb = static_cast<double>(mi.fordblks) / 1024.0;
  return m;
}

class Thumb {
 public:
  explicit Thumb(engine::Engine& eng) : eng_(eng) {}

  // Frames until `ready` holds (closing any advert on the way); false after the wait.
  template <class F>
  bool Until(F ready, int frames = kMaxWaitFrames) {
    for (int i = 0; i < frames; ++i) {
      if (const game::UIManagerSig* ads = game::UIManagerSig::Existing(); ads && ads->AdShowing()) {
        if (auto close = ControlFor("OnClickClose")) Tap(*close);
      } else if (ready()) {
        return true;
      }
      Frame();
    }
    return false;
  }
  // Waits for the control, then a tap on it (down one frame, up the next).
  bool Press(const std::string& handler) {
    std::optional<engine::Vec2> at;
    if (!Until([&] { return (at = ControlFor(handler)).has_value(); })) return false;
    Tap(*at);
    return true;
  }
  // Aims for 0.6 s, then lets go: the round is fired.
  void Shoot(engine::Vec2 at) {
    engine::Input::Get()->Inject(kFinger, engine::TouchEvent::Down, at);
    Frames(30);
    engine::Input::Get()->Inject(kFinger, engine::TouchEvent::Up, at);
    Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

 private:
  void Tap(engine::Vec2 at) {
    engine::Input::Get()->Inject(kFinger, engine::TouchEvent::Down, at);
    Frame();
    engine::Input::Get()->Inject(kFinger, engine::TouchEvent::Up, at);
    Frame();
  }
  void Frame() { eng_.Frame(benchgame::kFrame); }
  engine::Engine& eng_;
};

bool AtStartMenu(engine::Engine& eng) {
  return eng.world().activeSceneName() == "StartMenu" && GameState() == GAMEPROCESSSTATE::MENUING &&
         MenuVisible(MenuType::MAINMENU);
}

// Start menu -> mission -> a second of play -> start menu; a workshop visit first when asked.
const char* Cycle(engine::Engine& eng, Thumb& thumb, int mission, bool workshop) {
  if (workshop) {
    if (!thumb.Press("OnClickShop")) return "no workshop control";
    if (!thumb.Until([] {
          game::GameManagerSig* gm = game::GameManagerSig::Existing();
          return gm && gm->uimanager && gm->uimanager->shopOpen();
        }))
      return "the workshop did not open";
    thumb.Frames(25);
    if (!thumb.Press("OnClickShopToMain")) return "no way out of the workshop";
    if (!thumb.Until([&] { return AtStartMenu(eng); })) return "no start menu after the workshop";
  }
  // The start control plays the stored mission.
  eng.settings().SetInt("MyMaxLevel", mission);
  if (!thumb.Press("OnClickStart")) return "no start control";
  const std::string scene = "Level" + std::to_string(mission);
  if (!thumb.Until([&] { return eng.world().activeSceneName() == scene && MenuVisible(MenuType::BEFOREGAME); }))
    return "the mission did not load";
  if (!thumb.Press("OnClickGaming")) return "no play control";
  if (!thumb.Until([] { return GameState() == GAMEPROCESSSTATE::GAMING; })) return "the mission did not start";
  const auto decided = [] { return MenuVisible(MenuType::WINMENU) || MenuVisible(MenuType::LOSEMENU); };
  for (int shot = 0; !decided(); ++shot) {
    if (shot == kMaxShots) return "no result card after every round";
    thumb.Shoot(kSky);
    thumb.Until(decided, 50 * 3);  // the shot's camera and the verdict
  }
  if (!thumb.Press("OnClickToMainMenuAD")) return "no way from the result card to the start menu";
  if (!thumb.Until([&] { return AtStartMenu(eng); })) return "no start menu after the result card";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int every = argc > 2 ? std::atoi(argv[2]) : 1000;
  if (cycles < 1 || every < 1) {
    std::fprintf(stderr, "usage: %s [CYCLES] [EVERY]\n", argv[0]);
    return 2;
  }
  benchgame::Setup();
  const std::string dir = benchgame::MakeTempDir();
  int status = 0;
  {
    benchgame::Game g(dir);
    engine::Engine& eng = *g.eng;
    Thumb thumb(eng);
    if (!thumb.Until([&] { return AtStartMenu(eng); })) {
      std::fprintf(stderr, "soak: no start menu\n");
      return 1;
    }
    std::printf("%8s %10s %10s %10s %10s %14s %14s %8s\n", "cycles", "rss KB", "anon KB", "heap KB", "free KB",
                "anon B/cycle", "heap B/cycle", "s");
    const auto t0 = std::chrono::steady_clock::now();
    Memory base = Measure();
    int baseAt = 0;
    for (int c = 0; c <= cycles; ++c) {
      if (const char* why = c ? Cycle(eng, thumb, 1 + (c - 1) % game::kMissionCount, c % 10 == 0) : nullptr) {
        std::fprintf(stderr, "soak: cycle %d: %s\n", c, why);
        status = 1;
        break;
      }
      // The first cycles warm caches (prefabs, clips, pools): growth counts from cycle 100
      // (from the start menu before it).
      if (c == 100 || c % every == 0 || c == cycles) {
        const Memory m = Measure();
        if (c == 100) {
          base = m;
          baseAt = c;
        }
        const double n = c > baseAt ? c - baseAt : 1;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%8d %10.0f %10.0f %10.0f %10.0f %14.1f %14.1f %8.1f\n", c, m.rssKb, m.anonKb, m.heapKb,
                    m.freeKb, (m.anonKb - base.anonKb) * 1024 / n, (m.heapKb - base.heapKb) * 1024 / n, s);
        std::fflush(stdout);
      }
    }
  }
  std::filesystem::remove_all(dir);
  return status;
}
