/*
 * Turns anchors, pivot and sizeDelta into a rectangle, and keeps the anchored position and the
 * object's Transform in agreement. Sizes are computed on demand by climbing the parents until a
 * canvas that drives its rectangle, or a parent without a rectangle, ends the climb. Positions go
 * through SyncPosition, which compares the transform and the anchor reference with the values
 * remembered from the last sync to decide which side gives way. World and screen corners sync the
 * chain of ancestors before reading the matrix.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {
// The canvas that sizes and places this object, if any.
Canvas* DrivingCanvas(const Object* o) {
  Canvas* c = o->GetComponent<Canvas>();
  return c && c->DrivesRect() ? c : nullptr;
}
}  // namespace

// A driving canvas counts as centred, whatever pivot its RectTransform holds. With no parent, or
// one without a rectangle, the size is zero, so a child's size is its sizeDelta alone.
void RectTransform::ParentFrame(const Object* parent, Vec2& size, Vec2& pivot) {
  size = Vec2(0);
  pivot = Vec2(0.5f);
  if (!parent) return;
  if (Canvas* c = DrivingCanvas(parent)) {
    size = c->CanvasSize();
    return;
  }
  if (auto* rt = parent->GetComponent<RectTransform>()) {
    size = rt->size();
    pivot = rt->pivot;
  }
}

Vec2 RectTransform::size() const {
  if (Canvas* c = DrivingCanvas(gameObject())) return c->CanvasSize();
  Vec2 ps, pp;
  ParentFrame(gameObject()->parent(), ps, pp);
  return (anchorMax - anchorMin) * ps + sizeDelta;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  const Vec2 p = DrivingCanvas(gameObject()) ? Vec2(0.5f) : pivot;
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

// In a parent 400 wide with pivot 0.5, both anchors at x = 1 give (1 - 0.5) * 400 = 200.
Vec2 RectTransform::AnchorReference(Vec2 parentSize, Vec2 parentPivot) const {
  return (anchorMin + (anchorMax - anchorMin) * pivot - parentPivot) * parentSize;
}

Vec2 RectTransform::LiveReference() const {
  Vec2 ps, pp;
  ParentFrame(gameObject()->parent(), ps, pp);
  return AnchorReference(ps, pp);
}

// If the reference goes from 200 to 300 while the anchored x is -20 and the transform is
// untouched, local x follows from 180 to 280. If a tween had put local x at 150 under reference
// 200, the anchored x becomes -50 instead.
Vec2 RectTransform::SyncPosition(Vec2 ref) {
  Transform& t = gameObject()->transform();
  const Vec3 lp = t.localPosition();
  Vec2 cur{lp.x, lp.y};
  if (synced_ && cur == lastLocal_ && ref == lastRef_) return cur;
  Vec2& ap = anchoredPosition_.value;
  if (!synced_ && anchoredPosition_.authored) {
    cur = ref + ap;  // the value from the file places it the first time
  } else if (!synced_ || cur != lastLocal_) {
    ap = cur - ref;  // something moved the transform: it wins
  } else {
    cur = ref + ap;  // the parent's rectangle changed: follow the anchors
  }
  anchoredPosition_.authored = false;
  if (cur.x != lp.x || cur.y != lp.y) t.SetLocalPosition({cur.x, cur.y, lp.z});
  lastLocal_ = cur;
  lastRef_ = ref;
  synced_ = true;
  return cur;
}

void RectTransform::SyncChain() {
  std::vector<RectTransform*> chain;
  for (Object* o = gameObject(); o; o = o->parent()) {
    if (Canvas* c = DrivingCanvas(o)) {
      c->ApplyPlacement();
      break;
    }
    if (auto* rt = o->GetComponent<RectTransform>()) chain.push_back(rt);
  }
  // Each ancestor's local position feeds the world matrix, so a stale one would displace
  // everything below it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncPosition((*it)->LiveReference());
}

void RectTransform::Awake() {
  if (!DrivingCanvas(gameObject())) SyncPosition(LiveReference());
}

Vec2 RectTransform::anchoredPosition() {
  if (DrivingCanvas(gameObject())) return anchoredPosition_.value;
  SyncPosition(LiveReference());
  return anchoredPosition_.value;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  anchoredPosition_.value = p;
  // Drops a value from a file that still waits, so the next sync cannot treat this one as
  // authored.
  anchoredPosition_.authored = false;
  if (DrivingCanvas(gameObject())) return;
  const Vec2 ref = LiveReference();
  const Vec3 lp = transform().localPosition();
  const Vec2 cur = ref + p;
  transform().SetLocalPosition({cur.x, cur.y, lp.z});
  // Remembering both values lets the next sync see an untouched transform. Otherwise a later
  // change of the parent's rectangle would be taken for a moved element, and the anchored position
  // would be rewritten.
  lastLocal_ = cur;
  lastRef_ = ref;
  synced_ = true;
}

Vec2 RectTransform::offsetMin() { return anchoredPosition() - sizeDelta * pivot; }
Vec2 RectTransform::offsetMax() { return anchoredPosition() + sizeDelta * (Vec2(1) - pivot); }

// Moves one edge and leaves offsetMax where it was. With sizeDelta 100, pivot 0.5 and anchored 0,
// setting -30 gives change 20, sizeDelta 80 and anchored 10, so the edges are -30 and 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 change = v - offsetMin();
  sizeDelta -= change;
  SetAnchoredPosition(anchoredPosition() + change * (Vec2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 change = v - offsetMax();
  sizeDelta += change;
  SetAnchoredPosition(anchoredPosition() + change * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Vec2 ps, pp;
  ParentFrame(gameObject()->parent(), ps, pp);
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Vec2 keep = anchoredPosition();
  // Stretched anchors already supply part of the size: in a parent 400 wide with anchors 0 to 1,
  // asking for 300 stores -100.
  sizeDelta[i] = s - ps[i] * (anchorMax[i] - anchorMin[i]);
  SetAnchoredPosition(keep);
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  const Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) {
  SyncChain();
  GetLocalCorners(out);
  const Mat4 m = transform().localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(out[i], 1));
}

bool RectTransform::GetScreenCorners(Vec2 out[4]) {
  Vec3 w[4];
  GetWorldCorners(w);
  Canvas* c = canvas();
  const CanvasProjection proj = c ? c->projection() : CanvasProjection{};
  bool ok = true;
  // Project stands before ok so that each corner is still projected after an earlier one fails.
  for (int i = 0; i < 4; ++i) ok = proj.Project(w[i], out[i]) && ok;
  return ok;
}

Rect RectTransform::screenRect() {
  Vec2 c[4];
  GetScreenCorners(c);
  Vec2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, c[i]);
    hi = glm::max(hi, c[i]);
  }
  return Rect::MinMax(lo, hi);
}

Canvas* RectTransform::canvas() const {
  Canvas* root = nullptr;
  for (const Object* o = gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  // anchoredPosition is bound as its wrapper struct, so reading it goes through the FieldTraits
  // that set the authored flag.
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

}  // namespace engine::ui
