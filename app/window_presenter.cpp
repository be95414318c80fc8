// The window presenter: the SDL2 window and the GL renderer for the launcher.
//
// Pump() hands window events to Dear ImGui first and the rest to WindowInput
// (touches, keys, screen size, pause). Drawing is a subsystem: at the end of
// every engine frame (step 8) it turns the world into a RenderFrame, renders
// it, runs the components' OnGUI inside the Dear ImGui pass and presents.
#include <sys/resource.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "app/presenter.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "engine/root/engine.h"
#include "engine/scene_render/scene_render.h"
#include "engine/window/window_input.h"
#include "engine/ui/ui_font.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
using engine::render::Renderer;
using engine::render::Window;

// Taken during static initialisation, as near to the process start as C++ gets.
const Clock::time_point kProcessStart = Clock::now();

double PeakRssMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

double MsSince(Clock::time_point t0, Clock::time_point t1) { return std::chrono::duration<double, std::milli>(t1 - t0).count(); }

// Multisampling costs a software rasteriser more than it gives: every sample
// is shaded on the CPU.
bool SoftwareGl() {
#ifdef __EMSCRIPTEN__
  // WebGL names itself "WebKit WebGL"; its debug extension names the rasteriser beneath.
  return EM_ASM_INT({
           var gl = typeof GLctx !== "undefined" ? GLctx : Module.ctx;
           var ext = gl ? gl.getExtension("WEBGL_debug_renderer_info") : null;
           var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "";
           return /SwiftShader|llvmpipe|softpipe/i.test(name) ? 1 : 0;
         }) != 0;
#else
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = get ? reinterpret_cast<const char*>(get(0x1F01 /* GL_RENDERER */)) : nullptr;
  if (!name) return false;
  const std::string s(name);
  return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
         s.find("SwiftShader") != std::string::npos;
#endif
}

// A software rasteriser's cost is its pixels: there the 3D image is drawn at
// this share of the window's width and height and scaled up under a sharp UI.
constexpr float kSoftwareRenderScale = 0.5f;

// Times in 20 µs bins up to 250 ms: percentiles over a run of any length in
// fixed memory.
class TimeHistogram {
 public:
  void Add(double ms) {
    const auto bin = static_cast<std::size_t>(std::max(0.0, ms) / kBinMs);
    ++bins_[std::min(bin, bins_.size() - 1)];
    ++count_;
  }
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

// Draws at the end of each engine frame; does nothing once the presenter is gone.
class DrawStep : public engine::Subsystem {
 public:
  explicit DrawStep(WindowPresenter* p) : presenter(p) {}
  void OnRender(engine::Services& engine) override;
  WindowPresenter* presenter;
};

class WindowPresenter : public Presenter {
 public:
  ~WindowPresenter() override {
    if (step_) step_->presenter = nullptr;
    // The scene's textures and the renderer need the window's GL context.
    scene_.reset();
    renderer_.reset();
    window_.reset();
  }

  bool HasWindow() const override { return true; }
  ScreenSize Screen(const WindowOptions& opts, bool) const override { return {opts.width, opts.height}; }
  bool EndsUnattended() const override { return false; }

  double FrameTime(const engine::Engine& eng, double) override {
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return eng.time().frameCount == 0 ? 1.0 / 60.0 : dt;
  }

  engine::Result<void> Open(const WindowOptions& opts, engine::Engine& eng) override {
    const auto t0 = Clock::now();
    // The sprites and the UI font take a while to make and need no GL, so they
    // are made while the window and its context come up (nothing else uses the
    // UI font before the first scene loads).
#ifdef __EMSCRIPTEN__
    constexpr auto kAside = std::launch::deferred;  // no threads in the page
#else
    constexpr auto kAside = std::launch::async;
#endif
    auto assets = std::async(kAside, [dir = eng.assetsDir()] {
      engine::ui::UiFont();
      return engine::render::BuildSpriteAtlas(dir);
    });
    engine::render::WindowConfig wc;
    wc.width = opts.width;
    wc.height = opts.height;
    wc.fullscreen = opts.fullscreen;
    wc.gles = opts.gles;
    wc.vsync = opts.vsync;
    auto window = Window::Create(wc);
    if (!window) return window.error();
    window_ = std::move(window).value();
    const auto t1 = Clock::now();
    engine::render::RendererConfig rc;
    const bool software = SoftwareGl();
    rc.msaaSamples = opts.msaa >= 0 ? opts.msaa : software ? 0 : 4;
    rc.renderScale = opts.renderScale > 0 ? opts.renderScale : software ? kSoftwareRenderScale : 1.0f;
    auto renderer = Renderer::Create(*window_, rc);
    if (!renderer) return renderer.error();
    renderer_ = std::move(renderer).value();
    scene_ = std::make_unique<engine::render::SceneRenderer>(*renderer_, eng.assetsDir(), assets.get());
    engine_ = &eng;
    frame_.imgui = [this] { engine_->world().DispatchOnGUI(); };
    describe_ = renderer_->Describe() + (opts.gles ? ", OpenGL ES 3.0" : ", OpenGL 3.3 core") + ", MSAA " +
                std::to_string(rc.msaaSamples) + ", 3D at " + std::to_string(static_cast<int>(rc.renderScale * 100 + 0.5f)) +
                " %" + (opts.vsync ? ", vsync" : ", no vsync");
    engine::LogInfo("window: " + describe_);
    input_.FollowSize(eng, Sizes());
    step_ = static_cast<DrawStep*>(eng.AddSubsystem(std::make_unique<DrawStep>(this)));
    const auto t2 = Clock::now();
    startup_ = {MsSince(kProcessStart, t0), MsSince(t0, t1), MsSince(t1, t2)};
    return {};
  }

  bool Pump(engine::Engine& eng) override {
    const auto sizes = Sizes();
    for (const SDL_Event& e : window_->PollEvents()) input_.Handle(eng, e, sizes, renderer_->HandleEvent(e));
    return !window_->QuitRequested();
  }

  engine::Result<void> Screenshot(const std::string& path) override {
    // A frame of the world as it stands, captured before it is shown; it is
    // left out of the statistics so screenshots never skew them.
    if (!engine_) return engine::MakeError(engine::Errc::Failed, "screenshot: no window");
    return Draw(&path);
  }

  std::string StatsReport() const override {
    const glm::ivec2 size = window_ ? window_->DrawableSize() : glm::ivec2(0);
    const double n = static_cast<double>(std::max<std::size_t>(1, drawn_));
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    char buf[1600];
    std::snprintf(buf, sizeof buf,
                  "window: %dx%d, %s\n"
                  "start-up: the first frame presented %.1f ms after start (to the window %.1f, window and GL context "
                  "%.1f, renderer %.1f, scene and first update %.1f, first draw %.1f: world to frame %.1f, render %.1f, "
                  "present %.1f); peak memory then %.1f MB\n"
                  "frames: %zu drawn\n"
                  "frame time ms (present to present): p50 %.2f p95 %.2f p99 %.2f\n"
                  "draw ms (world to frame, render, present): p50 %.2f p95 %.2f p99 %.2f\n"
                  "per frame: %.1f draw calls, %.0f triangles (mean)\n"
                  "peak memory: %.1f MB (max RSS)\n",
                  size.x, size.y, describe_.c_str(), firstPresentMs_, startup_[0], startup_[1], startup_[2],
                  firstDraw_[0] - startup_[0] - startup_[1] - startup_[2], firstPresentMs_ - firstDraw_[0], firstDraw_[1],
                  firstDraw_[2], firstDraw_[3], firstPeakMb_, drawn_, interval_.Percentile(0.5),
                  interval_.Percentile(0.95), interval_.Percentile(0.99), draw_.Percentile(0.5), draw_.Percentile(0.95),
                  draw_.Percentile(0.99), static_cast<double>(drawCalls_) / n, static_cast<double>(triangles_) / n,
                  static_cast<double>(ru.ru_maxrss) / 1024.0);
    return buf;
  }

  // One frame: the world into the frame, render, an optional screenshot, present.
  // Draws a frame; with `shot`, also saves it there.
  engine::Result<void> Draw(const std::string* shot) {
    const glm::ivec2 size = window_->DrawableSize();
    if (size.x <= 0 || size.y <= 0) {
      if (shot) return engine::MakeError(engine::Errc::Failed, "screenshot: the window is minimised");
      return {};
    }
    const auto t0 = Clock::now();
    scene_->Build(engine_->world(), glm::vec2(size), frame_);
    const auto built = Clock::now();
    renderer_->Render(frame_);
    const auto rendered = Clock::now();
    engine::Result<void> taken;
    if (shot) taken = renderer_->Screenshot(*shot);
    const engine::render::FrameStats stats = renderer_->stats();
    const auto shotTaken = Clock::now();
    renderer_->Present();
    const auto t1 = Clock::now();
    if (firstPresentMs_ == 0) {
      firstPresentMs_ = MsSince(kProcessStart, t1);
      firstDraw_ = {MsSince(kProcessStart, t0), MsSince(t0, built), MsSince(built, rendered), MsSince(shotTaken, t1)};
      firstPeakMb_ = PeakRssMb();
    }
    if (!shot) {
      if (drawn_ > 0) interval_.Add(MsSince(lastPresent_, t1));
      draw_.Add(MsSince(t0, t1));
      ++drawn_;
      drawCalls_ += stats.drawCalls;
      triangles_ += stats.triangles;
    }
    lastPresent_ = t1;
    return taken;
  }

 private:
  engine::render::WindowInput::Sizes Sizes() const { return {window_->Size(), window_->DrawableSize()}; }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<engine::render::SceneRenderer> scene_;
  engine::render::WindowInput input_;
  engine::Engine* engine_ = nullptr;
  DrawStep* step_ = nullptr;
  engine::render::RenderFrame frame_;
  std::string describe_;

  TimeHistogram interval_, draw_;
  std::size_t drawn_ = 0;
  std::int64_t drawCalls_ = 0, triangles_ = 0;
  std::array<double, 3> startup_{};
  double firstPresentMs_ = 0;
  std::array<double, 4> firstDraw_{};  // its start after the process's, then world to frame, render, present
  double firstPeakMb_ = 0;
  Clock::time_point lastPresent_;
  Clock::time_point lastFrame_ = Clock::now();
};

void DrawStep::OnRender(engine::Services&) {
  if (presenter) (void)presenter->Draw(nullptr);  // without a shot it cannot fail
}

}  // namespace

std::unique_ptr<Presenter> CreateWindowPresenter() { return std::make_unique<WindowPresenter>(); }

}  // namespace app
