#pragma once
// RectMask: clips its own graphic and everything below it to its rectangle, on
// screen (the smallest screen rectangle around it when rotated). Points outside
// the mask do not hit the clipped elements either. Masks nest by intersecting.
#include "engine/scene/component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
