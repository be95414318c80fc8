/*
 * Maps effect members to child object names and back by scanning one shared table.
 */
#include "game/core/partical_set.h"

namespace game {
namespace {
// The comparison is exact, so these spellings must match the scene's, not the member names:
// "XueYe" is found, "XUEYE" is not.
constexpr std::pair<PARTICALSET, const char*> kChildNames[] = {
    {PARTICALSET::XUEYE, "XueYe"},         {PARTICALSET::QIANGHUO, "QiangHuo"},
    {PARTICALSET::BOOM, "Boom"},           {PARTICALSET::ROUNDCLIP, "RoundClip"},
    {PARTICALSET::OFFLINEEE, "OfflineEE"}, {PARTICALSET::MERGENEWGUN, "MergeNewGun"},
    {PARTICALSET::BLOODING, "Blooding"},
};
}  // namespace

std::optional<PARTICALSET> ParticalFromChildName(std::string_view name) {
  for (auto& [p, n] : kChildNames)
    if (name == n) return p;
  return std::nullopt;
}

const char* ParticalChildName(PARTICALSET p) {
  for (auto& [m, n] : kChildNames)
    if (m == p) return n;
  return "";
}

}  // namespace game
