/*
 * Finds the UI under a screen point and maps points between screen, world and rectangle space. Hit
 * tests refresh each root canvas's layout, then walk canvases and candidates backwards, so what is
 * drawn last is reported first. The mappings build on one another: containment asks for the local
 * point, which asks for the world point, which comes from crossing a ray with the rectangle's
 * plane. Overloads without a camera take the one of the element's canvas.
 */
#include "engine/ui/ui_query.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

namespace {
// The cast also accepts classes derived from GraphicRaycaster; one enabled raycaster is enough.
bool TakesHits(const Canvas& c) {
  for (auto& comp : c.gameObject()->components())
    if (dynamic_cast<const GraphicRaycaster*>(comp.get()) && comp->enabled()) return true;
  return false;
}

// Null for an element outside any canvas too, so the callers then treat it as an overlay.
const Camera* CanvasCamera(RectTransform& rect) {
  const Canvas* c = rect.canvas();
  return c ? c->eventCamera() : nullptr;
}
}  // namespace

void LayoutCanvases(World& world) {
  const Vec2 screen = Camera::ScreenSize();
  // Kept between calls so that its storage is reused.
  thread_local std::vector<Canvas*> roots;
  Canvas::RootsInDrawOrder(world, roots);
  for (Canvas* c : roots) c->layout().Refresh(*c, screen);
}

void RaycastAll(World& world, Vec2 p, std::vector<RaycastResult>& out) {
  out.clear();
  const Vec2 screen = Camera::ScreenSize();
  thread_local std::vector<Canvas*> roots;
  Canvas::RootsInDrawOrder(world, roots);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Canvas* c = *it;
    if (!TakesHits(*c)) continue;
    CanvasLayout& layout = c->layout();
    // Has to come before the nodes and candidates are read, or they would describe an earlier
    // state of the scene.
    layout.Refresh(*c, screen);
    const auto& nodes = layout.nodes();
    const auto& hits = layout.hitCandidates();
    for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
      // The box first: it is all most candidates ever need.
      const Rect& b = h->box;
      // Points on the box's edges pass, as this only rules candidates out; the clip and quad tests
      // below decide.
      if (p.x < b.x || p.x > b.xMax() || p.y < b.y || p.y > b.yMax()) continue;
      const LayoutNode& n = nodes[static_cast<size_t>(h->node)];
      if (!n.graphic->enabled() || !n.graphic->raycastTarget) continue;
      if (n.clipped && !n.clip.Contains(p)) continue;
      if (!layout.pose(static_cast<size_t>(h->node)).quad.Contains(p)) continue;
      out.push_back({n.object, n.graphic, c, p, c->sortingOrder, h->node});
    }
  }
}

std::vector<RaycastResult> RaycastAll(World& world, Vec2 screenPoint) {
  std::vector<RaycastResult> out;
  RaycastAll(world, screenPoint, out);
  return out;
}

bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 sp, const Camera* cam, Vec3& world) {
  // Brings the rectangle's chain up to date before its position and rotation are read below.
  rect.SyncChain();
  Ray ray;
  if (cam) {
    ray = cam->ScreenPointToRay(sp);
  } else {
    // An overlay has no camera, so the ray starts far back and runs along +z. For an unrotated
    // rectangle at z = 0, d is 10000 and the hit is (sp.x, sp.y, 0).
    ray.origin = {sp.x, sp.y, -1e4f};
    ray.direction = {0, 0, 1};
  }
  const Transform& t = rect.transform();
  const Vec3 normal = t.rotation() * Vec3(0, 0, 1);
  const float denom = glm::dot(ray.direction, normal);
  // The ray runs almost parallel to the plane, and dividing by so small a value would give a
  // meaningless distance.
  if (std::fabs(denom) < 1e-6f) return false;
  const float d = glm::dot(t.position() - ray.origin, normal) / denom;
  // The plane lies behind the ray's start.
  if (d < 0) return false;
  world = ray.GetPoint(d);
  return true;
}

bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 sp, Vec3& world) {
  return ScreenPointToWorldPointInRectangle(rect, sp, CanvasCamera(rect), world);
}

bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 sp, const Camera* cam, Vec2& local) {
  Vec3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, w)) return false;
  const Vec3 l = rect.transform().InverseTransformPoint(w);
  local = {l.x, l.y};
  return true;
}

bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 sp, Vec2& local) {
  return ScreenPointToLocalPointInRectangle(rect, sp, CanvasCamera(rect), local);
}

bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 sp, const Camera* cam) {
  Vec2 local;
  // A ray that misses the plane counts as outside, and `local`, which is then unset, is not read.
  return ScreenPointToLocalPointInRectangle(rect, sp, cam, local) && rect.rect().Contains(local);
}

bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 sp) {
  return RectangleContainsScreenPoint(rect, sp, CanvasCamera(rect));
}

Vec2 WorldToScreenPoint(const Camera* cam, const Vec3& world) {
  if (!cam) return {world.x, world.y};
  const Vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace engine::ui
