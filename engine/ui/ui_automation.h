#pragma once
// What scripts and tests use to see and press the UI.
//
// Promises:
// - ListButtons: every active, enabled Button of the world, in hierarchy order,
//   as {"path": "Canvas/MainMenu/Start", "handlers": ["OnClickStart"],
//   "interactable": true, "rect": [x, y, w, h]} with the rectangle in screen
//   pixels (origin bottom-left); handlers are the scene-bound ones, in order.
// - ListLabels: the text of every active, enabled Text label, path -> text (as
//   written, colour tags included), so a script reads what the player reads.
// - ListGraphics: every image and non-empty label a player sees (active, enabled,
//   not transparent, not faded or masked away), as {"path", "kind": "image" or
//   "text", "rect": [x, y, w, h], "backdrop": it carries FillScreen}; a label
//   also has "ink": the box round its drawn glyphs, masks applied (all zero when
//   none are drawn), which may run past its rect.
// - ClickPointOf: the screen centre of the active UI object at `path`, where a
//   finger should go down and up (over two frames, through engine::Input) to
//   click it the way a player does. Whatever is on top there takes the click.
// - InstallUiAutomation wires both into engine::automation (the launcher's UI
//   hooks, and a "ui" snapshot section holding "buttons", "labels" and "graphics").
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"

namespace engine::ui {

nlohmann::json ListButtons(World& world);
nlohmann::json ListLabels(World& world);
nlohmann::json ListGraphics(World& world);
Result<Vec2> ClickPointOf(World& world, const std::string& path);
// The path of the first active, interactable button bound to `handler`.
std::optional<std::string> ButtonBoundTo(World& world, const std::string& handler);
void InstallUiAutomation();
// A member `name` of the "ui" section, filled by `part` at each snapshot (a null
// result leaves it out); the same name again replaces it, an empty part removes it.
void SetUiSnapshotPart(const std::string& name, std::function<nlohmann::json()> part);

}  // namespace engine::ui
