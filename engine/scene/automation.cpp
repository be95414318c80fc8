/*
 * Holds a process-wide table of named JSON providers and one set of UI hooks, shared by all
 * engines. Snapshot() writes the label, clock, scene and settings, then calls each provider.
 */
#include "engine/scene/automation.h"

#include <map>

#include "engine/base/services.h"
#include "engine/platform/settings.h"
#include "engine/scene/world.h"
#include "engine/time/time_state.h"

namespace engine::automation {
namespace {
// Built on first use, so registering from another file's static initialiser works.
std::map<std::string, Section>& Sections() {
  static std::map<std::string, Section> s;
  return s;
}
UiHooks& Hooks() {
  static UiHooks h;
  return h;
}
}  // namespace

// Registering a name again replaces its provider.
void RegisterSection(const std::string& name, Section fn) { Sections()[name] = std::move(fn); }
void ClearSections() { Sections().clear(); }

nlohmann::json Snapshot(Services& engine, const std::string& label) {
  nlohmann::json j;
  j["label"] = label;
  j["time"] = engine.time().time;
  j["frame"] = engine.time().frameCount;
  j["scene"] = engine.world().activeSceneName();
  nlohmann::json settings = nlohmann::json::object();
  for (auto& [k, v] : engine.settings().all()) settings[k] = v;
  j["settings"] = settings;
  // Runs last, in name order, so a section called "time" would overwrite the built-in field.
  for (auto& [name, fn] : Sections()) j[name] = fn();
  return j;
}

void SetUiHooks(UiHooks hooks) { Hooks() = std::move(hooks); }
const UiHooks& GetUiHooks() { return Hooks(); }

}  // namespace engine::automation
