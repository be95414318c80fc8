#pragma once
// The level actors' part of the game's launch: their component types for scene
// files, and the "mission" snapshot section:
//
//   "mission": {"targets": [names left in the target list, in order] | null,
//               "byOrder": bool | null,
//               "actors": [{"name", "state" (MOVESTATE member), "dead", "damage"
//                           (people; null otherwise), "ShouldBeKill" (people),
//                           "position": [x, y, z]}, ...],
//               "props": [{"name", "pushes", "damage", "kinematic", "position"}, ...]}
// The section is null while the scene has no object tagged "LivingObj".
#include <nlohmann/json.hpp>

namespace game {
void RegisterActorComponents();
nlohmann::json MissionSnapshot();
void InstallActorSections();
}  // namespace game
