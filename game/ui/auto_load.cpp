/*
 * Fills the slider in fixed steps from empty, then resumes play and closes the top menu through
 * the game manager.
 */
#include "game/ui/auto_load.h"

#include "engine/scene/object.h"
#include "engine/ui/slider.h"
#include "game/core/game_manager_sig.h"
#include "game/core/game_process_machine.h"

namespace game {
namespace {
constexpr float kStep = 0.04f;
// Sits between step 24 (0.96) and step 25 (1.00), so float rounding in the repeated additions
// cannot shift the step that counts as full.
constexpr float kFull = 0.99f;
}  // namespace

void AutoLoad::OnEnable() {
  if (auto* bar = gameObject()->GetComponent<engine::ui::Slider>()) bar->SetValue(0);
}

void AutoLoad::FixedUpdate() {
  auto* bar = gameObject()->GetComponent<engine::ui::Slider>();
  if (!bar) return;
  bar->SetValue(bar->value() + kStep);
  if (bar->value() <= kFull) return;
  GameManagerSig& gm = GameManagerSig::Instance();
  if (gm.GAMINGFSM && gm.GAMINGFSM->GetState() == GAMEPROCESSSTATE::MENUING)
    gm.GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
  gm.BackLastMenu();
}

}  // namespace game
