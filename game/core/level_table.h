#pragma once
// The level table (resources/MissionTips.json): mission scene name → what to shoot,
// the briefing and the reward. A row that is not {"Target": text, "Description":
// text, "Reward": 32-bit integer} is left out with a line in `notes`; text that is
// not a JSON object fails as a whole, naming the file, line and column.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "game/core/tip_info.h"

namespace game {

using LevelTable = std::map<std::string, TipInfo, std::less<>>;

engine::Result<LevelTable> ParseLevelTable(std::string_view text, std::string_view name,
                                           std::vector<std::string>* notes);

}  // namespace game
