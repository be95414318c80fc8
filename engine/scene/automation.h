#pragma once
// Automation: the JSON snapshot of the running game that the launcher writes for
// tests, bug reports and level design, and the UI hooks its scripted clicks use.
// Engine modules and the game add their own snapshot sections by name.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"
#include "engine/base/math.h"

namespace engine {
class Services;
}

namespace engine::automation {

using Section = std::function<nlohmann::json()>;
// A later registration of the same name replaces the earlier one.
void RegisterSection(const std::string& name, Section fn);
void ClearSections();

// {"label", "time", "frame", "scene", "settings", <sections>...}
nlohmann::json Snapshot(Services& engine, const std::string& label);

struct UiHooks {
  // Screen centre (pixels, origin bottom-left) of the active UI object at path.
  std::function<Result<Vec2>(const std::string& path)> centreOf;
  // Path of the first active, interactable button whose click is bound to handler.
  std::function<std::optional<std::string>(const std::string& handler)> buttonFor;
};
void SetUiHooks(UiHooks hooks);
const UiHooks& GetUiHooks();

}  // namespace engine::automation
