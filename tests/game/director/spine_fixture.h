#pragma once
// The start scene booted headless, with shortcuts to the game's singletons.
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/director/game_mana.h"
#include "game/core/game_manager_sig.h"
#include "game/director/gaming_fsm.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/game_information.h"
#include "support/game_harness.h"

namespace game {

class SpineTest : public ::testing::Test {
 protected:
  // Loads the start scene and runs its first frame (every Start).
  void Boot() {
    ASSERT_TRUE(h.LoadScene("StartMenu"));
    h.Step();
    ASSERT_NE(GameManagerSig::Existing(), nullptr);
  }
  GameManagerSig& gm() { return GameManagerSig::Instance(); }
  GameMana& director() { return *GameMana::OfMainCamera(); }
  UIManager& ui() { return *gm().uimanager; }
  SoundManager& sound() { return *SoundManager::Instance(); }
  GAMEPROCESSSTATE state() { return gm().CurrentState(); }
  std::string scene() { return h.world().activeSceneName(); }
  bool Visible(const char* panel) {
    engine::Object* p = h.world().Find("Canvas")->FindChild(panel);
    return p && p->activeSelf();
  }

  // Straight into a mission, as the level list does, and wait for the hand-over.
  void GoToMission(int n) {
    gm().LoadLevel("Level" + std::to_string(n));
    ASSERT_TRUE(h.StepUntil([&] { return scene() == "Level" + std::to_string(n) && state() == GAMEPROCESSSTATE::MENUING; }))
        << "mission " << n << " did not load";
  }
  bool WaitForScene(const std::string& name) {
    return h.StepUntil([&] { return scene() == name && (!gm()._asyncScene || gm()._asyncScene->isDone()); });
  }

  sftest::GameHarness h;
};

}  // namespace game
