#pragma once
// Button: a Selectable that raises onClick when clicked (finger down and up on
// it) while it is active, enabled and interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // Clicks it from code, under the same conditions as a finger.
  void Press();
};

}  // namespace engine::ui
