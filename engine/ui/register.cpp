/*
 * Ties each UI component type to the string name scene data uses for it and, where a type has
 * settings to expose, to a callback that lists its fields on a TypeBuilder. Types built on Graphic
 * or Selectable first get the inherited fields from a shared template, then add their own, so a
 * field added to a template reaches all its users. Canvas, RectTransform and Slider describe
 * themselves through a static Reflect instead. Camera goes first and the automation hook last.
 */
#include "engine/ui/register.h"

#include "engine/scene/camera.h"
#include "engine/scene/register_core.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/portrait_view.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"

namespace engine {

namespace {
using namespace ui;

// A base-class member seen as a member of T, as TypeBuilder<T> wants it.
template <class T, class M, class B>
M T::*As(M B::*m) {
  // Needed because `&Image::color` still has the type `Color Graphic::*`: a pointer to an
  // inherited member names the class that declares it. T is given by the caller, while M and B are
  // deduced from the argument.
  return static_cast<M T::*>(m);
}

// Shared by Image, PortraitView and Text. T must derive from Graphic, or the casts do not compile.
template <class T>
void GraphicFields(TypeBuilder<T>& t) {
  t.Field("color", As<T>(&Graphic::color)).Field("raycastTarget", As<T>(&Graphic::raycastTarget));
}

// Serves Selectable itself as well as Button and Slider; for Selectable the casts change nothing.
template <class T>
void SelectableFields(TypeBuilder<T>& t) {
  t.Field("interactable", As<T>(&Selectable::interactable))
      .Field("transition", As<T>(&Selectable::transition))
      .Field("targetGraphic", As<T>(&Selectable::targetGraphic))
      .Field("normalColor", As<T>(&Selectable::normalColor))
      .Field("highlightedColor", As<T>(&Selectable::highlightedColor))
      .Field("pressedColor", As<T>(&Selectable::pressedColor))
      .Field("disabledColor", As<T>(&Selectable::disabledColor))
      .Field("colorMultiplier", As<T>(&Selectable::colorMultiplier))
      .Field("fadeDuration", As<T>(&Selectable::fadeDuration))
      .Field("highlightedSprite", As<T>(&Selectable::highlightedSprite))
      .Field("pressedSprite", As<T>(&Selectable::pressedSprite))
      .Field("disabledSprite", As<T>(&Selectable::disabledSprite));
}
}  // namespace

void RegisterUiComponents() {
  RegisterCameraComponent();
  RegisterComponent<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) { Canvas::Reflect(t); });
  // No callback, so no fields are listed for this type here.
  RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
  RegisterComponent<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) { RectTransform::Reflect(t); });
  RegisterComponent<CanvasGroup>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  });
  RegisterComponent<RectMask>("RectMask");
  // Only the setting is listed; the remembered size and clear part are working state that Apply()
  // rebuilds.
  RegisterComponent<SafeArea>("SafeArea", [](TypeBuilder<SafeArea>& t) { t.Field("maxAspect", &SafeArea::maxAspect); });
  RegisterComponent<FillScreen>("FillScreen");
  RegisterComponent<Image>("Image", [](TypeBuilder<Image>& t) {
    GraphicFields(t);
    t.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
  });
  RegisterComponent<PortraitView>("PortraitView", [](TypeBuilder<PortraitView>& t) {
    GraphicFields(t);
    t.Field("subject", &PortraitView::subject)
        .Field("yaw", &PortraitView::yaw)
        .Field("background", &PortraitView::background)
        .Field("leaveOut", &PortraitView::leaveOut);
  });
  // The six fields added here, and the inherited colour, are part of the key Text compares, so a
  // new value in one of them rebuilds the mesh without a dirty call.
  RegisterComponent<Text>("Text", [](TypeBuilder<Text>& t) {
    GraphicFields(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalOverflow", &Text::horizontalOverflow);
  });
  RegisterComponent<Selectable>("Selectable", [](TypeBuilder<Selectable>& t) { SelectableFields(t); });
  RegisterComponent<Button>("Button", [](TypeBuilder<Button>& t) {
    SelectableFields(t);
    t.Field("onClick", &Button::onClick);
  });
  RegisterComponent<Slider>("Slider", [](TypeBuilder<Slider>& t) {
    SelectableFields(t);
    // A static member can reach the private value_, which a lambda here could not.
    Slider::Reflect(t);
  });
  RegisterComponent<EventSystem>("EventSystem", [](TypeBuilder<EventSystem>& t) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  });
  InstallUiAutomation();
}

}  // namespace engine
