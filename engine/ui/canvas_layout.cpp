/*
 * Flattens a canvas's object tree into an array, parents before children, and keeps each node's
 * size, pose, clip and group state for drawing and hits. Refresh places the canvas, then returns
 * early if nothing it depends on has changed. Otherwise Walk goes through the array once, checking
 * each node against the live tree and passing state from parent to child. If the tree no longer
 * matches, Walk gives up and Refresh rebuilds the array and walks again. Nodes hold plain
 * pointers, so each must pass NodeValid before the walk uses it.
 */
#include "engine/ui/canvas_layout.h"

#include <cmath>
#include <typeinfo>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Mat4 Compose(const Mat4& parent, const Vec3& p, const Quat& r, const Vec3& s) {
  glm::mat3 m = glm::mat3_cast(r);
  // Scales the rotation's columns directly, which equals translation * rotation * scale without
  // two more matrix products.
  Mat4 local(Vec4(m[0] * s.x, 0), Vec4(m[1] * s.y, 0), Vec4(m[2] * s.z, 0), Vec4(p, 1));
  return parent * local;
}

bool SameProjection(const CanvasProjection& a, const CanvasProjection& b) {
  return a.viaCamera == b.viaCamera && a.screen == b.screen && (!a.viaCamera || a.viewProjection == b.viewProjection);
}
}  // namespace

void ScreenQuad::Prepare() {
  const Vec2 u = corner[3] - corner[0], v = corner[1] - corner[0];
  // The signed area spanned by the bottom edge u and the left edge v; zero when the quad has
  // collapsed to a line or point.
  const float det = Cross(u, v);
  const float scale = std::fabs(u.x) + std::fabs(u.y) + std::fabs(v.x) + std::fabs(v.y);
  // The limit grows with the square of the edge lengths because det is an area.
  solid_ = projected && std::fabs(det) > 1e-9f * (1 + scale * scale);
  if (!solid_) return;
  // In a parallelogram the top-right corner follows from the other three; a perspective view
  // breaks that.
  const Vec2 skew = corner[2] - (corner[1] + corner[3] - corner[0]);
  parallelogram_ = std::fabs(skew.x) + std::fabs(skew.y) <= 1e-4f * (1 + scale);
  // The inverse of the matrix with columns u and v. For a 100 x 50 rectangle at the origin it is
  // 0.01, 0, 0, 0.02, so the point (25, 10) becomes (0.25, 0.2).
  inv_[0] = v.y / det;
  inv_[1] = -v.x / det;
  inv_[2] = -u.y / det;
  inv_[3] = u.x / det;
}

bool ScreenQuad::Contains(Vec2 p) const {
  if (!solid_) return false;
  const Vec2 d = p - corner[0];
  if (parallelogram_) {
    // Coordinates along the bottom and left edges; half-open, so neighbours
    // sharing an edge never both take a point on it.
    const float a = inv_[0] * d.x + inv_[1] * d.y;
    const float b = inv_[2] * d.x + inv_[3] * d.y;
    return a >= 0 && a < 1 && b >= 0 && b < 1;
  }
  // A perspective quad: inside when on the same side of all four edges.
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = corner[i], b = corner[(i + 1) % 4];
    const float c = Cross(b - a, p - a);
    // A point in line with an edge is on neither side of it, so the other edges decide.
    if (c == 0) continue;
    if (sign == 0) sign = c;
    else if ((c > 0) != (sign > 0)) return false;
  }
  return sign != 0;
}

Rect ScreenQuad::Bounds() const {
  Vec2 lo = corner[0], hi = corner[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, corner[i]);
    hi = glm::max(hi, corner[i]);
  }
  return Rect::MinMax(lo, hi);
}

// Checked through the parent, which was checked before it: being the parent's
// child at the cached index proves the object is alive, so no life tokens are
// read. Components are compared by address and dynamic type: a component reborn
// at the same address as the same type is, for the cache, the same component.
bool CanvasLayout::NodeValid(size_t i, const Canvas& canvas) const {
  const LayoutNode& n = nodes_[i];
  if (i == 0) {
    if (n.object != canvas.gameObject()) return false;
  } else if (nodes_[static_cast<size_t>(n.parent)].object->GetChild(n.sibling) != n.object) {
    return false;
  }
  const Object* o = n.object;
  // A matching count also keeps GetChild(n.sibling) in range when this node's children are checked
  // later.
  if (o->childCount() != n.childCount) return false;
  const auto& comps = o->components();
  if (comps.size() != n.compCount) return false;
  const CachedComponent* cached = comps_.data() + n.compBegin;
  for (uint32_t k = 0; k < n.compCount; ++k) {
    const Component* c = comps[k].get();
    if (c != cached[k].component || &typeid(*c) != cached[k].type) return false;
  }
  return true;
}

void CanvasLayout::Rebuild(Object* root) {
  ++rebuilds_;
  nodes_.clear();
  poses_.clear();
  comps_.clear();
  // The sibling index given for the root is not used: NodeValid compares the root with the
  // canvas's own object.
  Add(root, -1, 0);
}

void CanvasLayout::Add(Object* o, int parent, uint32_t sibling) {
  const int index = static_cast<int>(nodes_.size());
  o->WatchForLayout();
  LayoutNode n;
  n.object = o;
  n.parent = parent;
  n.sibling = sibling;
  n.childCount = static_cast<uint32_t>(o->childCount());
  n.compBegin = static_cast<uint32_t>(comps_.size());
  n.compCount = static_cast<uint32_t>(o->components().size());
  for (auto& c : o->components()) {
    Component* raw = c.get();
    comps_.push_back({raw, &typeid(*raw)});
    // The first component of each kind wins; later ones of the same kind are not used by the
    // layout.
    if (!n.rect) n.rect = dynamic_cast<RectTransform*>(raw);
    if (!n.graphic) {
      // Image and Text are tried before plain Graphic, so the specific pointer is set along with
      // the general one.
      if ((n.image = dynamic_cast<Image*>(raw))) n.graphic = n.image;
      else if ((n.text = dynamic_cast<Text*>(raw))) n.graphic = n.text;
      else n.graphic = dynamic_cast<Graphic*>(raw);
    }
    if (!n.group) n.group = dynamic_cast<CanvasGroup*>(raw);
    if (!n.mask) n.mask = dynamic_cast<RectMask*>(raw);
    if (!n.canvas) n.canvas = dynamic_cast<Canvas*>(raw);
  }
  // Pushed before the children, so a parent's index is always lower than theirs.
  nodes_.push_back(n);
  poses_.emplace_back();
  for (size_t i = 0; i < o->childCount(); ++i) Add(o->GetChild(i), index, static_cast<uint32_t>(i));
  // Set through the index because the recursion may have reallocated nodes_. For a root with
  // children A and C, and B under A, the order is root, A, B, C and the ends are 4, 3, 3, 4.
  nodes_[static_cast<size_t>(index)].end = static_cast<int>(nodes_.size());
}

void CanvasLayout::Pose(size_t i, Vec2 size, Vec2 pivot, bool force) {
  LayoutNode& n = nodes_[i];
  const LayoutNode* parent = i > 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
  const Transform& t = n.object->transform();
  const Vec3& lp = t.localPosition();
  const Quat& lr = t.localRotation();
  const Vec3& ls = t.localScale();
  const bool moved = !n.posed || lp != n.lp || lr != n.lr || ls != n.ls || size != n.size || pivot != n.pivot;
  // A parent posed again in this walk carries the current stamp, so a move passes down level by
  // level while untouched branches keep their matrices.
  if (!force && !moved && !(parent && parent->changed == stamp_)) return;
  n.lp = lp;
  n.lr = lr;
  n.ls = ls;
  n.size = size;
  n.pivot = pivot;
  n.posed = true;
  n.changed = stamp_;
  LayoutPose& pose = poses_[i];
  // The root takes its full world matrix, which includes objects above the canvas; the others
  // build on the parent's cached one, which is already up to date.
  pose.world = parent ? Compose(poses_[static_cast<size_t>(n.parent)].world, lp, lr, ls) : t.localToWorldMatrix();
  // Size 200 x 100 with pivot (0.5, 0) spans (-100, 0) to (100, 100).
  const Vec2 lo = -pivot * size, hi = lo + size;
  const Vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  pose.quad.projected = true;
  for (int k = 0; k < 4; ++k) {
    const Vec3 w = Vec3(pose.world * Vec4(local[k], 0, 1));
    // One corner behind the camera is enough to mark the node unprojected, which keeps it out of
    // drawing, hits and masking.
    if (!proj_.Project(w, pose.quad.corner[k])) pose.quad.projected = false;
  }
  pose.quad.Prepare();
  n.projected = pose.quad.projected;
  n.bounds = pose.quad.Bounds();
}

void CanvasLayout::Refresh(Canvas& canvas, Vec2 screen) {
  // Placement goes first, so that the checks below compare the root where it now stands.
  canvas.ApplyPlacement(screen);
  const CanvasProjection proj = canvas.projection(screen);
  const bool projChanged = !hasProj_ || !SameProjection(proj, proj_);
  proj_ = proj;
  hasProj_ = true;
  // Cheapest tests first. Unchanged follows cached pointers, so it is asked only while the layout
  // clock stands where the last walk left it.
  if (!projChanged && !nodes_.empty() && walkedAt_ == Object::layoutClock() && Unchanged(canvas, screen)) return;
  if (nodes_.empty()) Rebuild(canvas.gameObject());
  // The walk checks each node it reaches; a changed tree is flattened again and
  // walked once more, then it cannot fail.
  if (!Walk(canvas, screen, projChanged)) {
    Rebuild(canvas.gameObject());
    Walk(canvas, screen, true);
  }
  // After the walk: what it moved itself (a rectangle following its anchors) it has seen.
  walkedAt_ = Object::layoutClock();
}

void CanvasLayout::RootFrame(const Canvas& canvas, const LayoutNode& root, Vec2 screen, Vec2& size, Vec2& pivot) {
  size = canvas.CanvasSize(screen);
  pivot = canvas.DrivesRect() || !root.rect ? Vec2(0.5f) : root.rect->pivot;
}

bool CanvasLayout::Unchanged(const Canvas& canvas, Vec2 screen) const {
  const LayoutNode& root = nodes_[0];
  // A root that has not been posed has no stored size or matrix to compare.
  if (root.posed) {
    Vec2 size, pivot;
    RootFrame(canvas, root, screen, size, pivot);
    // What lies above the canvas object is not watched.
    if (size != root.size || pivot != root.pivot || root.object->transform().localToWorldMatrix() != poses_[0].world)
      return false;
  }
  for (const SeenRect& s : seenRects_) {
    const RectTransform& r = *s.rect;
    if (r.anchorMin != s.anchorMin || r.anchorMax != s.anchorMax || r.pivot != s.pivot || r.sizeDelta != s.sizeDelta)
      return false;
  }
  // These are public fields that can be set directly, so a change shows only by comparing values
  // with those the last walk used.
  for (const SeenGroup& s : seenGroups_) {
    const CanvasGroup& g = *s.group;
    if (g.alpha != s.alpha || g.interactable != s.interactable || g.blocksRaycasts != s.blocksRaycasts ||
        g.ignoreParentGroups != s.ignoreParentGroups)
      return false;
  }
  return true;
}

bool CanvasLayout::Walk(Canvas& canvas, Vec2 screen, bool projChanged) {
  // A new stamp makes the marks of earlier walks stale at once, without visiting the nodes.
  ++stamp_;
  ++walks_;
  hits_.clear();
  seenRects_.clear();
  seenGroups_.clear();
  const size_t count = nodes_.size();
  size_t i = 0;
  while (i < count) {
    // Inactive subtrees are skipped unchecked: nothing in them is touched, and
    // they are checked when they are reached again.
    if (!NodeValid(i, canvas)) return false;
    LayoutNode& n = nodes_[i];
    Object* o = n.object;
    // Jumps to the first node after the subtree. The root's own canvas is not tested for being
    // enabled here, only nested ones.
    if (!o->activeSelf() || (i > 0 && n.canvas && !n.canvas->enabled())) {
      i = static_cast<size_t>(n.end);
      continue;
    }
    const LayoutNode* p = i > 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
    if (!p) {
      Vec2 size, pivot;
      RootFrame(canvas, n, screen, size, pivot);
      // The root's pose includes whatever lies above the canvas object.
      const bool above = n.posed && o->transform().localToWorldMatrix() != poses_[0].world;
      Pose(0, size, pivot, projChanged || above);
      n.alpha = 1;
      n.interactable = n.blocks = true;
      n.clipped = false;
    } else {
      Vec2 size(0), pivot(0.5f);
      if (RectTransform* r = n.rect) {
        seenRects_.push_back({r, r->anchorMin, r->anchorMax, r->pivot, r->sizeDelta});
        // Anchors from 0 to 1 in a parent 1080 wide with sizeDelta -40 give 1040. A node without a
        // RectTransform has size zero.
        size = (r->anchorMax - r->anchorMin) * p->size + r->sizeDelta;
        pivot = r->pivot;
        // Has to run before Pose, which reads the local position this may move.
        r->SyncPosition(r->AnchorReference(p->size, p->pivot));
      }
      Pose(i, size, pivot, projChanged);
      // The parent's values are final here, since it was visited earlier in this same walk.
      n.alpha = p->alpha;
      n.interactable = p->interactable;
      n.blocks = p->blocks;
      n.clipped = p->clipped;
      n.clip = p->clip;
    }
    if (n.group && n.group->enabled()) {
      const CanvasGroup& g = *n.group;
      seenGroups_.push_back({&g, g.alpha, g.interactable, g.blocksRaycasts, g.ignoreParentGroups});
      // A group at 0.5 inside another at 0.5 gives 0.25; with ignoreParentGroups it gives 0.5, and
      // the inherited flags are replaced too.
      if (g.ignoreParentGroups) {
        n.alpha = g.alpha;
        n.interactable = g.interactable;
        n.blocks = g.blocksRaycasts;
      } else {
        n.alpha *= g.alpha;
        n.interactable = n.interactable && g.interactable;
        n.blocks = n.blocks && g.blocksRaycasts;
      }
    }
    if (n.mask && n.mask->enabled() && n.projected) {
      // The clip is the mask's screen-aligned bounding box, so a rotated mask clips to the box
      // around it. Nested masks can only shrink it.
      n.clip = n.clipped ? Rect::Intersect(n.clip, n.bounds) : n.bounds;
      n.clipped = true;
    }
    n.stamp = stamp_;
    // Added in walk order, so parents come before their children and earlier siblings before later
    // ones.
    if (n.graphic && n.blocks && n.projected)
      hits_.push_back({static_cast<int>(i), n.clipped ? Rect::Intersect(n.bounds, n.clip) : n.bounds});
    ++i;
  }
  return true;
}

// The point is measured from the node's pivot, in the node's own units.
bool CanvasLayout::LocalToScreen(size_t node, Vec2 local, Vec2& out) const {
  return proj_.Project(Vec3(poses_[node].world * Vec4(local, 0, 1)), out);
}

float CanvasLayout::PixelsPerUnit(size_t node) const {
  Vec2 a, b;
  // Measures one unit upwards from the pivot: on an unrotated overlay with scale 1.5 that is 1.5
  // pixels. When either point cannot be projected the answer is 1, so callers still get a usable
  // scale.
  if (!LocalToScreen(node, {0, 0}, a) || !LocalToScreen(node, {0, 1}, b)) return 1;
  return glm::length(b - a);
}

}  // namespace engine::ui
