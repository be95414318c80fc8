// The window presenter: SDL2 window and GL renderer for the launcher.
//
// Each Pump() turns window events into engine input (the mouse is finger 0,
// real touches fingers 1 and up, positions in drawable pixels from the
// bottom-left, keys by name), follows the window's focus and minimised state
// into the engine's pause notices, and reports a closed window. Drawing is a
// subsystem: at the end of every engine frame (step 8) it turns the world into
// a RenderFrame, renders it, runs the components' OnGUI inside the Dear ImGui
// pass and presents.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/presenter.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/scene_render/scene_render.h"
#include "engine/ui/ui_font.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
using engine::render::Renderer;
using engine::render::Window;

// Taken during static initialisation, as near to the process start as C++ gets.
const Clock::time_point kProcessStart = Clock::now();

double MsSince(Clock::time_point t0, Clock::time_point t1) { return std::chrono::duration<double, std::milli>(t1 - t0).count(); }

// Multisampling costs a software rasteriser more than it gives: it runs every
// sample on the CPU.
bool SoftwareGl() {
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = get ? reinterpret_cast<const char*>(get(0x1F01 /* GL_RENDERER */)) : nullptr;
  if (!name) return false;
  const std::string s(name);
  return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
         s.find("SwiftShader") != std::string::npos;
}

// Frame times in 20 µs bins up to 250 ms: percentiles over a run of any length
// in fixed memory.
class TimeHistogram {
 public:
  void Add(double ms) {
    const auto bin = static_cast<std::size_t>(std::max(0.0, ms) / kBinMs);
    ++bins_[std::min(bin, bins_.size() - 1)];
    ++count_;
  }
  std::size_t count() const { return count_; }
  double Percentile(double p) const {
    if (count_ == 0) return 0;
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(count_ - 1));
    std::size_t seen = 0;
    for (std::size_t i = 0; i < bins_.size(); ++i) {
      seen += bins_[i];
      if (seen > rank) return (static_cast<double>(i) + 0.5) * kBinMs;
    }
    return static_cast<double>(bins_.size()) * kBinMs;
  }

 private:
  static constexpr double kBinMs = 0.02;
  std::array<std::uint32_t, 12500> bins_{};
  std::size_t count_ = 0;
};

class WindowPresenter;

// Draws at the end of each engine frame; a no-op once the presenter is gone.
class DrawStep : public engine::Subsystem {
 public:
  explicit DrawStep(WindowPresenter* p) : presenter(p) {}
  void OnRender(engine::Engine& engine) override;
  WindowPresenter* presenter;
};

class WindowPresenter : public Presenter {
 public:
  ~WindowPresenter() override {
    if (step_) step_->presenter = nullptr;
    // The scene's textures and the renderer need the GL context of the window.
    scene_.reset();
    renderer_.reset();
    window_.reset();
  }

  bool Open(const WindowOptions& opts, engine::Engine& eng, std::string& error) override {
    // The sprites and the UI font take a while to make and need no GL, so they
    // are made while the window and its context come up.
    auto assets = std::async(std::launch::async, [] {
      engine::ui::UiFont();
      return engine::render::BuildSpriteAtlas();
    });
    engine::render::WindowConfig wc;
    wc.width = opts.width;
    wc.height = opts.height;
    wc.fullscreen = opts.fullscreen;
    wc.gles = opts.gles;
    wc.vsync = opts.vsync;
    if (getenv("SF_PROF")) fprintf(stderr, "open at %.1f\n", MsSince(kProcessStart, Clock::now()));
    window_ = Window::Create(wc, &error);
    if (getenv("SF_PROF")) fprintf(stderr, "window at %.1f\n", MsSince(kProcessStart, Clock::now()));
    if (!window_) return false;
    engine::render::RendererConfig rc;
    rc.msaa_samples = opts.msaa >= 0 ? opts.msaa : SoftwareGl() ? 0 : 4;
    renderer_ = Renderer::Create(*window_, rc, &error);
    if (!renderer_) return false;
    if (getenv("SF_PROF")) fprintf(stderr, "renderer at %.1f\n", MsSince(kProcessStart, Clock::now()));
    scene_ = std::make_unique<engine::render::SceneRenderer>(*renderer_, eng.assetsDir(), assets.get());
    engine_ = &eng;
    if (getenv("SF_PROF")) fprintf(stderr, "scene renderer at %.1f\n", MsSince(kProcessStart, Clock::now()));
    if (!getenv("SF_NOIMGUI")) frame_.imgui = [this] { engine_->world().DispatchOnGUI(); };
    describe_ = renderer_->Describe() + (opts.gles ? ", OpenGL ES 3.0" : ", OpenGL 3.3 core") + ", MSAA " +
                std::to_string(rc.msaa_samples) + (opts.vsync ? ", vsync" : ", no vsync");
    engine::LogInfo("window: " + describe_);
    FollowSize();
    step_ = static_cast<DrawStep*>(eng.AddSubsystem(std::make_unique<DrawStep>(this)));
    return true;
  }

  bool Pump(engine::Engine& eng) override {
    for (const SDL_Event& e : window_->PollEvents()) Handle(eng, e);
    return !window_->QuitRequested();
  }

  bool Screenshot(const std::string& path, std::string& error) override {
    // A frame of the world as it stands, captured before it is shown; it is
    // left out of the statistics so a screenshot never skews them.
    if (!engine_) {
      error = "screenshot: no window";
      return false;
    }
    return Draw(&path, &error);
  }

  std::string StatsReport() const override {
    const glm::ivec2 size = window_ ? window_->DrawableSize() : glm::ivec2(0);
    const double n = static_cast<double>(std::max<std::size_t>(1, drawn_));
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "window: %dx%d, %s\n"
                  "frames: %zu drawn, the first presented %.1f ms after start\n"
                  "frame time ms (present to present): p50 %.2f p95 %.2f p99 %.2f\n"
                  "draw ms (world to frame, render, present): p50 %.2f p95 %.2f p99 %.2f\n"
                  "per frame: %.1f draw calls, %.0f triangles (mean)\n"
                  "peak memory: %.1f MB (max RSS)\n",
                  size.x, size.y, describe_.c_str(), drawn_, firstPresentMs_, interval_.Percentile(0.5),
                  interval_.Percentile(0.95), interval_.Percentile(0.99), draw_.Percentile(0.5), draw_.Percentile(0.95),
                  draw_.Percentile(0.99), static_cast<double>(drawCalls_) / n, static_cast<double>(triangles_) / n,
                  static_cast<double>(ru.ru_maxrss) / 1024.0);
    return buf;
  }

  // One frame: the world into the frame, render, an optional screenshot, present.
  bool Draw(const std::string* shot, std::string* error) {
    const glm::ivec2 size = window_->DrawableSize();
    if (size.x <= 0 || size.y <= 0) {
      if (error) *error = "screenshot: the window is minimised";
      return !shot;
    }
    const auto t0 = Clock::now();
    if (getenv("SF_PROF") && drawn_ == 0) fprintf(stderr, "first draw at %.1f\n", MsSince(kProcessStart, t0));
    scene_->Build(engine_->world(), glm::vec2(size), frame_);
    const auto tb = Clock::now();
    renderer_->Render(frame_);
    const auto tr = Clock::now();
    if (getenv("SF_PROF")) fprintf(stderr, "build %.2f render %.2f ", MsSince(t0, tb), MsSince(tb, tr));
    bool ok = true;
    if (shot) ok = renderer_->Screenshot(*shot, error);
    const engine::render::FrameStats stats = renderer_->stats();
    renderer_->Present();
    const auto t1 = Clock::now();
    if (getenv("SF_PROF")) fprintf(stderr, "present %.2f\n", MsSince(tr, t1));
    if (firstPresentMs_ == 0) firstPresentMs_ = MsSince(kProcessStart, t1);
    if (!shot) {
      if (drawn_ > 0) interval_.Add(MsSince(lastPresent_, t1));
      draw_.Add(MsSince(t0, t1));
      ++drawn_;
      drawCalls_ += stats.draw_calls;
      triangles_ += stats.triangles;
    }
    lastPresent_ = t1;
    return ok;
  }

 private:
  glm::vec2 ToPixels(float x, float y) const {
    // Window units to drawable pixels, y up, at the pixel's centre.
    const glm::ivec2 win = window_->Size(), px = window_->DrawableSize();
    const float sx = win.x > 0 ? static_cast<float>(px.x) / static_cast<float>(win.x) : 1.0f;
    const float sy = win.y > 0 ? static_cast<float>(px.y) / static_cast<float>(win.y) : 1.0f;
    return {(x + 0.5f) * sx, static_cast<float>(px.y) - (y + 0.5f) * sy};
  }

  void FollowSize() {
    const glm::ivec2 px = window_->DrawableSize();
    if (auto* in = engine_->GetSubsystem<engine::Input>(); in && px.x > 0 && px.y > 0) in->SetScreenSize(px.x, px.y);
  }

  int FingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    auto taken = [&](int n) {
      for (auto& [sdl, ours] : fingers_)
        if (ours == n) return true;
      return false;
    };
    int f = 1;
    while (taken(f)) ++f;
    fingers_[id] = f;
    return f;
  }

  // Everything held is let go when the window stops being the player's.
  void CancelTouches(engine::Input* in) {
    if (!in) return;
    if (mouseDown_) in->Inject(0, engine::TouchEvent::Cancel, lastMouse_);
    mouseDown_ = false;
    for (auto& [sdl, ours] : fingers_) in->Inject(ours, engine::TouchEvent::Cancel, lastFinger_[ours]);
    fingers_.clear();
  }

  void FollowPause(engine::Engine& eng) {
    const bool away = minimised_ || !focused_;
    if (away == away_) return;
    away_ = away;
    if (away) CancelTouches(eng.GetSubsystem<engine::Input>());
    eng.SetPaused(away);
  }

  void Handle(engine::Engine& eng, const SDL_Event& e) {
    const bool claimed = renderer_->HandleEvent(e);
    engine::Input* in = eng.GetSubsystem<engine::Input>();
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (claimed || !in || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        lastMouse_ = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        in->Inject(0, engine::TouchEvent::Down, lastMouse_);
        mouseDown_ = true;
        break;
      case SDL_MOUSEMOTION:
        if (!mouseDown_ || !in || e.motion.which == SDL_TOUCH_MOUSEID) break;
        lastMouse_ = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        in->Inject(0, engine::TouchEvent::Move, lastMouse_);
        break;
      case SDL_MOUSEBUTTONUP:
        // A press the game saw always ends in the game, whoever hovers now.
        if (!mouseDown_ || !in || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        lastMouse_ = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        in->Inject(0, engine::TouchEvent::Up, lastMouse_);
        mouseDown_ = false;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!in) break;
        const bool down = e.type == SDL_FINGERDOWN;
        if (down && claimed) break;
        const int f = FingerFor(e.tfinger.fingerId, down);
        if (f < 0) break;
        const glm::ivec2 px = window_->DrawableSize();
        const glm::vec2 pos{e.tfinger.x * static_cast<float>(px.x), (1 - e.tfinger.y) * static_cast<float>(px.y)};
        lastFinger_[f] = pos;
        in->Inject(f, down ? engine::TouchEvent::Down : e.type == SDL_FINGERUP ? engine::TouchEvent::Up : engine::TouchEvent::Move,
                   pos);
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (!in || (e.type == SDL_KEYDOWN && (claimed || e.key.repeat))) break;
        const engine::KeyCode k = engine::KeyFromName(SDL_GetKeyName(e.key.keysym.sym));
        if (k != engine::KeyCode::None) in->InjectKey(k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            FollowSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
          default:
            break;
        }
        FollowPause(eng);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        minimised_ = true;
        FollowPause(eng);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        minimised_ = false;
        FollowPause(eng);
        break;
      default:
        break;
    }
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<engine::render::SceneRenderer> scene_;
  engine::Engine* engine_ = nullptr;
  DrawStep* step_ = nullptr;
  engine::render::RenderFrame frame_;
  std::string describe_;

  bool mouseDown_ = false;
  glm::vec2 lastMouse_{0, 0};
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, glm::vec2> lastFinger_;
  bool focused_ = true;
  bool minimised_ = false;
  bool away_ = false;

  TimeHistogram interval_, draw_;
  std::size_t drawn_ = 0;
  std::int64_t drawCalls_ = 0, triangles_ = 0;
  double firstPresentMs_ = 0;
  Clock::time_point lastPresent_;
};

void DrawStep::OnRender(engine::Engine&) {
  if (presenter) presenter->Draw(nullptr, nullptr);
}

}  // namespace

std::unique_ptr<Presenter> CreateWindowPresenter() { return std::make_unique<WindowPresenter>(); }

}  // namespace app
