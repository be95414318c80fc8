#pragma once
// Text: a label drawn with the UI font, with rich-text colour tags.
//
// Promises:
// - The mesh has exactly six vertices (two triangles: top-left, top-right,
//   bottom-right, bottom-right, bottom-left, top-left) per shown character, in
//   reading order, tags removed; spaces and line breaks keep their (empty) quads,
//   so vertex 6*i belongs to character i of the shown text. Positions are in the
//   label's local units, relative to its pivot, y up.
// - Mesh modifiers run on every rebuild, after layout: first the components on
//   the label's object that implement IMeshModifier (active and enabled, in
//   component order), then the functions added with AddMeshModifier. They may
//   move, recolour or replace vertices; whatever they leave is drawn.
// - The mesh is rebuilt when anything it depends on changes (text, size,
//   colour, alignment, rectangle, scale on screen, font atlas, the set of active
//   modifiers); a modifier whose own settings change calls SetVerticesDirty().
// - Glyphs are laid out at the size they reach on screen, so labels stay crisp
//   on any screen; fontSize is in canvas units.
// - Fades go through engine::AlphaTarget on `color`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/registry.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

using UIVertex = text::TextVertex;

class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

enum class TextAnchor : int32_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode : int32_t { Wrap, Overflow };

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

  // The mesh as laid out for the label's current place on screen.
  const std::vector<UIVertex>& mesh();
  // The mesh for a rectangle of `size` / `pivot` at `pixelsPerUnit` screen pixels per unit.
  const std::vector<UIVertex>& BuildMesh(Vec2 size, Vec2 pivot, float pixelsPerUnit);
  void SetVerticesDirty() { dirty_ = true; }

  int AddMeshModifier(std::function<void(std::vector<UIVertex>&)> fn);
  void RemoveMeshModifier(int id);

  // The shown text (tags removed) and the size it wants, in local units.
  std::u32string displayedText() const;
  float preferredWidth() const;
  float preferredHeight() const;
  int lineCount() const { return lineCount_; }

 private:
  struct Key {
    std::string text;
    float fontSize = 0;
    TextAnchor alignment{};
    bool richText = true;
    float lineSpacing = 0;
    HorizontalWrapMode overflow{};
    Color color;
    Vec2 size{0}, pivot{0};
    float ppu = 0;
    std::uint64_t epoch = 0;
    std::vector<IMeshModifier*> modifiers;
    bool operator==(const Key&) const = default;
  };
  std::vector<UIVertex> vertices_;
  Key key_;
  Key probe_;  // the key being checked, kept so a steady label costs no allocation
  bool dirty_ = true;
  int lineCount_ = 0;
  std::vector<std::pair<int, std::function<void(std::vector<UIVertex>&)>>> hooks_;
  int nextHook_ = 1;
};

}  // namespace engine::ui

SF_ENUM_NAMES(engine::ui::TextAnchor, {engine::ui::TextAnchor::UpperLeft, "UpperLeft"},
              {engine::ui::TextAnchor::UpperCenter, "UpperCenter"}, {engine::ui::TextAnchor::UpperRight, "UpperRight"},
              {engine::ui::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::ui::TextAnchor::MiddleCenter, "MiddleCenter"},
              {engine::ui::TextAnchor::MiddleRight, "MiddleRight"}, {engine::ui::TextAnchor::LowerLeft, "LowerLeft"},
              {engine::ui::TextAnchor::LowerCenter, "LowerCenter"}, {engine::ui::TextAnchor::LowerRight, "LowerRight"});
SF_ENUM_NAMES(engine::ui::HorizontalWrapMode, {engine::ui::HorizontalWrapMode::Wrap, "Wrap"},
              {engine::ui::HorizontalWrapMode::Overflow, "Overflow"});
