#pragma once
// A canvas with the ten menu panels built in code, for the menu controller's tests.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "game/director/gaming_fsm.h"
#include "game/ui/auto_load.h"
#include "game/ui/ui_manager.h"
#include "support/game_harness.h"

namespace game {

using Names = std::vector<std::string>;

class NullState : public GameStateBase {
 public:
  void Enter() override {}
  void Execute() override {}
  void Exit() override {}
};

// A canvas with the ten panels (plus a stranger and a second "WinMenu"), a main
// camera with the sound manager, and a game-process machine of empty states.
class MenuStackTest : public ::testing::Test {
 public:  // the table's steps reach in
  void SetUp() override {
    engine::World& w = h.world();
    engine::Object* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    for (int i = 0; i < 4; ++i) cam->AddComponent<engine::AudioSource>()->playOnAwake = false;
    sound = cam->AddComponent<SoundManager>();

    canvas = w.CreateObject("Canvas");
    for (auto& [type, name] : engine::EnumNames<MenuType>::members()) panels[type] = w.CreateObject(MenuPanelName(type), canvas);
    stranger = w.CreateObject("Banner", canvas);
    secondWin = w.CreateObject("WinMenu", canvas);
    engine::Object* gaming = panels[MenuType::GAMING];
    for (const char* b : {"Again", "Back", "Skip"}) buttons.push_back(w.CreateObject(b, gaming)->AddComponent<engine::ui::Button>());
    engine::Object* bar = w.CreateObject("Bar", panels[MenuType::RELOADMENU]);
    loadingBar = bar->AddComponent<engine::ui::Slider>();
    bar->AddComponent<AutoLoad>();

    ui = canvas->AddComponent<UIManager>();
    ui->gamingAgain = buttons[0];
    ui->gamingBack = buttons[1];
    ui->gamingSkip = buttons[2];
    for (auto& [s, name] : engine::EnumNames<GAMEPROCESSSTATE>::members())
      if (s != GAMEPROCESSSTATE::NULL_) fsm.Registe(s, std::make_unique<NullState>());
    fsm.ChangeState(GAMEPROCESSSTATE::MENUING);
    GameManagerSig::Instance().GAMINGFSM = &fsm;
    h.Step();  // start-up: the registry, and the main menu asked for
  }
  void TearDown() override {
    if (GameManagerSig* g = GameManagerSig::Existing()) g->GAMINGFSM = nullptr;
  }

  Names Stack() const {
    Names n;
    for (auto& p : ui->menuStack) n.push_back(p ? p->name() : "(gone)");
    return n;
  }
  // Registered panels shown, in MenuType order.
  Names Visible() const {
    Names n;
    for (auto& [type, p] : panels)
      if (p->activeSelf()) n.push_back(p->name());
    return n;
  }
  std::optional<SOUNDTYPE> UISound() { return sound->PlayingOn(sound->UIAudioSource.get()); }

  sftest::GameHarness h;
  GamingFSM fsm;
  SoundManager* sound = nullptr;
  engine::Object* canvas = nullptr;
  std::map<MenuType, engine::Object*> panels;
  engine::Object* stranger = nullptr;
  engine::Object* secondWin = nullptr;
  std::vector<engine::ui::Button*> buttons;
  engine::ui::Slider* loadingBar = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace game
