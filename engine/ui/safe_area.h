#pragma once
// SafeArea: keeps a full-screen panel's controls where every screen shape shows them.
//
// Promises:
// - The element fills the part of its parent that the screen's safe insets
//   (Screen::safeInsets: a notch, rounded corners, a home bar) leave clear, while
//   that part is at most `maxAspect` wide for its height (portrait phones and
//   tablets up to 3:4). Without insets that is the whole parent.
// - On a wider clear part (a landscape window) it becomes a centred column
//   `maxAspect` times the clear height wide: the portrait layout pillar-boxed.
// - Direct children carrying FillScreen cover the whole parent instead (under
//   the notch and the pillar-box bars): backdrops and dims.
// - It applies when enabled and again whenever the parent's size or the insets change.
// Put it on each menu's root, under a canvas that fits its whole reference
// resolution on the screen (ScreenMatchMode Expand).
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine::ui {

class SafeArea final : public Component {
 public:
  float maxAspect = 0.75f;  // width over height

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  // Sets the anchors for the parent's current size and the current insets.
  void Apply();

 private:
  Vec2 appliedSize_{-1, -1};
  Vec4 appliedClear_{-1, -1, -1, -1};
};

// A marker: this direct child of a SafeArea covers the SafeArea's whole parent.
class FillScreen final : public Component {};

}  // namespace engine::ui
