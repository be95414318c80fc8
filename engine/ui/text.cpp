/*
 * Builds a label's vertices and keeps them until an input changes. mesh() works out the rectangle,
 * pivot and screen scale, and BuildMesh gathers all inputs in a key, returns the stored vertices
 * if it matches, and otherwise parses, lays out and runs the modifiers. The preferred sizes are
 * measured separately, straight in local units.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_font.h"

namespace engine::ui {

namespace {
// Relies on TextAnchor's order, rows of three from the top: MiddleRight is 5, so 5 % 3 = 2 gives
// Right here and 5 / 3 = 1 gives Middle in Vertical.
text::HorizontalAlign Horizontal(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 0:
      return text::HorizontalAlign::Left;
    case 1:
      return text::HorizontalAlign::Center;
    default:
      return text::HorizontalAlign::Right;
  }
}

text::VerticalAlign Vertical(TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 0:
      return text::VerticalAlign::Upper;
    case 1:
      return text::VerticalAlign::Middle;
    default:
      return text::VerticalAlign::Lower;
  }
}

// Small changes of scale on screen (float noise) should not relayout a label.
float Quantize(float ppu) {
  // Written as a negation so that NaN also falls back to 1.
  if (!(ppu > 0)) return 1;
  // Rounds to steps of 1/64: 1.003 becomes 1, while 1.01 becomes 65/64. The lower bound keeps the
  // later division by the scale away from zero.
  return std::clamp(std::round(ppu * 64.0f) / 64.0f, 1.0f / 64.0f, 64.0f);
}
}  // namespace

const std::vector<UIVertex>& Text::mesh() {
  RectTransform* rt = rectTransform();
  Vec2 size(0), pivot(0.5f);
  float ppu = 1;
  if (rt) {
    const Rect r = rt->rect();
    size = r.size();
    // The rectangle is relative to the pivot, so x = -50 at width 200 means a pivot of 0.25. An
    // empty side falls back to the middle.
    pivot = {size.x != 0 ? -r.x / size.x : 0.5f, size.y != 0 ? -r.y / size.y : 0.5f};
    rt->SyncChain();
    // Pixels per unit along the label's vertical axis, on screen.
    Vec3 origin = Vec3(transform().localToWorldMatrix() * Vec4(0, 0, 0, 1));
    Vec3 up = Vec3(transform().localToWorldMatrix() * Vec4(0, 1, 0, 1));
    Canvas* c = rt->canvas();
    const CanvasProjection proj = c ? c->projection() : CanvasProjection{};
    Vec2 a, b;
    // The on-screen length of one local unit; if there is no projection for either point, the
    // scale stays 1.
    if (proj.Project(origin, a) && proj.Project(up, b)) ppu = glm::length(b - a);
  }
  return BuildMesh(size, pivot, ppu);
}

const std::vector<UIVertex>& Text::BuildMesh(Vec2 size, Vec2 pivot, float pixelsPerUnit) {
  text::Font& font = UiFont();
  Key& k = probe_;
  k.text = text;
  k.fontSize = fontSize;
  k.alignment = alignment;
  k.richText = richText;
  k.lineSpacing = lineSpacing;
  k.overflow = horizontalOverflow;
  k.color = color;
  k.size = size;
  k.pivot = pivot;
  k.ppu = Quantize(pixelsPerUnit);
  k.epoch = font.Epoch();
  k.modifiers.clear();
  // Modifiers are compared by address and order, so enabling, disabling or reordering one causes a
  // rebuild.
  for (auto& c : gameObject()->components())
    if (auto* m = dynamic_cast<IMeshModifier*>(c.get()); m && c->isActiveAndEnabled()) k.modifiers.push_back(m);
  if (!dirty_ && k == key_) return vertices_;

  const RichText rich = ParseRichText(text, color, richText);
  std::vector<glm::vec4> colors;
  colors.reserve(rich.colors.size());
  for (const Color& c : rich.colors) colors.push_back(ToVec4(c));
  const float ppu = k.ppu;
  text::TextStyle style;
  style.size = fontSize * ppu;
  style.vertical = Vertical(alignment);
  style.horizontal = Horizontal(alignment);
  style.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  style.lineSpacing = lineSpacing;
  style.color = ToVec4(color);
  // The pivot is the origin: 200 x 50 with a centred pivot at scale 2 gives -200, -50, 400, 100.
  const text::TextRect rect{-pivot.x * size.x * ppu, -pivot.y * size.y * ppu, size.x * ppu, size.y * ppu};
  // Laid out in screen pixels for crisp glyphs, then brought back to local units.
  text::TextMesh m = text::LayoutText(font, rich.text, colors, style, rect);
  vertices_ = std::move(m.vertices);
  for (UIVertex& v : vertices_) v.position /= ppu;
  lineCount_ = m.lineCount;
  // Stores the epoch the layout reports, so if laying out moved it on, the next call still finds a
  // matching key.
  k.epoch = m.epoch;
  for (IMeshModifier* mod : k.modifiers) mod->ModifyMesh(vertices_);
  // Iterates over a copy, so a function may add or remove modifiers while it runs.
  auto hooks = hooks_;
  for (auto& h : hooks) h.second(vertices_);
  // Makes the new key current and leaves the old one's buffers for the next probe.
  std::swap(key_, probe_);
  dirty_ = false;
  return vertices_;
}

int Text::AddMeshModifier(std::function<void(std::vector<UIVertex>&)> fn) {
  hooks_.emplace_back(nextHook_, std::move(fn));
  dirty_ = true;
  // Ids count up from 1 and are not handed out again after removal.
  return nextHook_++;
}

void Text::RemoveMeshModifier(int id) {
  std::erase_if(hooks_, [id](auto& h) { return h.first == id; });
  dirty_ = true;
}

std::u32string Text::displayedText() const { return ParseRichText(text, color, richText).text; }

float Text::preferredWidth() const {
  // A wrap width of 0 means no wrapping, so this is the width of the unwrapped text.
  return text::MeasureText(UiFont(), displayedText(), fontSize, 0, lineSpacing).x;
}

// With Wrap the result depends on the rectangle's current width, so set the width before asking
// for the height.
float Text::preferredHeight() const {
  float wrapWidth = 0;
  if (horizontalOverflow == HorizontalWrapMode::Wrap)
    if (RectTransform* rt = rectTransform()) wrapWidth = rt->size().x;
  return text::MeasureText(UiFont(), displayedText(), fontSize, wrapWidth, lineSpacing).y;
}

}  // namespace engine::ui
