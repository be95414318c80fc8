/*
 * Places canvases on the screen and puts them in drawing order. Enabling and disabling keep one
 * shared list of canvases, which RootsInDrawOrder filters by world and sorts. ApplyPlacement moves
 * and scales a root's object, and projection says how its world space then reaches pixels, so both
 * must be given the same screen size. Both read renderMode and the camera at the time of the call
 * and keep no result, so a changed mode takes effect on the next one.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// Built on first use, so it does not depend on the order of static initialisation. It holds plain
// pointers, so a canvas has to leave it before it dies.
std::vector<Canvas*>& Listed() {
  static std::vector<Canvas*> list;
  return list;
}

// Sibling indices from the world's roots down, for hierarchy order, appended to keys.
void AppendHierarchyKey(const World& world, const Object* o, std::vector<size_t>& keys) {
  // Keys of earlier canvases may already be in the vector, so only the part from here on is
  // reversed.
  const size_t at = keys.size();
  // The climb collects the deepest index first: child 0 of child 2 of root 1 is gathered as 0, 2,
  // 1 and reversed to 1, 2, 0.
  for (; o->parent(); o = o->parent()) keys.push_back(o->GetSiblingIndex());
  const auto& roots = world.roots();
  size_t r = 0;
  while (r < roots.size() && roots[r].get() != o) ++r;
  keys.push_back(r);
  std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(at), keys.end());
}
}  // namespace

bool CanvasProjection::Project(const Vec3& w, Vec2& out) const {
  if (!viaCamera) {
    out = {w.x, w.y};
    return true;
  }
  const Vec4 c = viewProjection * Vec4(w, 1);
  if (c.w <= 1e-6f) return false;  // behind the camera
  // Maps -1..1 to 0..screen: 0.5 on a screen 1080 wide gives 1.5 * 0.5 * 1080 = 810.
  out = {(c.x / c.w + 1) * 0.5f * screen.x, (c.y / c.w + 1) * 0.5f * screen.y};
  return true;
}

// Defined here, like the destructor, because unique_ptr needs the complete CanvasLayout and the
// header only declares it.
Canvas::Canvas() = default;

Canvas::~Canvas() { std::erase(Listed(), this); }

bool Canvas::isRootCanvas() const {
  // Whether the canvas above is enabled plays no part: a disabled one still makes this canvas
  // nested.
  for (const Object* o = gameObject()->parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // No early exit: the last canvas found on the way up is the topmost one.
  for (const Object* o = gameObject()->parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::EffectiveScaleFactor(Vec2 screen) const {
  // The screen size is divided by this factor, so zero and negative values become 1.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: {
      // The whole reference fits where the safe insets leave the screen clear, so a
      // SafeArea panel laid out for it keeps everything on a notched phone too.
      const SafeInsets in = Screen::safeInsets();
      const float cw = screen.x - static_cast<float>(in.left + in.right);
      const float ch = screen.y - static_cast<float>(in.top + in.bottom);
      // An axis wholly taken up by insets falls back to the ratio of the full screen, which keeps
      // the scale positive.
      return std::min(cw > 0 ? cw / referenceResolution.x : sx, ch > 0 ? ch / referenceResolution.y : sy);
    }
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending in log space keeps the scale symmetric: half way between x2 and x0.5 is x1.
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // On a 1080 x 2340 screen with the default reference, m = 1 gives 2340 / 1920 = 1.21875, so the
  // canvas is about 886 units wide; m = 0 gives 1.
  return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

bool Canvas::DrivesRect() const { return renderMode != RenderMode::WorldSpace && isRootCanvas(); }

Vec2 Canvas::CanvasSize(Vec2 screen) const {
  // A 1440 x 3120 screen matched by width to 1080 has scale 4/3, which makes a canvas of 1080 x
  // 2340 units.
  if (DrivesRect()) return screen / EffectiveScaleFactor(screen);
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) return rt->size();
  return Vec2(0);
}

// Only world space falls back on the main camera. A ScreenSpaceCamera canvas without a camera gets
// nullptr, and so is projected and sorted as an overlay.
Camera* Canvas::eventCamera() const {
  switch (renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return worldCamera.get();
    case RenderMode::WorldSpace:
      return worldCamera ? worldCamera.get() : Camera::main();
  }
  return nullptr;
}

CanvasProjection Canvas::projection(Vec2 screen) const {
  CanvasProjection p;
  p.screen = screen;
  if (const Camera* cam = eventCamera()) {
    p.viaCamera = true;
    p.viewProjection = cam->projectionMatrix(cam->aspect(screen)) * cam->worldToCameraMatrix();
  }
  return p;
}

void Canvas::ApplyPlacement(Vec2 screen) {
  if (!DrivesRect()) return;
  const float s = EffectiveScaleFactor(screen);
  const Vec2 size = screen / s;
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
    // With both anchors on one point the parent's size adds nothing, so sizeDelta alone is the
    // size. The centred pivot matches the one CanvasLayout::RootFrame uses and the centre position
    // set below.
    rt->anchorMin = rt->anchorMax = Vec2(0);
    rt->pivot = Vec2(0.5f);
    rt->sizeDelta = size;
  }
  Vec3 pos{screen.x * 0.5f, screen.y * 0.5f, 0};
  Quat rot{1, 0, 0, 0};
  float scale = s;
  const Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  if (cam) {
    const Transform& ct = cam->transform();
    rot = ct.rotation();
    pos = ct.position() + rot * Vec3(0, 0, planeDistance);
    // Height of the view in world units at the canvas plane: a 60 degree camera at distance 100
    // sees 2 * 100 * tan(30) = about 115.5.
    const float viewHeight =
        cam->orthographic ? 2 * cam->orthographicSize : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * kDeg);
    // World units per pixel times pixels per canvas unit, so the canvas height in units times this
    // scale equals viewHeight.
    scale = screen.y > 0 ? viewHeight / screen.y * s : 1;
  }
  Transform& t = transform();
  Vec3 lp = pos, ls(scale);
  Quat lr = rot;
  if (const Transform* par = t.parent()) {
    // The target is in world space but the setters take local values, so the parent's transform is
    // undone first. An axis the parent scales to zero is not divided by.
    lp = par->InverseTransformPoint(pos);
    lr = glm::normalize(glm::inverse(par->rotation()) * rot);
    const Vec3 ps = par->lossyScale();
    ls = {ps.x != 0 ? scale / ps.x : scale, ps.y != 0 ? scale / ps.y : scale, ps.z != 0 ? scale / ps.z : scale};
  }
  // Written only when different, so an unchanged canvas keeps its cached layout.
  if (t.localPosition() != lp) t.SetLocalPosition(lp);
  if (t.localRotation() != lr) t.SetLocalRotation(lr);
  if (t.localScale() != ls) t.SetLocalScale(ls);
}

void Canvas::OnEnable() {
  // The flag keeps a repeated call from listing the canvas twice, which would draw it twice.
  if (!listed_) Listed().push_back(this);
  listed_ = true;
}

void Canvas::OnDisable() {
  std::erase(Listed(), this);
  listed_ = false;
}

const std::vector<Canvas*>& Canvas::Enabled() { return Listed(); }

std::vector<Canvas*> Canvas::RootsInDrawOrder(const World& world) {
  std::vector<Canvas*> out;
  RootsInDrawOrder(world, out);
  return out;
}

void Canvas::RootsInDrawOrder(const World& world, std::vector<Canvas*>& out) {
  struct Entry {
    Canvas* canvas;
    bool overlay;
    float depth;
    size_t keyAt, keyEnd;  // the canvas's hierarchy key in keys
  };
  // Kept between calls: hit queries ask every frame, and a frame allocates nothing.
  thread_local std::vector<Entry> entries;
  thread_local std::vector<size_t> keys;
  entries.clear();
  keys.clear();
  for (Canvas* c : Listed()) {
    if (c->world() != &world || !c->gameObject()->activeInHierarchy() || !c->isRootCanvas()) continue;
    const Camera* cam = c->eventCamera();
    const size_t at = keys.size();
    AppendHierarchyKey(world, c->gameObject(), keys);
    // Key ranges are stored as offsets because keys may reallocate while later canvases append to
    // it.
    entries.push_back({c, cam == nullptr, cam ? cam->depth : 0, at, keys.size()});
  }
  const auto key = [](const Entry& e) {
    return std::pair(keys.begin() + static_cast<std::ptrdiff_t>(e.keyAt), keys.begin() + static_cast<std::ptrdiff_t>(e.keyEnd));
  };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    // Overlays all carry depth 0, so among them sortingOrder decides next.
    if (a.overlay != b.overlay) return !a.overlay;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    const auto [a0, a1] = key(a);
    const auto [b0, b1] = key(b);
    // Compares index by index from the root: 0, 2, 1 comes before 0, 3.
    return std::lexicographical_compare(a0, a1, b0, b1);
  });
  out.clear();
  for (auto& e : entries) out.push_back(e.canvas);
}

CanvasLayout& Canvas::layout() {
  if (!layout_) layout_ = std::make_unique<CanvasLayout>();
  return *layout_;
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("uiScaleMode", &Canvas::uiScaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("scaleFactor", &Canvas::scaleFactor);
}

}  // namespace engine::ui
