#pragma once
// Graphic: the base of everything a canvas draws (Image, Text).
//
// Promises: `color` is the element's own colour; alpha fades go through
// engine::AlphaTarget on it. The tint is a second colour laid over it by
// Selectable state transitions, so a button's pressed look never overwrites the
// colour the game set. What is drawn: color * tint * the alpha of the canvas
// groups above. raycastTarget decides whether the element takes pointer hits.
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/tween.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component, public AlphaTarget {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  float GetAlpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }

  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the root canvas

 private:
  Color tint_{1, 1, 1, 1};
};

inline Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine::ui
