#pragma once
// The sniper controls' part of the game's launch: component types for scene files
// and the "shooter" snapshot section.
//
//   "shooter": {"state": "IDLE"|"AMING"|"SHOING", "camera": [x, y, z],
//               "isScaleOver": bool, "PrepareToCancel": bool,
//               "scope": bool|null, "lens": bool|null}
// camera is the main camera's local position; scope whether the scope overlay is
// shown, lens whether the lens effect is on (null when the scene has none). The
// section is null without a Shooter on the main camera.
#include <nlohmann/json.hpp>

namespace game {
void RegisterSniperComponents();
nlohmann::json ShooterSnapshot();
void InstallSniperSection();
}  // namespace game
