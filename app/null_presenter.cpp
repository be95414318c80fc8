// The null presenter: headless runs. Nothing is drawn and nothing is heard; the
// clock moves by the fixed frame time, as fast as the machine runs.
#include <memory>
#include <string>

#include "app/presenter.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene_render/sprite_set.h"

namespace app {
namespace {

class NullPresenter : public Presenter {
 public:
  bool HasWindow() const override { return false; }
  // A phone's portrait screen unless told a size.
  ScreenSize Screen(const WindowOptions& opts, bool sizeGiven) const override {
    return sizeGiven ? ScreenSize{opts.width, opts.height} : ScreenSize{1080, 1920};
  }
  // The sprites' sizes without their pixels, so layouts match a window's.
  engine::Result<void> Open(const WindowOptions&, engine::Engine& eng) override {
    engine::render::RegisterSpriteSizes(eng.assetsDir());
    return {};
  }
  bool Pump(engine::Engine&) override { return true; }
  double FrameTime(const engine::Engine&, double fixedDt) override { return fixedDt; }
  bool EndsUnattended() const override { return true; }
  engine::Result<void> Screenshot(const std::string& path) override {
    engine::LogWarning("screenshot " + path + ": headless runs draw nothing");
    return {};
  }
  std::string StatsReport() const override { return {}; }
};

}  // namespace

std::unique_ptr<Presenter> CreateNullPresenter() { return std::make_unique<NullPresenter>(); }

}  // namespace app
