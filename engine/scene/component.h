#pragma once
// Components: behaviour attached to an object. The engine calls the hooks below;
// every hook is optional. Order of calls:
//   Awake, OnEnable   when created on an active object (or at its first activation)
//   Start             once, before the first FixedUpdate/Update of the component
//   FixedUpdate       every physics step; Update, LateUpdate every frame; OnGUI
//                     in the immediate-mode pass (windowed runs only)
//   OnDisable         when the component or its object stops being active
//   OnDestroy         when destroyed (end of the frame, or at scene unload)
// Hooks are dispatched in creation order.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/sequence.h"

namespace engine {

class Object;
class Transform;
class World;

struct Collision {
  Object* other = nullptr;          // the object we hit
  Component* otherCollider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  Vec3 relativeVelocity{0, 0, 0};
};

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object* gameObject() const { return owner_; }
  Transform& transform() const;
  World* world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  // The registered type name (scene files use it).
  std::string_view TypeName() const;

  // Timed sequences and repeated calls owned by this component.
  SequenceHandle StartCoroutine(Sequence seq);
  void StopCoroutine(SequenceHandle h);
  void StopAllCoroutines();
  SequenceHandle Invoke(std::function<void()> fn, float delay);
  SequenceHandle InvokeRepeating(std::function<void()> fn, float first, float every);
  void CancelInvoke() { StopAllCoroutines(); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The four per-frame hooks: the first call of one a component leaves as it is
  // tells the world to stop calling it, so thousands of meshes and bones cost
  // nothing per frame. An override must not call these base versions.
  virtual void FixedUpdate() { unhooked_ |= kNoFixedUpdate; }
  virtual void Update() { unhooked_ |= kNoUpdate; }
  virtual void LateUpdate() { unhooked_ |= kNoLateUpdate; }
  virtual void OnGUI() { unhooked_ |= kNoOnGUI; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  bool started() const { return started_; }

 private:
  friend class World;
  friend class Object;
  Object* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;       // OnEnable has run without a matching OnDisable
  bool startQueued_ = false;
  int order_ = 0;           // creation order tie-break from scene files
  static constexpr std::uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoOnGUI = 8;
  std::uint8_t unhooked_ = 0;  // per-frame hooks this component's type does not have
  uint64_t serial_ = 0;     // creation serial, for dispatch order
};

}  // namespace engine
