/*
 * Implements the transform hierarchy and the object tree that carries it. World matrices are built
 * on demand: setters only take a new version number, and readers walk up to the root and rebuild
 * what is out of date. Changes to the tree move ownership between the parent's child list and the
 * world's roots, then tell the world if the effective active state differs from before. Code that
 * changes activity or parent must therefore read the old state first.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace engine {

// --- Transform ---------------------------------------------------------------

Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

// Brings the ancestors up to date first, then compares the numbers this matrix was built from. If
// the counter stands at 7 and the parent moves, the parent's pose takes 8 and its rebuilt matrix
// 9; the child sees 9 instead of the number it remembered, rebuilds and takes 10.
std::uint64_t Transform::ValidateWorld() const {
  const Transform* p = parent();
  const std::uint64_t parentVersion = p ? p->ValidateWorld() : 0;
  // The test for 0 forces the first build: for a root that was never moved, all the other values
  // match their defaults. The parent pointer is compared because SetParent can change it without
  // giving this pose a new number.
  if (worldVersion_ == 0 || builtFromLocal_ != localVersion_ || builtFromParent_ != parentVersion || builtUnder_ != p) {
    const Mat4 local =
        glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    // The parent's matrix can be read directly, as it was validated above.
    world_ = p ? p->world_ * local : local;
    worldVersion_ = ++clock_;
    builtFromLocal_ = localVersion_;
    builtFromParent_ = parentVersion;
    builtUnder_ = p;
  }
  return worldVersion_;
}

Mat4 Transform::localToWorldMatrix() const {
  ValidateWorld();
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

Quat Transform::rotation() const {
  if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
  return localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under a parent with uneven scale.
Vec3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  // The stored value is relative to the parent: under an unrotated parent at x = 10 with scale 2,
  // world x = 16 is stored as 3.
  if (Transform* par = parent())
    localPosition_ = par->InverseTransformPoint(p);
  else
    localPosition_ = p;
  Changed();
}

void Transform::SetRotation(const Quat& q) {
  if (Transform* par = parent())
    localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
  else
    localRotation_ = glm::normalize(q);
  Changed();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
// The 0 in w leaves out the translation but keeps the scale, which TransformDirection does not
// apply.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 dir = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(QuatLookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& e) {
  localRotation_ = glm::normalize(localRotation_ * QuatFromEuler(e));
  Changed();
}

// --- Object ------------------------------------------------------------------

Object::Object(std::string name) : name_(std::move(name)), transform_(this) {}

Object::~Object() {
  // Children first, then components, so that a component's destructor still sees its object.
  children_.clear();
  components_.clear();
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag changes. Under an inactive parent the result is false both before and
  // after, so the world is not told.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  LayoutChanged();
  PropagateActive(was);
}

void Object::PropagateActive(bool wasActive) {
  if (!world_) return;
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (now)
    world_->OnActivated(this);
  else
    world_->OnDeactivated(this);
}

size_t Object::GetSiblingIndex() const {
  // An object with neither parent nor world searches its own children, does not find itself and
  // gets 0.
  const auto& list = parent_ ? parent_->children_ : world_ ? world_->roots() : children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void Object::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<Object> self = std::move(*it);
  list.erase(it);
  // The index counts positions after removal: in A B C D, moving A to 2 gives B C A D, and an
  // index of 10 is cut to 3, the end.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  parent_->LayoutChanged();
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::SetWorldRecursive(World* w) {
  world_ = w;
  for (auto& c : children_) c->SetWorldRecursive(w);
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // no cycles
  // The world pose has to be taken while the old parent is still in place; afterwards the same
  // local values would mean another pose.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  Vec3 ws = transform_.lossyScale();
  bool wasActive = activeInHierarchy();

  // Holds ownership between the two lists, so that erasing the old entry does not destroy the
  // object.
  std::unique_ptr<Object> self;
  LayoutChanged();
  if (parent_) {
    parent_->LayoutChanged();
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    self = std::move(*it);
    list.erase(it);
  } else if (world_) {
    self = world_->ReleaseRoot(this);
  }
  if (!self) return;  // not owned by anything we know: refuse rather than leak ownership

  ++reparentings_;
  parent_ = newParent;
  if (newParent) {
    World* w = newParent->world_;
    newParent->LayoutChanged();
    newParent->children_.push_back(std::move(self));
    // The new parent may belong to another world or to none, so the whole subtree takes over its
    // world pointer.
    SetWorldRecursive(w);
  } else if (world_) {
    world_->AdoptRoot(std::move(self));
  }
  if (worldPositionStays) {
    transform_.SetPosition(wp);
    transform_.SetRotation(wr);
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
    // parent's scale is 0, the world scale is kept to avoid dividing by zero.
    transform_.SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  PropagateActive(wasActive);
}

Object* Object::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Descends one name per step. Empty parts and "." are skipped, so "A//B" and "./A/B" lead to the
// same object as "A/B", and an empty path returns this object. Among children of the same name the
// first one is taken, with no return to try the others.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") {
      cur = cur->FindChild(part);
      if (!cur) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Object*>(cur);
}

Component* Object::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set and the component stored before the world hears of it, so anything the world
  // calls on it can already reach its object.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  LayoutChanged();
  if (world_) world_->OnComponentAdded(raw);
  return raw;
}

}  // namespace engine
