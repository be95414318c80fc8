/*
 * Derives a control's state from its interactable flag, its canvas groups and two pointer flags,
 * then shows it on the target graphic. Pointer handlers flip a flag and call Evaluate, which acts
 * only when the state differs from the one shown. LateUpdate evaluates again, catching changes
 * that come without a pointer event, and then advances any running fade.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/time/time_state.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  // A target that is already set is kept.
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Forces the look to be applied even if the state equals the last one shown, and at once rather
  // than as a fade from the cleared tint.
  applied_ = false;
  Evaluate(true);
}

void Selectable::OnDisable() {
  // Forgets the pointer, so a control disabled while held does not come back pressed.
  pointerInside_ = pointerDown_ = false;
  ClearLook();
}

void Selectable::ClearLook() {
  applied_ = false;
  fadeTime_ = 0;
  if (Graphic* g = targetGraphic.get()) {
    g->SetTint({1, 1, 1, 1});
    if (auto* img = dynamic_cast<Image*>(g)) img->overrideSprite = {};
  }
}

void Selectable::Evaluate(bool instant) {
  Graphic* g = targetGraphic.get();
  const SelectionState s = currentState();
  // Without a target nothing is recorded, so the state is applied once one exists. Edited colours
  // or sprites show at the next state change.
  if (g && (!applied_ || s != shown_)) {
    shown_ = s;
    applied_ = true;
    if (transition == Transition::ColorTint) {
      const Color* c = &normalColor;
      if (s == SelectionState::Highlighted) c = &highlightedColor;
      if (s == SelectionState::Pressed) c = &pressedColor;
      if (s == SelectionState::Disabled) c = &disabledColor;
      const float m = colorMultiplier;
      // The multiplier may exceed 1: 0.78 * 2 = 1.56 clamps to 1.
      const Color target{std::clamp(c->r * m, 0.0f, 1.0f), std::clamp(c->g * m, 0.0f, 1.0f),
                         std::clamp(c->b * m, 0.0f, 1.0f), std::clamp(c->a * m, 0.0f, 1.0f)};
      if (instant || fadeDuration <= 0) {
        g->SetTint(target);
        fadeTime_ = 0;
      } else {
        // Starts from the tint now on the graphic, so a fade interrupted halfway turns without a
        // jump.
        fadeFrom_ = g->tint();
        fadeTo_ = target;
        fadeElapsed_ = 0;
        fadeTime_ = fadeDuration;
      }
    } else if (transition == Transition::SpriteSwap) {
      if (auto* img = dynamic_cast<Image*>(g)) {
        // Stays null for Normal, which clears the override and brings back the Image's own sprite.
        const ResourceName* sprite = nullptr;
        if (s == SelectionState::Highlighted) sprite = &highlightedSprite;
        if (s == SelectionState::Pressed) sprite = &pressedSprite;
        if (s == SelectionState::Disabled) sprite = &disabledSprite;
        img->overrideSprite = sprite ? *sprite : ResourceName{};
      }
    }
  }
}

void Selectable::LateUpdate() {
  Evaluate(false);
  Graphic* g = targetGraphic.get();
  // A fadeTime_ of 0 means no fade is running, which also keeps the division below valid.
  if (fadeTime_ <= 0 || !g) return;
  fadeElapsed_ += Time().unscaledDeltaTime;
  const float t = std::min(1.0f, fadeElapsed_ / fadeTime_);
  g->SetTint(Color::Lerp(fadeFrom_, fadeTo_, t));
  if (t >= 1) fadeTime_ = 0;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  Evaluate(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  Evaluate(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  Evaluate(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  Evaluate(false);
}

}  // namespace engine::ui
