#pragma once
// A service the engine root drives from above: input, physics, audio, debug
// lines, drawing. The root calls each hook once per frame in its fixed order
// (see engine/root/engine.h); a subsystem includes this header, never the root.
namespace engine {

class Engine;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnInput(Engine&) {}
  virtual void OnFixedStep(Engine&, float /*dt*/) {}
  virtual void OnAfterUpdate(Engine&) {}
  virtual void OnRender(Engine&) {}
  virtual void OnPause(Engine&, bool /*paused*/) {}
};

}  // namespace engine
