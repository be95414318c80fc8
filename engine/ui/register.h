#pragma once
// Registers the UI component types (and Camera) so scene files can name them,
// and wires the UI into the launcher's automation. Calling again is harmless.
//   Canvas, GraphicRaycaster, RectTransform, CanvasGroup, RectMask, Image, Text,
//   Selectable, Button, Slider, EventSystem, Camera
namespace engine {

void RegisterUiComponents();

}  // namespace engine
