#pragma once
// CancelAimBt: the cancel area of the aiming menu. While the finger rests on it,
// GameManagerSig::PrepareToCancel is raised (the menu can show that lifting here
// cancels); whether a release cancels is decided by its height alone (the Shooter).
// Its CanvasGroup, if it has one, hides the band once the shot is fired: the menu
// stays up while the shot plays out, but no finger is left to release.
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace game {

class CancelAimBt : public engine::Component,
                    public engine::ui::IPointerEnterHandler,
                    public engine::ui::IPointerExitHandler {
 public:
  void OnPointerEnter(engine::ui::PointerEventData& e) override;
  void OnPointerExit(engine::ui::PointerEventData& e) override;
  void OnEnable() override { Update(); }
  void Update() override;
};

}  // namespace game
