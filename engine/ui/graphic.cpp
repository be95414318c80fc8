/*
 * Looks up a graphic's own rectangle, and its canvas by climbing the chain of parents.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  Canvas* root = nullptr;
  // There is no early exit, so the topmost canvas wins.
  for (const Object* o = gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace engine::ui
