// The world: the scene's objects and the components' life. Sections, in file order:
//   objects              construction, CreateObject, AdoptRoot, ReleaseRoot
//   activation/dispatch  GoLive, GoDormant, Wake, activation notices, MergePending,
//                        RunStarts and the Dispatch* hooks the engine root calls
//   destruction          Destroy (deferred), DestroyImmediate, DontDestroyOnLoad, DestroyNow
//   lookups              Find (names and paths), FindWithTag, FindObjectsWithTag, PathOf
//   copies of templates  CloneTree, Instantiate, ActivateTree
//   scenes               UnloadSceneObjects, CommitScene, LoadScene, LoadSceneAsync,
//                        RunAsyncLoads, EndOfFrame
#include "engine/scene/world.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/base/assert.h"
#include "engine/base/services.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/sequence.h"

namespace engine {

// Tree surgery for the helpers below, which are not members of World.
struct ObjectAccess {
  // These two touch only the raw child list and the parent pointer. Neither sets world_ nor tells
  // anyone about activation, so the caller keeps both ends of a link in step.
  static std::vector<std::unique_ptr<Object>>& children(Object* o) { return o->children_; }
  static void SetParentLink(Object* o, Object* p) { o->parent_ = p; }
};

World::World(Services* services) : services_(services) {}

World& CurrentWorld() {
  Services* s = Services::Current();
  SF_ASSERT(s, "engine::CurrentWorld() called before an engine exists: create an engine::Engine first");
  return s->world();
}

// DestroyNow takes the root out of roots_, which is what ends this loop; a root created by an
// OnDestroy is picked up by a later pass. The services must outlive the world, because DestroyNow
// still calls the scheduler.
World::~World() {
  // Tear down without callbacks into half-destroyed engine services: OnDisable and
  // OnDestroy still run, roots last-created first.
  while (!roots_.empty()) DestroyNow(roots_.back().get());
}

// With a parent, the new object joins the parent's world, which need not be this one. No
// activation is needed, as the object has no components yet.
Object* World::CreateObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(std::move(name));
  Object* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    raw->world_ = parent->world_;
    parent->children_.push_back(std::move(o));
    parent->LayoutChanged();
  } else {
    raw->world_ = this;
    roots_.push_back(std::move(o));
  }
  return raw;
}

// Takes ownership but wakes nothing. Instantiate follows it with ActivateTree, and CommitScene
// wakes the components in creation order afterwards.
void World::AdoptRoot(std::unique_ptr<Object> o) {
  o->parent_ = nullptr;
  o->SetWorldRecursive(this);
  roots_.push_back(std::move(o));
}

// Hands ownership to the caller without running callbacks or clearing the object's world. Returns
// null when o is not a root of this world.
std::unique_ptr<Object> World::ReleaseRoot(Object* o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& p) { return p.get() == o; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  roots_.erase(it);
  return out;
}

// --- activation and dispatch lists -------------------------------------------

void World::GoLive(Component* c) {
  if (c->live_) return;
  // The serial is given once and kept, so a component that is disabled and enabled again returns
  // to its old place in the dispatch order.
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  c->live_ = true;
  Slot s{c->serial_, c};
  // Inserting now would shift the slots a running dispatch is indexing, so the slot waits for
  // MergePending.
  if (dispatching_)
    pendingLive_.push_back(s);
  else
    InsertLive(s);
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
  }
  // Called last, with the bookkeeping complete: an OnEnable that disables its own component finds
  // it live, and GoDormant can undo the whole entry.
  c->OnEnable();
}

// Empties the component's slots instead of erasing them, so the indexes of a running dispatch stay
// valid. The dirty flags tell MergePending which lists to sweep.
void World::GoDormant(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  // An emptied slot keeps its serial, so the list stays sorted and the binary search keeps
  // working.
  auto it = std::lower_bound(live_.begin(), live_.end(), c->serial_, [](const Slot& a, uint64_t v) { return a.serial < v; });
  if (it != live_.end() && it->c == c) {
    it->c = nullptr;
    liveDirty_ = true;
  }
  for (int h = 0; h < kHookCount; ++h) {
    auto& list = hooked_[h];
    auto at = std::lower_bound(list.begin(), list.end(), c->serial_, [](const Slot& a, uint64_t v) { return a.serial < v; });
    // The component may be absent from this list, because its type lacks the hook or its slot is
    // still pending. The search then lands on a neighbour, which must not be cleared.
    if (at != list.end() && at->c == c) {
      at->c = nullptr;
      hookedDirty_[h] = true;
    }
  }
  for (auto& p : pendingLive_)
    if (p.c == c) p.c = nullptr;
  // The handle stays in pendingStart_. Going live again before RunStarts queues a second one, and
  // the started_ test there keeps Start to a single call.
  c->startQueued_ = false;
  c->OnDisable();
}

// The flag is set before the call, so Awake cannot be entered twice if it toggles its own
// component. Taking the serial here makes dispatch follow the order of waking, not of enabling,
// and components added by Awake come after this one.
void World::Wake(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  c->Awake();
}

void World::OnComponentAdded(Component* c) {
  // On an inactive object the component stays asleep until OnActivated reaches it.
  if (!c->owner_->activeInHierarchy()) return;
  Wake(c);
  // Tested again because Awake may have disabled the component or deactivated its object. A
  // disabled component still gets its Awake, but does not go live.
  if (c->enabled_ && c->owner_ && c->owner_->activeInHierarchy()) GoLive(c);
}

// Wakes an object's own components before its children, so a parent's Awake comes first. Only
// activeSelf_ is tested on entry: the caller must know that the ancestors are active.
void World::OnActivated(Object* o) {
  if (!o->activeSelf_ || o->destroying_) return;
  // Copy the list: Awake may add components.
  std::vector<Component*> comps;
  comps.reserve(o->components_.size());
  for (auto& c : o->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // An earlier Awake may have switched the object off; the rest of its components and its
    // children then wait for the next activation.
    if (!o->activeInHierarchy()) return;
    Wake(c);
    if (c->enabled_ && !c->live_ && o->activeInHierarchy()) GoLive(c);
  }
  // Indexed, with the size read afresh, because an Awake further down may append children here;
  // those are visited too.
  for (size_t i = 0; i < o->children_.size(); ++i) OnActivated(o->children_[i].get());
}

void World::OnDeactivated(Object* o) {
  for (auto& c : o->components_) {
    GoDormant(c.get());
    // Sequences end when the object is deactivated. Disabling just the component goes through
    // OnComponentEnabledChanged, which leaves them running.
    services_->scheduler().StopAll(c.get());
  }
  for (size_t i = 0; i < o->children_.size(); ++i)
    if (o->children_[i]->activeSelf_) OnDeactivated(o->children_[i].get());
}

void World::OnComponentEnabledChanged(Component* c) {
  if (!c->owner_->activeInHierarchy()) return;
  if (c->enabled_) {
    Wake(c);
    GoLive(c);
  } else {
    GoDormant(c);
  }
}

// New components have the highest serials: the end is the usual place.
void World::InsertBySerial(std::vector<Slot>& list, const Slot& s) {
  if (list.empty() || list.back().serial < s.serial) {
    list.push_back(s);
    return;
  }
  // After a quick disable and enable, an emptied slot with the same serial may still be in the
  // list. The new slot goes in front of it, so the search in GoDormant finds the live one first.
  auto it = std::lower_bound(list.begin(), list.end(), s.serial, [](const Slot& a, uint64_t v) { return a.serial < v; });
  list.insert(it, s);
}

std::uint8_t World::HookBit(int hook) {
  // The position in this table is the Hook value, so its order must match the enum's.
  constexpr std::uint8_t bits[kHookCount] = {Component::kNoFixedUpdate, Component::kNoUpdate, Component::kNoLateUpdate,
                                             Component::kNoOnGUI};
  return bits[hook];
}

// live_ takes every component, while a hook's list leaves out those already known to lack that
// hook. A newcomer enters each list until Dispatch has called the hook once.
void World::InsertLive(const Slot& s) {
  InsertBySerial(live_, s);
  for (int h = 0; h < kHookCount; ++h)
    if (!(s.c->unhooked_ & HookBit(h))) InsertBySerial(hooked_[h], s);
}

// Changes list sizes, so it must run only when no dispatch loop is indexing them. A pending slot
// emptied by GoDormant in the meantime is dropped here.
void World::MergePending() {
  if (!pendingLive_.empty()) {
    for (auto& s : pendingLive_)
      if (s.c) InsertLive(s);
    pendingLive_.clear();
  }
  if (liveDirty_) {
    std::erase_if(live_, [](const Slot& s) { return s.c == nullptr; });
    liveDirty_ = false;
  }
  for (int h = 0; h < kHookCount; ++h)
    if (hookedDirty_[h]) {
      std::erase_if(hooked_[h], [](const Slot& s) { return s.c == nullptr; });
      hookedDirty_[h] = false;
    }
}

template <class F>
void World::Dispatch(Hook hook, F&& f) {
  dispatching_ = true;
  auto& list = hooked_[hook];
  const std::uint8_t bit = HookBit(hook);
  // The size is fixed for the loop: newcomers are parked in pendingLive_ and removals only empty a
  // slot.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].c;
    // A live component whose Start has not run yet is passed over but keeps its slot, so it joins
    // in after RunStarts.
    if (!c || !c->started_) continue;
    f(c);
    // The base hook ran: this type has none, so leave it out from now on. The
    // slot is looked at again, as the hook may have destroyed the component.
    if (list[i].c == c && (c->unhooked_ & bit)) {
      list[i].c = nullptr;
      hookedDirty_[hook] = true;
    }
  }
  dispatching_ = false;
  // Components enabled during this hook are merged now, so the next hook dispatched already
  // reaches those that have started.
  MergePending();
}

void World::RunStarts() {
  // The swap lets Start queue further components into pendingStart_ without disturbing this loop;
  // they start at the next RunStarts. Both vectors keep their capacity for reuse.
  startBuffer_.swap(pendingStart_);
  for (auto& h : startBuffer_) {
    Component* c = h.get();
    if (!c) continue;
    c->startQueued_ = false;
    // A component disabled since it was queued is skipped without being marked as started, so
    // enabling it later queues it again.
    if (c->live_ && !c->started_) {
      // Set before the call, so a Start that disables and enables its own component does not queue
      // itself a second time.
      c->started_ = true;
      c->Start();
    }
  }
  startBuffer_.clear();
}

void World::DispatchFixedUpdate() {
  Dispatch(kFixedUpdateHook, [](Component* c) { c->FixedUpdate(); });
}
void World::DispatchUpdate() {
  Dispatch(kUpdateHook, [](Component* c) { c->Update(); });
}
void World::DispatchLateUpdate() {
  Dispatch(kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
}
void World::DispatchOnGUI() {
  Dispatch(kOnGUIHook, [](Component* c) { c->OnGUI(); });
}
void World::DispatchApplicationPause(bool paused) {
  // Every live component hears it, started or not.
  dispatching_ = true;
  for (size_t i = 0; i < live_.size(); ++i)
    if (Component* c = live_[i].c) c->OnApplicationPause(paused);
  dispatching_ = false;
  MergePending();
}

// Skips slots emptied but not yet swept. Components waiting in pendingLive_ are not counted until
// they are merged.
size_t World::liveComponentCount() const {
  size_t n = 0;
  for (auto& s : live_)
    if (s.c) ++n;
  return n;
}

// --- destruction --------------------------------------------------------------

void World::Destroy(Object* o) {
  // The flag makes a second request do nothing. It does not stop the object's hooks, which go on
  // until EndOfFrame.
  if (!o || o->destroying_) return;
  o->destroying_ = true;
  destroyObjects_.emplace_back(o);
}

void World::Destroy(Component* c) {
  if (!c) return;
  // The same component may be queued twice: the first entry deletes it, and the second handle then
  // reads empty.
  destroyComponents_.emplace_back(c);
}

void World::DestroyImmediate(Object* o) {
  if (o) DestroyNow(o);
}

void World::DontDestroyOnLoad(Object* o) {
  if (!o) return;
  while (o->parent_) o = o->parent_;
  // UnloadSceneObjects and CommitScene read the mark on roots only, so it goes on the topmost
  // ancestor and the whole tree survives with it.
  o->dontDestroyOnLoad_ = true;
}

namespace {
void CollectPreorder(Object* o, std::vector<Object*>& out) {
  out.push_back(o);
  for (auto& c : ObjectAccess::children(o)) CollectPreorder(c.get(), out);
}
}  // namespace

// Works in passes over the whole subtree, parents first: mark, then OnDisable, then OnDestroy. So
// the OnDisable calls are over before the first OnDestroy, and the tree is still linked while both
// run.
void World::DestroyNow(Object* o) {
  std::vector<Object*> all;
  CollectPreorder(o, all);
  // Marked before the callbacks, so a deferred Destroy on part of this tree is ignored and
  // OnActivated will not revive it.
  for (Object* x : all) x->destroying_ = true;
  for (Object* x : all)
    for (auto& c : x->components_) GoDormant(c.get());
  for (Object* x : all)
    for (auto& c : x->components_) {
      services_->scheduler().StopAll(c.get());
      // OnDestroy is paired with Awake: a component that never woke is deleted without it.
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  std::unique_ptr<Object> owned;
  if (o->parent_) {
    auto& list = o->parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
      o->parent_->LayoutChanged();
    }
  } else {
    owned = ReleaseRoot(o);
  }
  // owned goes out of scope here: children, components and handles die with it.
}

void World::DestroyComponentNow(Component* c) {
  // Read first, because c is deleted by the erase below and the layout notice still needs its
  // owner.
  Object* o = c->owner_;
  GoDormant(c);
  services_->scheduler().StopAll(c);
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
  o->LayoutChanged();
}

// --- lookups ------------------------------------------------------------------

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree, even children
// that are active themselves.
Object* FindActiveByName(Object* o, std::string_view name) {
  if (!o->activeSelf()) return nullptr;
  if (o->name() == name) return o;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (Object* r = FindActiveByName(o->GetChild(i), name)) return r;
  return nullptr;
}
void CollectTagged(Object* o, std::string_view tag, std::vector<Object*>& out) {
  if (!o->activeSelf()) return;
  if (o->tag() == tag) out.push_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) CollectTagged(o->GetChild(i), tag, out);
}
// The first of CollectTagged's order, found without a list: callers ask every frame.
Object* FirstTagged(Object* o, std::string_view tag) {
  if (!o->activeSelf()) return nullptr;
  if (o->tag() == tag) return o;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (Object* found = FirstTagged(o->GetChild(i), tag)) return found;
  return nullptr;
}
}  // namespace

Object* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view root = nameOrPath.substr(0, slash);
    // For "/Canvas/MainMenu/Start" the leading slash is dropped, the root is "Canvas" and
    // "MainMenu/Start" is looked up below it. Several roots may share a name, so a miss or an
    // inactive result moves on to the next.
    for (auto& r : roots_) {
      if (r->name() != root) continue;
      Object* o = r->Find(nameOrPath.substr(slash + 1));
      if (o && o->activeInHierarchy()) return o;
    }
    return nullptr;
  }
  for (auto& r : roots_)
    if (Object* o = FindActiveByName(r.get(), nameOrPath)) return o;
  return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
  for (auto& r : roots_)
    if (Object* found = FirstTagged(r.get(), tag)) return found;
  return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& r : roots_) CollectTagged(r.get(), tag, out);
  return out;
}

std::string World::PathOf(const Object* o) {
  std::string path;
  // Built from the leaf upwards: "Start", "MainMenu/Start", "Canvas/MainMenu/Start". A null object
  // gives an empty path.
  for (; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

// --- copies of templates ------------------------------------------------------

namespace {
// Maps originals to their copies. A pointer not in the map comes back unchanged, so references to
// objects outside the template stay as they were.
struct CloneMaps : RefRemapper {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
  Object* Map(Object* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* Map(Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// Builds a detached copy with no world set here. Copied fields still point into the template; made
// lists the components whose references Instantiate must remap.
std::unique_ptr<Object> CloneTree(const Object* src, CloneMaps& maps, std::vector<std::pair<Component*, const ComponentType*>>& made) {
  auto o = std::make_unique<Object>(src->name());
  o->SetTag(src->tag());
  o->SetActive(src->activeSelf());
  o->transform().SetLocalPosition(src->transform().localPosition());
  o->transform().SetLocalRotation(src->transform().localRotation());
  o->transform().SetLocalScale(src->transform().localScale());
  maps.objects[src] = o.get();
  for (auto& c : src->components()) {
    const Component& held = *c;  // typeid of a plain reference: no side effects
    const ComponentType* t = ComponentRegistry::Get().Find(std::type_index(typeid(held)));
    if (!t) {
      LogWarning("Instantiate: component of an unregistered type on '" + src->name() + "' is not copied");
      // The skipped component has no entry in maps, so a copied reference to it keeps pointing at
      // the template's own.
      continue;
    }
    auto copy = t->create();
    for (auto& f : t->fields) f.copy(*copy, *c);
    copy->SetEnabled(c->enabled());
    maps.components[c.get()] = copy.get();
    made.emplace_back(copy.get(), t);
    o->AddComponent(std::move(copy));
  }
  for (size_t i = 0; i < src->childCount(); ++i) {
    auto child = CloneTree(src->GetChild(i), maps, made);
    ObjectAccess::SetParentLink(child.get(), o.get());
    ObjectAccess::children(o.get()).push_back(std::move(child));
  }
  return o;
}
}  // namespace

Object* World::Instantiate(const Object* templ, Object* parent) {
  if (!templ) return nullptr;
  CloneMaps maps;
  std::vector<std::pair<Component*, const ComponentType*>> made;
  auto root = CloneTree(templ, maps, made);
  // Remapping waits until the whole tree exists, since a field on the root may refer to the last
  // child.
  for (auto& [c, t] : made)
    for (auto& f : t->fields) f.remap(*c, maps);
  Object* raw = root.get();
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(std::move(root));
    parent->LayoutChanged();
    raw->SetWorldRecursive(parent->world_);
  } else {
    AdoptRoot(std::move(root));
  }
  // Comes last, so Awake sees the copy with its parent, its world and its remapped references in
  // place.
  ActivateTree(raw);
  return raw;
}

Object* World::Instantiate(const Object* templ, const Vec3& position, const Quat& rotation, Object* parent) {
  if (!templ) return nullptr;
  // Place before activation, so Awake sees the final pose.
  bool wasActive = templ->activeSelf();
  // CloneTree copies this flag, so the clone starts switched off and ActivateTree does nothing
  // with it. The template gets its own value back straight afterwards, and an inactive template
  // yields an inactive copy.
  const_cast<Object*>(templ)->activeSelf_ = false;
  Object* o = Instantiate(templ, parent);
  const_cast<Object*>(templ)->activeSelf_ = wasActive;
  o->transform().SetPosition(position);
  o->transform().SetRotation(rotation);
  o->SetActive(wasActive);
  return o;
}

void World::ActivateTree(Object* o) {
  if (o->activeInHierarchy()) OnActivated(o);
}

// --- scenes -------------------------------------------------------------------

void World::UnloadSceneObjects() {
  // Collected first, because DestroyNow erases from roots_ and would upset a loop over it.
  std::vector<Object*> doomed;
  for (auto& r : roots_)
    if (!r->dontDestroyOnLoad_) doomed.push_back(r.get());
  for (Object* o : doomed) DestroyNow(o);
}

void World::CommitScene(const std::string& name, BuiltScene built) {
  UnloadSceneObjects();
  // Set between unloading and waking: OnDestroy in the old scene still reads the old name, Awake
  // in the new one reads the new name.
  activeScene_ = name;
  // A scene loaded again brings its surviving objects again (the camera, the canvas):
  // the ones already alive are kept and the new copies are dropped unborn, so the
  // run keeps one director, one menu controller, one sound manager.
  std::vector<std::unique_ptr<Object>> dropped;
  for (auto& r : built.roots) {
    bool twin = false;
    if (r->dontDestroyOnLoad_)
      for (auto& old : roots_)
        if (old->dontDestroyOnLoad_ && old->name() == r->name()) twin = true;
    if (twin)
      dropped.push_back(std::move(r));
    else
      AdoptRoot(std::move(r));
  }
  if (!dropped.empty()) {
    std::vector<Object*> gone;
    for (auto& d : dropped) CollectPreorder(d.get(), gone);
    // creationOrder holds plain pointers, so the components of dropped copies must leave it or the
    // loop below would wake them.
    std::erase_if(built.creationOrder, [&](Component* c) { return std::find(gone.begin(), gone.end(), c->owner_) != gone.end(); });
  }
  for (Component* c : built.creationOrder) {
    // Checked per component, as an earlier Awake may have deactivated or destroyed this one's
    // object. Components of inactive objects are left for OnActivated.
    if (!c->owner_ || !c->owner_->activeInHierarchy() || c->owner_->destroying_) continue;
    Wake(c);
    if (c->enabled_ && c->owner_->activeInHierarchy()) GoLive(c);
  }
}

Result<void> World::LoadScene(const std::string& name) {
  auto b = std::make_shared<SceneLoad>();
  b->name_ = name;
  // The scene is built in full before anything is unloaded, so a failed build leaves the current
  // scene running.
  auto built = BuildSceneFile(name, services_->assetsDir());
  if (!built) {
    LogError(built.error().message);
    if (onLoadError) onLoadError(built.error().message);
    return built.error();
  }
  b->built_ = std::move(built).value();
  if (inFrame_) {
    // Swapped in at the end of this frame, so no running handler loses its object.
    b->stage_ = 2;
    // Already built and placed at the front, it is committed before the async loads that are
    // waiting.
    loads_.insert(loads_.begin(), b);
  } else {
    CommitScene(name, std::move(b->built_));
  }
  return {};
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
  auto l = std::make_shared<SceneLoad>();
  l->name_ = name;
  loads_.push_back(l);
  return l;
}

// Stage 0 reads the file, 1 builds the objects, 2 commits them. Reading and building each end the
// call, so a lone load shows progress 0.3, then 0.9, and finishes on the third call. A commit or a
// failure goes straight on to the next load.
void World::RunAsyncLoads() {
  // One load advances at a time, in the order they were started.
  while (!loads_.empty()) {
    // A copy of the shared pointer, so the load outlives its removal from loads_.
    auto l = loads_.front();
    if (l->stage_ == 0) {
      std::string path = ScenePath(services_->assetsDir(), l->name_);
      auto text = ReadRegularFile(path);
      if (!text) {
        l->failed_ = true;
        l->error_ = "scene '" + l->name_ + "': " + text.error().message;
      } else {
        l->text_ = std::move(*text);
        l->stage_ = 1;
        l->progress_ = 0.3f;
        return;
      }
    } else if (l->stage_ == 1) {
      auto built = BuildScene(l->text_, ScenePath(services_->assetsDir(), l->name_), services_->assetsDir());
      if (!built) {
        l->failed_ = true;
        l->error_ = built.error().message;
      } else {
        l->built_ = std::move(built).value();
        l->text_.clear();
        l->stage_ = 2;
        l->progress_ = 0.9f;
        return;
      }
    } else {
      // Removed before the commit, because an Awake in the new scene may itself start a load and
      // change the front of the list.
      loads_.erase(loads_.begin());
      CommitScene(l->name_, std::move(l->built_));
      l->progress_ = 1;
      l->done_ = true;
      continue;
    }
    // failed
    loads_.erase(loads_.begin());
    LogError(l->error_);
    if (onLoadError) onLoadError(l->error_);
  }
}

// Loads come first, so requests for objects of an unloaded scene find empty handles, and a Destroy
// called from a new scene's Awake is honoured in the same frame.
void World::EndOfFrame() {
  RunAsyncLoads();
  // Deferred destruction: objects and components asked for during this frame.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    // The batch is moved out because OnDestroy may ask for more destruction; those requests land
    // in the emptied list and the outer loop repeats until both lists are empty.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : comps)
      if (Component* c = h.get()) DestroyComponentNow(c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& h : objs)
      if (Object* o = h.get()) DestroyNow(o);
  }
  MergePending();
}

}  // namespace engine
