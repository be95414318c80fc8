/*
 * Turns the laid-out canvases of a world into one vertex array and a list of commands that each
 * cover a run of it. For each root canvas, back to front, it refreshes the layout, walks the nodes
 * in hierarchy order, skips what cannot show, and writes images as one quad and texts as their
 * mesh. Writer joins neighbouring quads that share their state. Its Begin has to run before Add,
 * which counts vertices on the last command.
 */
#include "engine/ui/canvas_draw_list.h"

#include "engine/scene/camera.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_registry.h"

namespace engine::ui {

namespace {
class Writer {
 public:
  explicit Writer(CanvasDrawList& out) : out_(out) {}

  void Begin(UiTexture texture, const std::string& sprite, const std::optional<Rect>& clip, int canvas) {
    auto& cmds = out_.commands;
    if (!cmds.empty()) {
      const UiDrawCommand& last = cmds.back();
      // Only the last command is compared: joining an earlier one would draw this quad beneath
      // those in between.
      if (last.texture == texture && last.sprite == sprite && last.clip == clip && last.canvas == canvas) return;
    }
    UiDrawCommand c;
    c.texture = texture;
    c.sprite = sprite;
    c.clip = clip;
    c.firstVertex = static_cast<uint32_t>(out_.vertices.size());
    c.canvas = canvas;
    cmds.push_back(std::move(c));
  }
  void Add(const UIVertex& v) {
    out_.vertices.push_back(v);
    ++out_.commands.back().vertexCount;
  }

 private:
  CanvasDrawList& out_;
};

void AddImage(Writer& w, const CanvasLayout& layout, size_t i, const Image& img, const Vec4& color,
              const std::optional<Rect>& clip, int canvas) {
  const LayoutNode& n = layout.nodes()[i];
  // The node's rectangle around its pivot: size 200 x 100 with a centred pivot starts at (-100,
  // -50).
  const Rect full{-n.pivot.x * n.size.x, -n.pivot.y * n.size.y, n.size.x, n.size.y};
  const Rect r = img.DrawRect(n.size, n.pivot);
  Vec2 c[4];  // bottom-left, top-left, top-right, bottom-right
  // An image that fills its node reuses the corners the layout has already projected.
  if (r == full) {
    for (int k = 0; k < 4; ++k) c[k] = layout.pose(i).quad.corner[k];
  } else {
    const Vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // One corner that cannot be projected drops the whole quad, before any command is begun.
    for (int k = 0; k < 4; ++k)
      if (!layout.LocalToScreen(i, local[k], c[k])) return;
  }
  const std::string& sprite = img.activeSprite().name;
  const SpriteInfo info = SpriteRegistry::Get().Lookup(sprite);
  const Vec2 uv0 = info.uvMin, uv1 = info.uvMax;
  // The top corners take uvMin.y because v grows downwards in the image.
  const UIVertex tl{c[1], uv0, color}, tr{c[2], {uv1.x, uv0.y}, color};
  const UIVertex br{c[3], uv1, color}, bl{c[0], {uv0.x, uv1.y}, color};
  w.Begin(sprite.empty() ? UiTexture::Plain : UiTexture::Sprite, sprite, clip, canvas);
  for (const UIVertex& v : {tl, tr, br, br, bl, tl}) w.Add(v);
}
}  // namespace

void BuildCanvasDrawList(World& world, CanvasDrawList& out) {
  out.Clear();
  Writer w(out);
  const Vec2 screen = Camera::ScreenSize();
  thread_local std::vector<Canvas*> roots;
  Canvas::RootsInDrawOrder(world, roots);
  for (Canvas* canvas : roots) {
    const int ci = static_cast<int>(out.canvases.size());
    out.canvases.push_back({canvas, canvas->renderMode, canvas->sortingOrder});
    CanvasLayout& layout = canvas->layout();
    // Must come before nodes() is read, since a refresh may rebuild the node array.
    layout.Refresh(*canvas, screen);
    const auto& nodes = layout.nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
      const LayoutNode& n = nodes[i];
      if (!layout.Live(n) || !n.graphic || !n.graphic->enabled() || !n.projected) continue;
      // An empty clip hides everything, so no command is made for it.
      if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)) continue;
      const Color tint = n.graphic->tint();
      const std::optional<Rect> clip = n.clipped ? std::optional<Rect>(n.clip) : std::nullopt;
      if (n.image) {
        Color c = n.image->color * tint;
        // Group alpha multiplies in: colour alpha 0.5 under a group at 0.5 draws at 0.25.
        c.a *= n.alpha;
        if (c.a <= 0) continue;
        AddImage(w, layout, i, *n.image, ToVec4(c), clip, ci);
      } else if (n.text) {
        if (n.text->color.a * tint.a * n.alpha <= 0) continue;
        const auto& mesh = n.text->BuildMesh(n.size, n.pivot, layout.PixelsPerUnit(i));
        if (mesh.empty()) continue;
        // Multiplied into each vertex colour rather than replacing it, so colours that differ
        // within the text survive.
        const Vec4 mul = ToVec4(tint) * Vec4(1, 1, 1, n.alpha);
        w.Begin(UiTexture::Font, {}, clip, ci);
        for (const UIVertex& v : mesh) {
          UIVertex s = v;
          // The vertex is kept even when it cannot be projected, so the ones after it stay in
          // their groups of six.
          if (!layout.LocalToScreen(i, v.position, s.position)) s.position = {0, 0};
          s.color = v.color * mul;
          w.Add(s);
        }
      }
    }
  }
}

CanvasDrawList BuildCanvasDrawList(World& world) {
  CanvasDrawList out;
  BuildCanvasDrawList(world, out);
  return out;
}

}  // namespace engine::ui
