/*
 * Combines the enabled groups from an object up to its root by multiplying alphas and and-ing
 * flags, until ignoreParentGroups ends the climb.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/object.h"

namespace engine::ui {

GroupState GroupStateOf(const Object* o) {
  GroupState s;
  for (; o; o = o->parent()) {
    bool stop = false;
    for (auto& c : o->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, so other groups on this object still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine::ui
