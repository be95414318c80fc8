#include "engine/ui/canvas_layout.h"

#include <cmath>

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
  Mat4 local(Vec4(m[0] * s.x, 0), Vec4(m[1] * s.y, 0), Vec4(m[2] * s.z, 0), Vec4(p, 1));
  return parent * local;
}

bool SameProjection(const CanvasProjection& a, const CanvasProjection& b) {
  return a.viaCamera == b.viaCamera && a.screen == b.screen && (!a.viaCamera || a.viewProjection == b.viewProjection);
}
}  // namespace

void ScreenQuad::Prepare() {
  const Vec2 u = corner[3] - corner[0], v = corner[1] - corner[0];
  const float det = Cross(u, v);
  const float scale = std::fabs(u.x) + std::fabs(u.y) + std::fabs(v.x) + std::fabs(v.y);
  solid_ = projected && std::fabs(det) > 1e-9f * (1 + scale * scale);
  if (!solid_) return;
  const Vec2 skew = corner[2] - (corner[1] + corner[3] - corner[0]);
  parallelogram_ = std::fabs(skew.x) + std::fabs(skew.y) <= 1e-4f * (1 + scale);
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

bool CanvasLayout::StructureValid() const {
  if (nodes_.empty()) return false;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const LayoutNode& n = nodes_[i];
    const Object* o = objects_[i].get();
    if (o != n.object) return false;  // destroyed
    if (i > 0) {
      const Object* p = nodes_[static_cast<size_t>(n.parent)].object;
      if (o->parent() != p || p->GetChild(n.sibling) != o) return false;
    }
    if (o->childCount() != n.childCount) return false;
    const auto& comps = o->components();
    if (comps.size() != n.compCount) return false;
    // A live handle at the same address is the same component.
    for (uint32_t k = 0; k < n.compCount; ++k)
      if (comps_[n.compBegin + k].get() != comps[k].get()) return false;
  }
  return true;
}

void CanvasLayout::Rebuild(Object* root) {
  ++rebuilds_;
  nodes_.clear();
  objects_.clear();
  comps_.clear();
  Add(root, -1, 0);
}

void CanvasLayout::Add(Object* o, int parent, uint32_t sibling) {
  const int index = static_cast<int>(nodes_.size());
  LayoutNode n;
  n.object = o;
  n.parent = parent;
  n.sibling = sibling;
  n.childCount = static_cast<uint32_t>(o->childCount());
  n.compBegin = static_cast<uint32_t>(comps_.size());
  n.compCount = static_cast<uint32_t>(o->components().size());
  for (auto& c : o->components()) {
    Component* raw = c.get();
    comps_.emplace_back(raw);
    if (!n.rect) n.rect = dynamic_cast<RectTransform*>(raw);
    if (!n.graphic) {
      if ((n.image = dynamic_cast<Image*>(raw))) n.graphic = n.image;
      else if ((n.text = dynamic_cast<Text*>(raw))) n.graphic = n.text;
      else n.graphic = dynamic_cast<Graphic*>(raw);
    }
    if (!n.group) n.group = dynamic_cast<CanvasGroup*>(raw);
    if (!n.mask) n.mask = dynamic_cast<RectMask*>(raw);
    if (!n.canvas) n.canvas = dynamic_cast<Canvas*>(raw);
  }
  nodes_.push_back(n);
  objects_.emplace_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) Add(o->GetChild(i), index, static_cast<uint32_t>(i));
  nodes_[static_cast<size_t>(index)].end = static_cast<int>(nodes_.size());
}

void CanvasLayout::Pose(LayoutNode& n, const LayoutNode* parent, Vec2 size, Vec2 pivot, bool force) {
  const Transform& t = n.object->transform();
  const Vec3& lp = t.localPosition();
  const Quat& lr = t.localRotation();
  const Vec3& ls = t.localScale();
  const bool moved = !n.posed || lp != n.lp || lr != n.lr || ls != n.ls || size != n.size || pivot != n.pivot;
  if (!force && !moved && !(parent && parent->changed == stamp_)) return;
  n.lp = lp;
  n.lr = lr;
  n.ls = ls;
  n.size = size;
  n.pivot = pivot;
  n.posed = true;
  n.changed = stamp_;
  n.world = parent ? Compose(parent->world, lp, lr, ls) : t.localToWorldMatrix();
  const Vec2 lo = -pivot * size, hi = lo + size;
  const Vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  n.quad.projected = true;
  for (int i = 0; i < 4; ++i) {
    const Vec3 w = Vec3(n.world * Vec4(local[i], 0, 1));
    if (!proj_.Project(w, n.quad.corner[i])) n.quad.projected = false;
  }
  n.quad.Prepare();
}

void CanvasLayout::Refresh(Canvas& canvas, Vec2 screen) {
  canvas.ApplyPlacement(screen);
  const CanvasProjection proj = canvas.projection(screen);
  const bool projChanged = !hasProj_ || !SameProjection(proj, proj_);
  proj_ = proj;
  hasProj_ = true;
  if (nodes_.empty() || nodes_[0].object != canvas.gameObject() || !StructureValid()) Rebuild(canvas.gameObject());

  ++stamp_;
  hits_.clear();
  const size_t count = nodes_.size();
  size_t i = 0;
  while (i < count) {
    LayoutNode& n = nodes_[i];
    Object* o = n.object;
    if (!o->activeSelf() || (i > 0 && n.canvas && !n.canvas->enabled())) {
      i = static_cast<size_t>(n.end);
      continue;
    }
    const LayoutNode* p = i > 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
    if (!p) {
      const Vec2 pivot = canvas.DrivesRect() || !n.rect ? Vec2(0.5f) : n.rect->pivot;
      // The root's pose includes whatever lies above the canvas object.
      const bool above = n.posed && o->transform().localToWorldMatrix() != n.world;
      Pose(n, nullptr, canvas.CanvasSize(screen), pivot, projChanged || above);
      n.alpha = 1;
      n.interactable = n.blocks = true;
      n.clipped = false;
    } else {
      Vec2 size(0), pivot(0.5f);
      if (RectTransform* r = n.rect) {
        size = (r->anchorMax - r->anchorMin) * p->size + r->sizeDelta;
        pivot = r->pivot;
        r->SyncPosition(r->AnchorReference(p->size, p->pivot));
      }
      Pose(n, p, size, pivot, projChanged);
      n.alpha = p->alpha;
      n.interactable = p->interactable;
      n.blocks = p->blocks;
      n.clipped = p->clipped;
      n.clip = p->clip;
    }
    if (n.group && n.group->enabled()) {
      const CanvasGroup& g = *n.group;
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
    if (n.mask && n.mask->enabled() && n.quad.projected) {
      const Rect r = n.quad.Bounds();
      n.clip = n.clipped ? Rect::Intersect(n.clip, r) : r;
      n.clipped = true;
    }
    n.stamp = stamp_;
    if (n.graphic && n.graphic->enabled() && n.graphic->raycastTarget && n.blocks && n.quad.projected)
      hits_.push_back(static_cast<int>(i));
    ++i;
  }
}

bool CanvasLayout::LocalToScreen(const LayoutNode& n, Vec2 local, Vec2& out) const {
  return proj_.Project(Vec3(n.world * Vec4(local, 0, 1)), out);
}

float CanvasLayout::PixelsPerUnit(const LayoutNode& n) const {
  Vec2 a, b;
  if (!LocalToScreen(n, {0, 0}, a) || !LocalToScreen(n, {0, 1}, b)) return 1;
  return glm::length(b - a);
}

}  // namespace engine::ui
