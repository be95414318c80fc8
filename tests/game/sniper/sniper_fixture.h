#pragma once
// The game booted headless into the practice range (or the start scene), with
// shortcuts to the sniper camera and its machine, and touches by pixel.
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/root/engine.h"
#include "engine/scene/tween.h"
#include "game/director/game_mana.h"
#include "game/core/game_manager_sig.h"
#include "game/director/gaming_fsm.h"
#include "game/sniper/aming_state.h"
#include "game/sniper/shooter.h"
#include "game/sniper/shooting_state.h"
#include "game/ui/ui_manager.h"
#include "support/game_harness.h"

namespace game {

class SniperTest : public ::testing::Test {
 protected:
  explicit SniperTest(int w = 1080, int hgt = 1920) : h(w, hgt) {}

  // The range starts play by itself 0.7 s after launch.
  void BootRange() {
    ASSERT_TRUE(h.LoadScene("Test1"));
    ASSERT_TRUE(h.StepUntil([&] { return state() == GAMEPROCESSSTATE::GAMING; }, 2)) << "the range never started play";
    h.StepSeconds(1.1f);  // the camera has settled at rest
  }
  void BootStartScene() {
    ASSERT_TRUE(h.LoadScene("StartMenu"));
    h.Step();
  }

  GameManagerSig& gm() { return GameManagerSig::Instance(); }
  GAMEPROCESSSTATE state() { return gm().CurrentState(); }
  Shooter& shooter() { return *Shooter::OfMainCamera(); }
  OperationFSM& fsm() { return *shooter().operatestate; }
  OPERATESTATE op() { return shooter().GetOperateState(); }
  AmingState& aim() { return *static_cast<AmingState*>(fsm().StateOf(OPERATESTATE::AMING)); }
  ShootingState& shot() { return *static_cast<ShootingState*>(fsm().StateOf(OPERATESTATE::SHOING)); }
  engine::Transform& cam() { return shooter().transform(); }
  bool Visible(const char* panel) {
    engine::Object* p = h.world().Find("Canvas")->FindChild(panel);
    return p && p->activeSelf();
  }
  float H() { return static_cast<float>(h.input().screenHeight()); }
  float W() { return static_cast<float>(h.input().screenWidth()); }

  // One event, seen in the next frame, which is run.
  void Touch(engine::TouchEvent ev, float x, float y, int finger = 0, float dt = 1.0f / 60) {
    h.input().Inject(finger, ev, {x, y});
    h.Step(1, dt);
  }
  // Touch down and hold until the scope has arrived.
  void AimAt(float x, float y) {
    Touch(engine::TouchEvent::Down, x, y);
    ASSERT_EQ(op(), OPERATESTATE::AMING);
    ASSERT_TRUE(h.StepUntil([&] { return fsm().IsAimingOver(); }, 1)) << "the scope never arrived";
  }

  sftest::GameHarness h;
};

}  // namespace game
