// The immediate-mode pass, as components see it.
//
// Promises: a component's OnGUI runs inside a Dear ImGui frame that the renderer
// opens after the UI pass, in windowed runs only (headless runs never call
// OnGUI), so OnGUI may call any ImGui function: windows, text, buttons. Nowhere
// else is there a current ImGui frame. Include this header (not <imgui.h>) from
// game code: any target linking sf_engine finds it.
#pragma once

#include <imgui.h>
