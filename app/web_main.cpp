// The page's entry point. The browser owns the loop: the launcher's run is
// started once and then stepped from emscripten's main loop, one frame per
// animation frame, so nothing blocks and no stack has to be unwound (no ASYNCIFY).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/launcher.h"
#include "engine/input/input.h"
#include "engine/scene/automation.h"
#include "engine/root/engine.h"

namespace {

std::unique_ptr<app::LauncherRun> gRun;

void Exited(int code) {
  EM_ASM({ if (Module.sfExited) Module.sfExited($0); }, code);
}

void StepFrame() {
  static bool first = true;
  const bool more = gRun->Step();
  if (first) {
    first = false;
    EM_ASM({ if (Module.sfFirstFrame) Module.sfFirstFrame(); });
  }
  if (more) return;
  emscripten_cancel_main_loop();
  const int code = gRun->End();
  gRun.reset();
  Exited(code);
}

char* Copy(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

}  // namespace

extern "C" {

// The launcher's JSON snapshot of the running game, for the page's automation;
// "null" once the run is over. The caller frees the text.
EMSCRIPTEN_KEEPALIVE char* sf_web_snapshot(const char* label) {
  engine::Engine* e = gRun ? engine::Engine::Current() : nullptr;
  return Copy(e ? engine::automation::Snapshot(*e, label).dump() : "null");
}

// Where a UI object's centre is on the canvas, as fractions of its width and
// height from the top left ({"x":..,"y":..}), so the page can touch it as a
// finger would; {"error":..} when there is none. The object is named by its path
// (Canvas/MainMenu/Start) or, as a script's "press", by its button's handler
// (OnClickStart). The caller frees the text.
EMSCRIPTEN_KEEPALIVE char* sf_web_centre_of(const char* name) {
  const auto& hooks = engine::automation::GetUiHooks();
  engine::Input* in = engine::Input::Get();
  std::string path = name, err = "no UI toolkit";
  if (path.find('/') == std::string::npos && hooks.buttonFor) {
    auto p = hooks.buttonFor(path);
    err = "no active, interactable button is bound to " + path;
    path = p ? *p : std::string();
  }
  std::optional<engine::Vec2> c;
  if (hooks.centreOf && in && !path.empty()) {
    if (auto centre = hooks.centreOf(path))
      c = *centre;
    else
      err = centre.error().message;
  }
  nlohmann::json j;
  if (!c || in->screenWidth() <= 0 || in->screenHeight() <= 0) {
    j["error"] = err.empty() ? "no active UI object " + path : err;
  } else {
    j["x"] = c->x / static_cast<float>(in->screenWidth());
    j["y"] = 1.0f - c->y / static_cast<float>(in->screenHeight());
  }
  return Copy(j.dump());
}

}  // extern "C"

int main(int argc, char** argv) {
  int code = 0;
  gRun = app::StartLauncher(argc, argv, code);
  if (!gRun) {
    Exited(code);
    return code;
  }
  emscripten_set_main_loop(StepFrame, 0, false);
  return 0;
}
#endif
