#pragma once
// The window side of the launcher: a presenter opens the window and the GL
// context, feeds SDL events to the engine's input, draws each frame, takes
// screenshots and keeps frame statistics. Headless runs have none.
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool gles = false;
  bool vsync = true;
  int msaa = -1;  // samples of the 3D pass; 0 for none; -1: 4, or none on a software rasteriser
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual bool Open(const WindowOptions& opts, engine::Engine& engine, std::string& error) = 0;
  // Window events into the engine (input, pause, resize). False once the window closed.
  virtual bool Pump(engine::Engine& engine) = 0;
  // Draws the world as it stands and saves that frame as a PNG before showing it.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  // "frame time p50/p95/p99, draw calls and triangles per frame"
  virtual std::string StatsReport() const = 0;
};

// The SDL2 + OpenGL presenter, or nullptr where the build has no window support.
std::unique_ptr<Presenter> CreateWindowPresenter();

}  // namespace app
