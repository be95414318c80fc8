/*
 * Runs the game from the command line: options are parsed into one struct, a Runner is started
 * with it, and its Step is called until it returns false, after which End yields the exit code.
 * Start builds the presenter, the engine, its services, the optional bot and the first scene in
 * that order. Step feeds input from pending lifts, the script and the bot, then runs one engine
 * frame and checks the reasons to stop. Exit code 2 stands for a bad command line or script, 1 for
 * a missing window or failed screenshot, 3 for failed configuration or scene loading.
 */
#include "app/launcher.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "app/autoplay.h"
#include "game/core/game_manager_sig.h"
#include "app/boot.h"
#include "app/clock_flag.h"
#include "app/presenter.h"
#include "app/safe_insets_flag.h"
#include "app/script.h"
#include "engine/input/input.h"
#include "engine/scene/automation.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "engine/text/utf8.h"
#include "game/ads/services_config.h"
#include "game/devtools/debug_overlays.h"
#include "game/game_boot.h"

namespace app {
namespace {

// The defaults also encode what was not given: -1 frames or seconds set no limit, an empty output
// file name leaves that output off, and workshopUntil 0 means no goal, as the command line accepts
// only 1 to 20.
struct Options {
  bool headless = false;
  double dt = 1.0 / 60.0;
  std::string dataDir;
  uint64_t seed = 0;
  int64_t frames = -1;
  double seconds = -1;
  std::string scriptFile;
  std::string dumpFile;
  std::string logFile;
  std::string scene = "StartMenu";
  std::vector<std::string> prefs;
  std::string screenshot;
  bool stats = false;
  WindowOptions window;
  bool sizeGiven = false;  // --width or --height on the command line
  bool noVsync = false;
  bool autoplay = false;
  std::string missions = "1";
  // missions has a default text, so only this flag tells whether the user typed it.
  bool missionsGiven = false;
  std::string plan;
  int workshopUntil = 0;
  bool workshopBetween = false;
  bool campaign = false;
  std::string clock;
  double adFill = -1;     // negative: the configuration's
  double adLatency = -1;
  bool debugOverlays = false;
  std::string pictures;  // --autoplay-pictures
  std::string safeInsets;  // --safe-insets T,R,B,L
};

// Holds one run from start to exit code. Start must succeed, returning nullopt, before Step is
// called, because Step and End dereference the engine and the presenter that Start creates.
class Runner : public LauncherRun {
 public:
  Runner(Options o) : opt_(std::move(o)) {}

  // Everything before the first frame; an exit code when the run ends before it.
  std::optional<int> Start() {
    Script& script = script_;
    if (!opt_.scriptFile.empty()) {
      auto text = engine::ReadRegularFile(opt_.scriptFile);
      if (!text) {
        std::cerr << text.error().message << ": cannot read the script\n";
        return 2;
      }
      auto parsed = ParseScript(*text, opt_.scriptFile);
      if (!parsed) {
        std::cerr << parsed.error().message << "\n";
        return 2;
      }
      script = std::move(*parsed);
    }
    std::map<std::string, int> prefs;
    for (auto& p : opt_.prefs) {
      auto eq = p.find('=');
      char* end = nullptr;
      long v = eq == std::string::npos ? 0 : std::strtol(p.c_str() + eq + 1, &end, 10);
      // Refuses a missing '=', an empty key, an empty number, trailing characters and values
      // beyond 32 bits. For Sound=1x, end stops at the x and the entry is rejected; for Sound= it
      // stays right behind the '='.
      if (eq == std::string::npos || eq == 0 || !end || *end != '\0' || end == p.c_str() + eq + 1 || v < INT32_MIN ||
          v > INT32_MAX) {
        std::cerr << "--pref " << p << ": expected KEY=INTEGER\n";
        return 2;
      }
      if (!engine::text::IsValidUtf8(std::string_view(p).substr(0, eq))) {
        std::cerr << "--pref: the key is not valid UTF-8\n";
        return 2;
      }
      // The first '=' splits key and value, and a key given twice keeps the last value.
      prefs[p.substr(0, eq)] = static_cast<int>(v);
    }
    // The whole command line is checked before anything is stored.
    if (opt_.autoplay && !ParseMissionRange(opt_.missions)) {
      std::cerr << "--missions " << opt_.missions << ": expected N or A-B within 1-16\n";
      return 2;
    }
    if (!opt_.logFile.empty() && !engine::SetLogFile(opt_.logFile)) {
      std::cerr << opt_.logFile << ": cannot open the log file\n";
      return 2;
    }
    if (!opt_.dumpFile.empty()) {
      dump_.open(opt_.dumpFile, std::ios::trunc);
      if (!dump_) {
        std::cerr << opt_.dumpFile << ": cannot open the dump file\n";
        return 2;
      }
    }

    if (!opt_.clock.empty()) {
      // Pinned before anything reads the clock; it then moves with the run's time.
      auto t = ParseLocalClock(opt_.clock);
      if (!t) {
        std::cerr << "--clock " << opt_.clock << ": expected a real local time YYYY-MM-DDTHH:MM:SS\n";
        return 2;
      }
      engine::SetClockOverride(*t);
    }
    std::optional<engine::SafeInsets> insets;
    if (!opt_.safeInsets.empty() && !(insets = ParseSafeInsets(opt_.safeInsets))) {
      std::cerr << "--safe-insets " << opt_.safeInsets << ": expected TOP,RIGHT,BOTTOM,LEFT in whole pixels 0-8192\n";
      return 2;
    }
    RegisterAllComponents();
    // The presenter is made ahead of the engine because its screen size is needed to check the
    // insets and to create the input service.
    std::unique_ptr<Presenter> chosen = opt_.headless ? CreateNullPresenter() : CreateWindowPresenter();
    if (!chosen) {
      std::cerr << "this build has no window support; run with --headless\n";
      return 1;
    }
    const ScreenSize screen = chosen->Screen(opt_.window, opt_.sizeGiven);
    if (insets)
      if (std::string why = CheckSafeInsets(*insets, screen.width, screen.height); !why.empty()) {
        std::cerr << "--safe-insets " << opt_.safeInsets << ": " << why << "\n";
        return 2;
      }
    engine::EngineConfig cfg;
    cfg.dataDir = opt_.dataDir;
    cfg.seed = opt_.seed;
    // Follows the presenter instead of the --headless option, so engine, audio and presenter agree
    // on whether there is a window.
    cfg.headless = !chosen->HasWindow();
    engine_ = std::make_unique<engine::Engine>(cfg);
    engine::Engine& eng = *engine_;
    // Held after the engine, so the window closes before the engine goes.
    presenter_ = std::move(chosen);
    Presenter* presenter = presenter_.get();
    // Stored before the first scene is loaded, so the values are in place when its components
    // start.
    for (auto& [k, v] : prefs) eng.settings().SetInt(k, v);
    game::AdOverrides ads;
    // A negative value means that the option was not given; 0 is a real choice, so --ad-fill 0 is
    // passed on.
    if (opt_.adFill >= 0) ads.fill = opt_.adFill;
    if (opt_.adLatency >= 0) ads.latency = opt_.adLatency;
    game::SetAdOverrides(ads);
    if (auto services = game::LoadServicesConfig(eng.assetsDir()); !services) {
      std::cerr << services.error().message << "\n";
      return 3;
    }

    InstallSubsystems(eng, !presenter->HasWindow(), screen.width, screen.height);
    // The input service exists only after InstallSubsystems, so the insets and the overlay switch
    // below must come after that call.
    if (insets) eng.GetSubsystem<engine::Input>()->SetSafeInsets(*insets);
    if (opt_.debugOverlays)
      if (auto* dev = game::DevToolsSystem::Get()) dev->SetForced(true);
    game::InstallGameSections();
    opt_.window.vsync = !opt_.noVsync;
    if (auto opened = presenter->Open(opt_.window, eng); !opened) {
      std::cerr << "cannot open the window: " << opened.error().message << "\n";
      return 1;
    }

    if (opt_.autoplay) {
      // The text passed the same check near the top of Start, so range holds a value here.
      auto range = ParseMissionRange(opt_.missions);
      AutoplayOptions ao;
      if (opt_.campaign) {
        if (opt_.missionsGiven || opt_.workshopUntil > 0 || opt_.workshopBetween) {
          std::cerr << "--campaign plays missions 1-16 with its own workshop visits: no --missions, "
                       "--workshop-until or --workshop with it\n";
          return 2;
        }
        range = std::make_pair(1, game::kMissionCount);
        ao.campaign = true;
      }
      ao.workshopUntil = opt_.workshopUntil;
      ao.workshopBetween = opt_.workshopBetween;
      // --workshop-until without --missions plays the workshop alone; with --missions, or without
      // a workshop goal, the missions are played.
      ao.missions = opt_.missionsGiven || opt_.workshopUntil <= 0;
      ao.first = range->first;
      ao.last = range->second;
      // Cuts the plan at its commas: a,miss,wait:2 gives three entries. After the last one, at
      // becomes npos and ends the loop; an empty plan does not enter it.
      for (size_t at = 0; !opt_.plan.empty() && at != std::string::npos;) {
        size_t comma = opt_.plan.find(',', at);
        ao.plan.push_back(opt_.plan.substr(at, comma == std::string::npos ? comma : comma - at));
        at = comma == std::string::npos ? comma : comma + 1;
      }
      // The callbacks capture this, so the Runner must stay at one address for as long as the bot
      // lives.
      bot_ = std::make_unique<Autoplay>(
          ao,
          [this](const std::string& label) {
            if (dump_.is_open()) {
              dump_ << engine::automation::Snapshot(*engine_, label).dump() << "\n";
              dump_.flush();
            }
          },
          std::cout);
      if (!opt_.pictures.empty()) {
        // A picture that cannot be saved is logged and the run goes on.
        bot_->SetPictures([this](const std::string& name) {
          if (auto shot = presenter_->Screenshot(opt_.pictures + "/" + name + ".png"); !shot)
            engine::LogWarning("--autoplay-pictures: " + shot.error().message);
        });
      }
    }

    // Installed before the first load, so that it also catches scenes which fail to load later in
    // the run; Step turns the flag into exit code 3.
    eng.world().onLoadError = [this](const std::string&) { loadFailed_ = true; };
    if (!eng.world().LoadScene(opt_.scene)) return 3;
    // Scripted and autoplayed runs step the fixed clock in a window too, so a
    // script's times are game time and it replays the same as headless.
    fixedClock_ = !script.events.empty() || bot_;
    return std::nullopt;
  }

  // Runs one frame and returns false when the run is over. The order matters: input is injected
  // before the frame that is to see it, and the limits are tested after it, so even --frames 0
  // lets one frame run.
  bool Step() override {
    engine::Engine& eng = *engine_;
    const Script& script = script_;
    double now = eng.time().unscaledTime;
    // Clicks lift their finger one frame after pressing it.
    for (auto& up : liftNext_) engine::Input::Get()->Inject(up.first, engine::TouchEvent::Up, up.second);
    liftNext_.clear();
    bool quit = false;
    // Runs the events that have come due, several in one frame if their times allow. The 1e-9
    // absorbs rounding, as sixty additions of 1/60 may end just short of 1.0 and would delay an
    // event by a frame.
    while (next_ < script.events.size() && script.events[next_].at <= now + 1e-9) {
      const ScriptEvent& ev = script.events[next_++];
      int rc = Apply(ev, quit);
      if (rc != 0) {
        // Finish writes the closing snapshot now; aborted_ then makes End return at once, so it is
        // not written twice.
        exitCode_ = Finish(rc);
        aborted_ = true;
        return false;
      }
      // A scripted quit ends the run before this step's frame, and exitCode_ keeps its value.
      if (quit) return false;
    }
    if (bot_) {
      bot_->BeforeFrame(eng);
      if (bot_->finished()) {
        exitCode_ = bot_->exitCode();
        return false;
      }
    }
    if (!presenter_->Pump(eng)) return false;
    const double dt = fixedClock_ ? opt_.dt : presenter_->FrameTime(eng, opt_.dt);
    eng.Frame(static_cast<float>(dt));
    engine::AdvanceClockOverride(dt);
    if (loadFailed_) {
      exitCode_ = 3;
      return false;
    }
    if (eng.quitRequested()) {
      exitCode_ = eng.quitCode();
      return false;
    }
    if (opt_.frames >= 0 && eng.time().frameCount >= opt_.frames) return false;
    if (opt_.seconds >= 0 && eng.time().unscaledTime + 1e-9 >= opt_.seconds) return false;
    if (presenter_->EndsUnattended() && opt_.frames < 0 && opt_.seconds < 0 && !bot_) {
      // Nothing else ends a headless run: the script's end (plus a second), or 60 frames.
      double limit = script.events.empty() ? -1 : script.lastTime() + 1.0;
      if (limit < 0 && eng.time().frameCount >= 60) return false;
      if (limit >= 0 && eng.time().unscaledTime >= limit) return false;
    }
    return true;
  }

  // To be called once, after Step has returned false. The screenshot and statistics come before
  // the pause, so they show the run as it was played; Finish comes last, so its snapshot shows the
  // state after the pause.
  int End() override {
    if (aborted_) return exitCode_;
    if (!opt_.screenshot.empty())
      if (auto shot = presenter_->Screenshot(opt_.screenshot); !shot) {
        std::cerr << shot.error().message << "\n";
        exitCode_ = exitCode_ ? exitCode_ : 1;
      }
    if (opt_.stats) std::cout << presenter_->StatsReport() << std::flush;
    // The window closes as a phone app goes to the background: paused first, so the game can save.
    engine_->SetPaused(true);
    return Finish(exitCode_);
  }

 private:
  int Finish(int code) {
    if (dump_.is_open() && engine_) {
      dump_ << engine::automation::Snapshot(*engine_, "end").dump() << "\n";
      dump_.flush();
    }
    return code;
  }

  // Carries out one event and returns 0, or 2 after printing the script's file and line with the
  // reason. quit is set by the quit event alone, so the caller can tell a wanted end from an
  // error.
  int Apply(const ScriptEvent& ev, bool& quit) {
    engine::Input* in = engine::Input::Get();
    auto fail = [&](const std::string& what) {
      std::cerr << opt_.scriptFile << ":" << ev.line << ": " << what << "\n";
      return 2;
    };
    switch (ev.kind) {
      case ScriptEvent::Kind::Touch: {
        engine::TouchEvent te = ev.text == "down" ? engine::TouchEvent::Down
                                : ev.text == "move" ? engine::TouchEvent::Move
                                : ev.text == "up"   ? engine::TouchEvent::Up
                                                    : engine::TouchEvent::Cancel;
        in->Inject(ev.finger, te, ev.pos);
        return 0;
      }
      case ScriptEvent::Kind::Click:
      case ScriptEvent::Kind::Press: {
        const auto& hooks = engine::automation::GetUiHooks();
        if (!hooks.centreOf) return fail("no UI toolkit to click with");
        std::string path = ev.text;
        // A click names its control by path, while a press names a handler, which is first
        // resolved to the path of a usable button. From there both tap the centre.
        if (ev.kind == ScriptEvent::Kind::Press) {
          auto p = hooks.buttonFor ? hooks.buttonFor(ev.text) : std::nullopt;
          if (!p) return fail("no active, interactable button is bound to " + ev.text);
          path = *p;
        }
        auto c = hooks.centreOf(path);
        if (!c) return fail(c.error().message);
        // A finger of its own, so a click never merges with a scripted touch.
        const int finger = 9;
        in->Inject(finger, engine::TouchEvent::Down, *c);
        // The lift is left to the next Step, so one whole frame sees the finger down.
        liftNext_.emplace_back(finger, *c);
        return 0;
      }
      case ScriptEvent::Kind::Key:
        // Down and up are injected together, so a script can press a key but not hold it.
        in->InjectKey(engine::KeyFromName(ev.text), true);
        in->InjectKey(engine::KeyFromName(ev.text), false);
        return 0;
      case ScriptEvent::Kind::Pause:
        engine_->SetPaused(ev.flag);
        return 0;
      case ScriptEvent::Kind::Dump:
        if (!dump_.is_open()) return fail("a dump event needs --dump FILE");
        dump_ << engine::automation::Snapshot(*engine_, ev.text).dump() << "\n";
        dump_.flush();
        return 0;
      case ScriptEvent::Kind::Screenshot: {
        if (auto shot = presenter_->Screenshot(ev.text); !shot) return fail(shot.error().message);
        return 0;
      }
      case ScriptEvent::Kind::Quit:
        quit = true;
        return 0;
    }
    return 0;
  }

  Options opt_;
  Script script_;
  size_t next_ = 0;  // the script's next event
  bool fixedClock_ = false;
  bool loadFailed_ = false;
  bool aborted_ = false;  // a script error: no screenshot, no statistics
  int exitCode_ = 0;
  // Destroyed in reverse: the bot, then the window, then the engine.
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Presenter> presenter_;
  std::unique_ptr<Autoplay> bot_;
  std::ofstream dump_;
  std::vector<std::pair<int, engine::Vec2>> liftNext_;
};

}  // namespace

// Returns a started run, or null with exitCode set, which is also how --help ends with 0. The
// caller then drives Step and End itself.
std::unique_ptr<LauncherRun> StartLauncher(int argc, char** argv, int& exitCode) {
  exitCode = 0;
  Options o;
  CLI::App cli{"SniperForge: sniper missions and a gun workshop, played with one finger."};
  cli.add_flag("--headless", o.headless, "No window and no audio device; a simulated clock run as fast as possible");
  cli.add_option("--dt", o.dt, "Frame time in seconds of headless, scripted and autoplayed runs (default 1/60)")->check(CLI::Range(1e-4, 1.0));
  cli.add_option("--data-dir", o.dataDir, "Folder for settings, the save file and logs (default $XDG_DATA_HOME/sniperforge)");
  cli.add_option("--seed", o.seed, "Seed of the random source (default: from the clock)");
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  cli.add_option("--script", o.scriptFile, "JSON Lines input script (see README)");
  cli.add_option("--dump", o.dumpFile, "Write JSON snapshots here (one per line)");
  cli.add_option("--log", o.logFile, "Also write the log to this file");
  cli.add_option("--scene", o.scene, "Start scene (default StartMenu)");
  cli.add_option("--pref", o.prefs, "KEY=INT: store a setting before start-up (repeatable)");
  cli.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame (window only)");
  cli.add_flag("--stats", o.stats, "Print frame time p50/p95/p99, draw calls and triangles at exit");
  // The option handles are kept so that their counts can tell a given size from the default one.
  auto* widthOpt = cli.add_option("--width", o.window.width, "Screen width (default 540; headless 1080)")
                       ->check(CLI::Range(64, 8192));
  auto* heightOpt = cli.add_option("--height", o.window.height, "Screen height (default 960; headless 1920)")
                        ->check(CLI::Range(64, 8192));
  cli.add_flag("--fullscreen", o.window.fullscreen, "Fullscreen window");
  cli.add_flag("--gles", o.window.gles, "OpenGL ES 3.0 context instead of OpenGL 3.3 core");
  cli.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
  cli.add_flag("--autoplay", o.autoplay,
               "A bot plays the missions through touches and clicks; exit 0 only if it wins them all");
  cli.add_option("--missions", o.missions, "Missions for --autoplay: N or A-B (default 1); start at MyMaxLevel A")
      ->each([&o](const std::string&) { o.missionsGiven = true; });
  cli.add_option("--workshop-until", o.workshopUntil,
                 "--autoplay first plays the workshop until its best gun reaches level L (alone without --missions)")
      ->check(CLI::Range(1, 20));
  cli.add_flag("--workshop", o.workshopBetween, "--autoplay spends its money in the workshop between missions");
  cli.add_flag("--campaign", o.campaign,
               "--autoplay plays a fresh install to the end: missions 1-16, the workshop when a mission needs a "
               "better gun; exit 0 only if all are won and start then shows the coming-soon notice");
  cli.add_option("--clock", o.clock, "Start the local clock at YYYY-MM-DDTHH:MM:SS (then it runs with the game)");
  cli.add_option("--autoplay-plan", o.plan,
                 "QA: what --autoplay shoots first, comma-separated: actor or prop names, miss, wait:SECONDS");
  cli.add_option("--ad-fill", o.adFill, "QA: chance 0..1 that an advert request fills (default from assets/config)")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--ad-latency", o.adLatency, "QA: seconds an advert takes to load (default from assets/config)")
      ->check(CLI::Range(0.0, 600.0));
  cli.add_option("--autoplay-pictures", o.pictures,
                 "Window only: --autoplay saves missionN-start.png and missionN-scope.png into this folder");
  cli.add_option("--msaa", o.window.msaa,
                 "Multisampling of the 3D pass: 0 (none), 2, 4 or 8 samples (default 4, none on software GL)")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  cli.add_option("--render-scale", o.window.renderScale,
                 "Resolution of the 3D pass against the window, 0.25 to 1; the UI stays sharp (default 1, "
                 "0.5 on software GL)")
      ->check(CLI::Range(0.25f, 1.0f));
  cli.add_option("--safe-insets", o.safeInsets,
                 "TOP,RIGHT,BOTTOM,LEFT: screen pixels a notch or home bar covers; the menus keep clear of them");
  cli.add_flag("--debug-overlays", o.debugOverlays,
               "Draw the level-design overlays (camera limits, routes) in every scene");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CLI11 derives the help request from its parse error, so it must be caught first; exit prints
    // the text and returns 0.
    exitCode = cli.exit(e);
    return nullptr;
  } catch (const CLI::ParseError& e) {
    // exit prints the message, but its own code is dropped in favour of 2, the code for other
    // command-line mistakes.
    cli.exit(e);
    exitCode = 2;
    return nullptr;
  }
  if (o.campaign && !o.autoplay) {
    std::cerr << "--campaign is a way for --autoplay to play: give both\n";
    exitCode = 2;
    return nullptr;
  }
  o.sizeGiven = widthOpt->count() > 0 || heightOpt->count() > 0;
  // The options are moved only now, because the parser writes into o by reference. The Runner is
  // on the heap before Start hands out pointers to it.
  auto run = std::make_unique<Runner>(std::move(o));
  if (auto code = run->Start()) {
    exitCode = *code;
    return nullptr;
  }
  return run;
}

// Step does all the work, so the loop body is empty. A null run means that the code is already
// final, and End is not called.
int RunLauncher(int argc, char** argv) {
  int code = 0;
  auto run = StartLauncher(argc, argv, code);
  if (!run) return code;
  while (run->Step()) {
  }
  return run->End();
}

}  // namespace app
