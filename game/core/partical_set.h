#pragma once
// The named effects of the start scene: each is a child of the director's
// ParticalSet object, and the child's name selects the member.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/scene/registry.h"

namespace game {

enum class PARTICALSET : std::int32_t {
  XUEYE = 0,
  QIANGHUO = 1,
  BOOM = 2,
  ROUNDCLIP = 3,
  OFFLINEEE = 4,
  MERGENEWGUN = 5,
  BLOODING = 6,
};

// The member whose effect object carries this name (exact, case included).
std::optional<PARTICALSET> ParticalFromChildName(std::string_view name);
const char* ParticalChildName(PARTICALSET p);

}  // namespace game

SF_ENUM_NAMES(game::PARTICALSET, {game::PARTICALSET::XUEYE, "XUEYE"}, {game::PARTICALSET::QIANGHUO, "QIANGHUO"},
              {game::PARTICALSET::BOOM, "BOOM"}, {game::PARTICALSET::ROUNDCLIP, "ROUNDCLIP"},
              {game::PARTICALSET::OFFLINEEE, "OFFLINEEE"}, {game::PARTICALSET::MERGENEWGUN, "MERGENEWGUN"},
              {game::PARTICALSET::BLOODING, "BLOODING"});
