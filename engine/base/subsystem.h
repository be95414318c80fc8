#pragma once
// A service the engine root drives from above: input, physics, audio, debug
// lines, drawing. The root calls each hook once per frame in its fixed order
// (see engine/root/engine.h) and hands it the engine's services
// (engine/base/services.h); a subsystem never includes the root.
namespace engine {

class Services;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnInput(Services&) {}
  virtual void OnFixedStep(Services&, float /*dt*/) {}
  virtual void OnAfterUpdate(Services&) {}
  virtual void OnRender(Services&) {}
  virtual void OnPause(Services&, bool /*paused*/) {}
};

}  // namespace engine
