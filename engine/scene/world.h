#pragma once
// The World holds the live scene: its root objects (the loaded scene and the
// objects marked to survive loads), the dispatch lists of active components,
// deferred destruction and scene loading.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/scene/object.h"

namespace engine {

class Services;
class SceneLoad;
struct BuiltScene;

class World {
 public:
  // The services its components use (the clocks, the sequences, the asset folder).
  explicit World(Services* services);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Services* services() const { return services_; }

  // A new empty object: a root, or the last child of parent.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // A copy of the template's subtree with its components and field values;
  // references into the subtree point at the copies. parent nullptr: a root.
  Object* Instantiate(const Object* templ, Object* parent = nullptr);
  Object* Instantiate(const Object* templ, const Vec3& position, const Quat& rotation, Object* parent = nullptr);

  // Deferred to the end of the frame. Handles read empty afterwards.
  void Destroy(Object* o);
  void Destroy(Component* c);
  void DestroyImmediate(Object* o);
  void DontDestroyOnLoad(Object* o);

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

  // Active objects only, like a player would see them. Name or "A/B/C" path.
  Object* Find(std::string_view nameOrPath) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Path from the root, "Canvas/MainMenu/Start".
  static std::string PathOf(const Object* o);

  // Scenes. The load finishes at the end of the current frame (at once outside a
  // frame); the async form spreads the work over frames and reports progress.
  const std::string& activeSceneName() const { return activeScene_; }
  Result<void> LoadScene(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Called once per frame by the engine: load progress, then deferred destruction.
  void EndOfFrame();
  // Scene loads that failed since the last call (file + message).
  std::function<void(const std::string&)> onLoadError;

  // Dispatch, called by the engine's frame loop.
  void RunStarts();
  void DispatchFixedUpdate();
  void DispatchUpdate();
  void DispatchLateUpdate();
  void DispatchOnGUI();
  void DispatchApplicationPause(bool paused);
  size_t liveComponentCount() const;

  // Engine-internal: hooks from Object.
  void OnComponentAdded(Component* c);
  void OnActivated(Object* o);
  void OnDeactivated(Object* o);
  void OnComponentEnabledChanged(Component* c);
  void AdoptRoot(std::unique_ptr<Object> o);
  std::unique_ptr<Object> ReleaseRoot(Object* o);
  // Builds scene content detached, then swaps it in. Used by the scene loader.
  void CommitScene(const std::string& name, BuiltScene built);
  void ActivateTree(Object* o);

 private:
  struct Slot {
    uint64_t serial;
    Component* c;
  };
  // The per-frame hooks, each with its own list of the live components that have
  // it (in creation order, like live_).
  enum Hook { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kOnGUIHook, kHookCount };
  template <class F>
  void Dispatch(Hook hook, F&& f);
  void InsertLive(const Slot& s);
  static void InsertBySerial(std::vector<Slot>& list, const Slot& s);
  static std::uint8_t HookBit(int hook);
  void Wake(Component* c);  // Awake, once
  void GoLive(Component* c);
  void GoDormant(Component* c);
  void DestroyNow(Object* o);
  void DestroyComponentNow(Component* c);
  void MergePending();
  void UnloadSceneObjects();
  void RunAsyncLoads();
  void ApplyPendingSyncLoad();

  Services* services_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Slot> live_;
  std::vector<Slot> pendingLive_;
  std::vector<Slot> hooked_[kHookCount];
  bool hookedDirty_[kHookCount] = {};
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Component>> startBuffer_;
  std::vector<Handle<Object>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  std::string pendingSyncLoad_;
  std::string activeScene_;
  uint64_t nextSerial_ = 1;
  bool dispatching_ = false;
  bool liveDirty_ = false;
  bool inFrame_ = false;

 public:
  void SetInFrame(bool f) { inFrame_ = f; }
  bool inFrame() const { return inFrame_; }
};

// The current engine's world; stops with a sentence when no engine exists.
World& CurrentWorld();

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (auto& r : roots_)
    if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
  return out;
}

}  // namespace engine
