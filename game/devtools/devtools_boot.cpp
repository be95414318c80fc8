/*
 * Makes the developer tools usable from scene files and visible to the automation snapshot.
 * Registration ties component classes to the type names used in scene files and, for some, exposes
 * chosen members as fields. The snapshot section is a callback that looks up the engine, the
 * console and the overlay system anew at each run, so it keeps no pointer between calls and copes
 * with any of them being absent.
 */
#include "game/devtools/devtools_boot.h"

#include <nlohmann/json.hpp>

#include "engine/scene/automation.h"
#include "engine/scene/debug_draw.h"
#include "engine/root/engine.h"
#include "engine/scene/registry.h"
#include "game/devtools/debug_overlays.h"
#include "game/devtools/load_scene.h"
#include "game/devtools/screen_console.h"

namespace game {

void RegisterDevtoolsComponents() {
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  RegisterComponent<ScreenConsole>("ScreenConsole", [](TypeBuilder<ScreenConsole>& t) {
    // The field holds a key name as text; ScreenConsole::Awake turns it into the key code that
    // Update tests.
    t.Field("toggleKey", &ScreenConsole::toggleKeyName)
        .Field("shakeToOpen", &ScreenConsole::shakeToOpen)
        .Field("shakeAcceleration", &ScreenConsole::shakeAcceleration)
        .Field("restrictLogCount", &ScreenConsole::restrictLogCount)
        .Field("maxLogs", &ScreenConsole::maxLogs);
  });
  RegisterComponent<LoadScene>("LoadScene");
  RegisterComponent<VisualizeActionList>("VisualizeActionList");
  RegisterComponent<TestCameraPosition>("TestCameraPosition", [](TypeBuilder<TestCameraPosition>& t) {
    t.Field("direction", &TestCameraPosition::direction);
  });
  RegisterComponent<DebugOverlays>("DebugOverlays");
}

void InstallDevtoolsSections() {
  engine::automation::RegisterSection("devtools", [] {
    using nlohmann::json;
    json j = json::object();
    engine::Engine* e = engine::Engine::Current();
    ScreenConsole* console = e ? e->world().FindObjectOfType<ScreenConsole>() : nullptr;
    // Without a console the entry is null, so a reader can tell "no console" from one that is
    // hidden.
    if (console)
      j["console"] = {{"visible", console->visible},
                      {"entries", console->logs.size()},
                      {"shown", console->ShownEntries().size()},
                      {"collapse", console->collapse}};
    else
      j["console"] = nullptr;
    DevToolsSystem* dev = DevToolsSystem::Get();
    json drawn = json::array();
    // A name is listed only when its count from the last drawn frame is above zero.
    if (dev && dev->outlines()) drawn.push_back("CameraLevelSetup");
    if (dev && dev->actionLists()) drawn.push_back("VisualizeActionList");
    if (dev && dev->compasses()) drawn.push_back("TestCameraPosition");
    engine::DebugDraw* lines = engine::DebugDraw::Get();
    j["overlays"] = {{"on", dev && dev->active()},
                     {"forced", dev && dev->forced()},
                     {"drawn", drawn},
                     {"lines", lines ? lines->lines().size() : 0}};
    return j;
  });
}

}  // namespace game
