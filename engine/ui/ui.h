#pragma once
// The UI toolkit in one include: canvases, rectangles, graphics, controls,
// pointer events, queries, the draw list and automation. Headless-first: layout,
// hits and the draw list never need a renderer.
#include "engine/scene/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_font.h"
#include "engine/ui/ui_query.h"
