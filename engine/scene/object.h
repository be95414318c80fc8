#pragma once
// Scene objects: a name, a tag, an own and an effective active flag, ordered
// children, a transform and components. Objects own their children and their
// components; the World owns the roots. Destruction is deferred to the end of the
// frame (see World::Destroy); handles to a destroyed object read empty.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/base/math.h"

namespace engine {

class Component;
class Object;
class World;

class Transform {
 public:
  explicit Transform(Object* owner) : owner_(owner) {}

  Object* gameObject() const { return owner_; }
  Transform* parent() const;

  // Local pose, relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Changed();
  }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) {
    localRotation_ = QuatFromEuler(e);
    Changed();
  }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);
  // The delta is along the world axes: adding it to the world position and going through
  // SetPosition converts it for a rotated or scaled parent.
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees);  // about the local axes

  // A number that changes whenever the world pose (this or anything above it,
  // or the parent) may have changed: equal numbers, same world matrix.
  std::uint64_t worldVersion() const { return ValidateWorld(); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  // Rotation only, so a unit direction keeps its length; TransformVector applies the scale as
  // well.
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;

 private:
  // The world matrix is kept and rebuilt only when this pose, an ancestor's pose
  // or the parent changed since: every change takes a fresh number from one
  // counter, and a kept matrix remembers the numbers it was built from.
  void Changed();
  std::uint64_t ValidateWorld() const;

  Object* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t localVersion_ = 0;
  mutable Mat4 world_{1};
  mutable std::uint64_t worldVersion_ = 0;  // 0: never built
  mutable std::uint64_t builtFromLocal_ = 0;
  mutable std::uint64_t builtFromParent_ = 0;
  mutable const Transform* builtUnder_ = nullptr;
  static inline std::uint64_t clock_ = 0;
};

class Object : public Trackable {
 public:
  explicit Object(std::string name = "GameObject");
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  World* world() const { return world_; }
  Object* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  // An index past the end gives nullptr.
  Object* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  // New parent (nullptr: a root of the world). worldPositionStays keeps the world pose.
  void SetParent(Object* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Object* ancestor) const;  // true for the object itself too

  // "A/B/C" below this object; inactive children are found too.
  Object* Find(std::string_view path) const;
  Object* FindChild(std::string_view name) const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  bool isDestroying() const { return destroying_; }

  // Counts every change of parent anywhere, so caches of what lies above an
  // object know when to look again.
  static std::uint64_t reparentings() { return reparentings_; }

  // Objects a UI layout keeps are watched: a change of their pose, activity,
  // children, components or a component's enabled flag moves one counter, so a
  // layout whose counter has not moved knows its tree is as it left it.
  void WatchForLayout() { layoutWatched_ = true; }
  void LayoutChanged() {
    if (layoutWatched_) ++layoutClock_;
  }
  static std::uint64_t layoutClock() { return layoutClock_; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneBuilder;
  friend struct ObjectAccess;

  void SetWorldRecursive(World* w);
  void PropagateActive(bool wasActive);
  template <class T>
  T* FindBelow(bool includeInactive) const;
  template <class T>
  void CollectBelow(std::vector<T*>& out, bool includeInactive) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool dontDestroyOnLoad_ = false;
  bool destroying_ = false;
  bool layoutWatched_ = false;
  Transform transform_;
  World* world_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  static inline std::uint64_t reparentings_ = 0;
  static inline std::uint64_t layoutClock_ = 0;
};

inline void Transform::Changed() {
  localVersion_ = ++clock_;
  owner_->LayoutChanged();
}

}  // namespace engine

#include "engine/scene/component.h"

namespace engine {

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  // Taken before the move, which leaves c empty.
  T* raw = c.get();
  // T cannot be deduced from this call, so it resolves to the overload taking a unique_ptr to
  // Component, which sets the owner and informs the world.
  AddComponent(std::move(c));
  return raw;
}

template <class T>
T* Object::GetComponent() const {
  // dynamic_cast also matches classes derived from T, so asking for a base type works. The
  // component added first wins.
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

// The ancestors are checked once at the top; below it an inactive child is
// enough to skip its subtree, so a walk costs one visit per object.
template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  return FindBelow<T>(includeInactive);
}

template <class T>
T* Object::FindBelow(bool includeInactive) const {
  if (auto* t = GetComponent<T>()) return t;
  for (auto& ch : children_)
    if (includeInactive || ch->activeSelf_)
      if (auto* t = ch->FindBelow<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  CollectBelow<T>(out, includeInactive);
}

template <class T>
void Object::CollectBelow(std::vector<T*>& out, bool includeInactive) const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (auto& ch : children_)
    if (includeInactive || ch->activeSelf_) ch->CollectBelow<T>(out, includeInactive);
}

template <class T>
T* Object::GetComponentInParent() const {
  // Starts at the object itself and climbs to the root; active flags play no part here, unlike in
  // the searches through children.
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
