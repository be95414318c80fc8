#pragma once
// SafeArea: keeps a full-screen panel's controls where every screen shape shows them.
//
// Promises:
// - The element fills its parent (anchors 0..1, no offsets) while the parent is at
//   most `maxAspect` wide for its height (portrait phones and tablets up to 3:4).
// - On a wider parent (a landscape window) it becomes a centred column
//   `maxAspect` times the parent's height wide: the portrait layout pillar-boxed.
// - It applies when enabled and again whenever the parent's size changes.
// Put it on each menu's root, under a canvas that fits its whole reference
// resolution on the screen (ScreenMatchMode Expand).
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace engine::ui {

class SafeArea final : public Component {
 public:
  float maxAspect = 0.75f;  // width over height

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  // Sets the anchors for the parent's current size.
  void Apply();

 private:
  Vec2 applied_{-1, -1};
};

}  // namespace engine::ui
