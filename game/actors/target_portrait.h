#pragma once
// TargetPortrait: the briefing's pictures of whom to shoot. On the pre-mission card
// it shows one small live portrait per target of the mission being briefed, in the
// target list's order, using as many of its PortraitView children as there are
// targets (the rest hidden) and centring them in a row.
//
// Promises:
// - The targets are those of the loaded mission scene "Level" + MySofarLevel; while
//   another scene is still up (the load under way) no portrait shows, so the card
//   never pictures the last mission's man.
// - Each portrait draws its actor's subtree without the first-time player's hint
//   hand; headless nothing is drawn but Describe() still says who is shown where.
#include <nlohmann/json.hpp>

#include "engine/scene/component.h"

namespace game {

// The first-time player's pointer over mission 1's target: drawn with him, not part of him.
inline constexpr const char* kHintHandName = "HintHand";

class TargetPortrait final : public engine::Component {
 public:
  float pitch = 230;  // canvas units between the centres of neighbouring portraits

  void Update() override;
  // [{"actor": name, "rect": [x, y, w, h]}] for each portrait shown.
  nlohmann::json Describe() const;
};

}  // namespace game
