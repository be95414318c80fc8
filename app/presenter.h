#pragma once
// The launcher's back end: what a run draws on and how its frames are timed.
// The window presenter opens the window and the GL context, feeds SDL events to
// the engine's input, draws each frame, takes screenshots and keeps frame
// statistics; the null presenter (headless runs) answers every call without a
// window. The launcher only chooses one; it never asks which it has.
#include <memory>
#include <string>

#include "engine/base/result.h"

namespace engine {
class Engine;
}

namespace app {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
#ifdef __EMSCRIPTEN__
  bool gles = true;  // WebGL 2 is OpenGL ES 3.0; the web has no desktop profile
#else
  bool gles = false;
#endif
  bool vsync = true;
  int msaa = -1;  // samples of the 3D pass; 0 for none; -1: 4, or none on a software rasteriser
  float renderScale = 0;  // of the 3D pass against the window (0.25..1); 0: automatic (lower on software GL)
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // What this run draws on: the engine's config and the audio device follow it.
  virtual bool HasWindow() const = 0;
  // The screen the game lays out for, known before Open; sizeGiven: --width or
  // --height was on the command line.
  virtual ScreenSize Screen(const WindowOptions& opts, bool sizeGiven) const = 0;
  virtual engine::Result<void> Open(const WindowOptions& opts, engine::Engine& engine) = 0;
  // Window events into the engine (input, pause, resize). False once the window closed.
  virtual bool Pump(engine::Engine& engine) = 0;
  // Seconds the next frame advances: the wall time since the last one in a
  // window (1/60 for the first), fixedDt headless.
  virtual double FrameTime(const engine::Engine& engine, double fixedDt) = 0;
  // True when nothing but the launcher ends the run (no window to close), so
  // a run without --frames, --seconds or a bot stops after its script.
  virtual bool EndsUnattended() const = 0;
  // Draws the world as it stands and saves that frame as a PNG before showing it.
  // Headless: logs that nothing is drawn and succeeds.
  virtual engine::Result<void> Screenshot(const std::string& path) = 0;
  // "frame time p50/p95/p99, draw calls and triangles per frame"; empty headless.
  virtual std::string StatsReport() const = 0;
};

// The SDL2 + OpenGL presenter, or nullptr where the build has no window support.
std::unique_ptr<Presenter> CreateWindowPresenter();
// No window, no audio device, a simulated clock at 1080 x 1920.
std::unique_ptr<Presenter> CreateNullPresenter();

}  // namespace app
