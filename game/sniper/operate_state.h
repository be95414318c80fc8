#pragma once
// What the sniper camera is doing: aiming (scope raised, following the finger),
// shooting (the shot, its recoil and the hold on the result) or idle (at rest).
// The member names appear in the per-frame log line and in snapshots.
#include <cstdint>

#include "engine/scene/registry.h"

namespace game {

enum class OPERATESTATE : std::int32_t { AMING = 0, SHOING = 1, IDLE = 2 };

}  // namespace game

SF_ENUM_NAMES(game::OPERATESTATE, {game::OPERATESTATE::AMING, "AMING"}, {game::OPERATESTATE::SHOING, "SHOING"},
              {game::OPERATESTATE::IDLE, "IDLE"});
