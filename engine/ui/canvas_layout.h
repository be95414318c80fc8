#pragma once
// CanvasLayout: one root canvas's tree, laid out and projected to the screen.
// Internal to the toolkit; hit queries (ui_query.h) and the draw list
// (canvas_draw_list.h) run on it.
//
// Why a cache: a query must see the scene as it is at the call, and finding
// components by type on every object is what costs. The layout keeps the tree
// flattened in draw order with its UI components found once, checks cheaply on
// each refresh, node by node as it walks, that nothing structural changed
// (objects alive, same parents and child order, same component lists), and
// rebuilds only when something did.
// Poses are recomputed only where their inputs (transform, rectangle, parent,
// projection) changed. When nothing the walk reads changed at all, the walk is
// skipped: the objects it keeps move Object::layoutClock() on any change of
// pose, activity, children, components or enabled flags, and the few plain
// fields it reads (rectangles' anchors, pivots and sizes, groups' settings)
// are compared with the values of the last walk.
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectMask;
class RectTransform;
class Text;

struct ScreenQuad {
  Vec2 corner[4];  // bottom-left, top-left, top-right, bottom-right, in pixels
  bool projected = false;  // every corner reached the screen
  bool Contains(Vec2 p) const;
  Rect Bounds() const;
  void Prepare();  // after the corners change

 private:
  bool solid_ = false;          // non-degenerate
  bool parallelogram_ = false;  // then the affine test below applies
  float inv_[4] = {0, 0, 0, 0};
};

struct LayoutNode {
  Object* object = nullptr;
  int parent = -1;
  int end = 0;  // one past the last node of this subtree
  uint32_t sibling = 0, childCount = 0, compBegin = 0, compCount = 0;
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  Canvas* canvas = nullptr;  // a nested canvas on this object

  // Inputs of the last pose.
  Vec3 lp{0};
  Quat lr{1, 0, 0, 0};
  Vec3 ls{1};
  bool posed = false;
  // Results of the last refresh that reached this node (the pose is in LayoutPose).
  Vec2 size{0}, pivot{0.5f};
  bool projected = false;  // == the pose's quad.projected
  Rect bounds;             // the quad's bounds on screen
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
  uint64_t stamp = 0;    // == the layout's stamp when live in the last refresh
  uint64_t changed = 0;  // == the layout's stamp when its pose changed in it
};

// Kept apart from the nodes: the walk reads it only where a pose changed, so
// the nodes it streams through every refresh stay small.
struct LayoutPose {
  Mat4 world{1};
  ScreenQuad quad;
};

class CanvasLayout {
 public:
  void Refresh(Canvas& canvas, Vec2 screen);

  const std::vector<LayoutNode>& nodes() const { return nodes_; }
  const LayoutPose& pose(size_t i) const { return poses_[i]; }
  bool Live(const LayoutNode& n) const { return n.stamp == stamp_; }
  // Nodes under a hit-blocking path with a graphic on screen, in draw order,
  // with the screen box a hit must fall in (their clip included). Whether the
  // graphic is enabled and a raycast target is for the caller to check.
  struct HitCandidate {
    int node;
    Rect box;
  };
  const std::vector<HitCandidate>& hitCandidates() const { return hits_; }
  const CanvasProjection& projection() const { return proj_; }
  bool LocalToScreen(size_t node, Vec2 local, Vec2& out) const;
  float PixelsPerUnit(size_t node) const;
  int rebuilds() const { return rebuilds_; }
  int walks() const { return walks_; }

 private:
  bool NodeValid(size_t i, const Canvas& canvas) const;
  bool Unchanged(const Canvas& canvas, Vec2 screen) const;
  static void RootFrame(const Canvas& canvas, const LayoutNode& root, Vec2 screen, Vec2& size, Vec2& pivot);
  bool Walk(Canvas& canvas, Vec2 screen, bool projChanged);
  void Rebuild(Object* root);
  void Add(Object* o, int parent, uint32_t sibling);
  void Pose(size_t i, Vec2 size, Vec2 pivot, bool force);

  struct CachedComponent {
    const Component* component;
    const std::type_info* type;
  };
  std::vector<LayoutNode> nodes_;
  std::vector<LayoutPose> poses_;
  std::vector<CachedComponent> comps_;
  std::vector<HitCandidate> hits_;
  // The plain fields the last walk read, checked before walking again.
  struct SeenRect {
    const RectTransform* rect;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
  };
  struct SeenGroup {
    const CanvasGroup* group;
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups;
  };
  std::vector<SeenRect> seenRects_;
  std::vector<SeenGroup> seenGroups_;
  uint64_t walkedAt_ = 0;  // Object::layoutClock() after the last walk
  CanvasProjection proj_;
  bool hasProj_ = false;
  uint64_t stamp_ = 0;
  int rebuilds_ = 0;
  int walks_ = 0;
};

}  // namespace engine::ui
