#pragma once
// Selectable: the common base of controls (Button, Slider): interactable state
// and how the target graphic shows it.
//
// Promises:
// - States: Disabled when not interactable (own flag, or a CanvasGroup above
//   says so), else Pressed while the finger that went down on it is held, else
//   Highlighted while a finger is over it, else Normal.
// - Transition ColorTint tints targetGraphic with the state's colour times
//   colorMultiplier, fading over fadeDuration seconds (unscaled time; 0 jumps);
//   SpriteSwap shows the state's sprite on a target Image (the Image's own sprite
//   when the state has none). Transitions never change the graphic's own colour.
// - targetGraphic defaults to the Graphic on the same object.
// - `interactable` may be set directly; the look follows within the frame.
#include "engine/scene/handle.h"
#include "engine/scene/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

enum class Transition : int32_t { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  ResourceName highlightedSprite;
  ResourceName pressedSprite;
  ResourceName disabledSprite;

  // Own flag and every CanvasGroup above.
  bool IsInteractable() const;
  SelectionState currentState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  // Applies the look of the current state; `instant` skips the fade.
  void Evaluate(bool instant);

 private:
  void ClearLook();

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool applied_ = false;
  SelectionState shown_ = SelectionState::Normal;
  Color fadeFrom_{1, 1, 1, 1};
  Color fadeTo_{1, 1, 1, 1};
  float fadeElapsed_ = 0;
  float fadeTime_ = 0;
};

}  // namespace engine::ui

SF_ENUM_NAMES(engine::ui::Transition, {engine::ui::Transition::None, "None"},
              {engine::ui::Transition::ColorTint, "ColorTint"}, {engine::ui::Transition::SpriteSwap, "SpriteSwap"});
