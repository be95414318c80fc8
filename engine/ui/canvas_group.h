#pragma once
// CanvasGroup: alpha and interaction for a whole subtree.
//
// Promises: alpha multiplies the colour of every graphic below (groups nest by
// multiplying, unless ignoreParentGroups); interactable false makes every
// Selectable below non-interactive; blocksRaycasts false makes the subtree
// ignore pointer hits entirely, as if it were not there. A disabled group has no
// effect. Fades through engine::AlphaTarget.
#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace engine::ui {

class CanvasGroup : public Component, public AlphaTarget {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

// Effective settings of the groups above and on `o`.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Object* o);

}  // namespace engine::ui
