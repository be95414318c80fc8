// The menu registry and stack: registration, replace and overlay requests, the
// clear, going back, the drop while a mission is lost, the sounds and the slide
// of the mission list, the in-mission button lock and the loading bar.
#include <functional>

#include "menu_fixture.h"

namespace game {
namespace {

// The scene holds more canvas children than registered panels: a second "WinMenu" and a stranger.
// Registration must skip both without touching them, so each is still active while the ten
// registered panels are hidden. The stack is checked again after one frame because the start-up
// request for the main menu does not land in the frame that makes it.
TEST_F(MenuStackTest, StartUpRegistersTheTenPanelsHiddenAndShowsTheMainMenuAFrameLater) {
  ASSERT_EQ(ui->menuDic.size(), 10u);
  for (auto& [type, p] : panels) EXPECT_EQ(ui->menuDic[type].get(), p) << MenuPanelName(type);
  EXPECT_TRUE(h.Logged("a second canvas child named \"WinMenu\" is ignored"));
  EXPECT_TRUE(secondWin->activeSelf()) << "the ignored duplicate is left as it was";
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_EQ(Visible(), Names{});
  EXPECT_FALSE(buttons[2]->gameObject()->activeSelf()) << "the skip control starts hidden";
  EXPECT_TRUE(canvas->dontDestroyOnLoad());
  h.Step();
  EXPECT_EQ(Stack(), Names{"MainMenu"});
  EXPECT_EQ(Visible(), Names{"MainMenu"});
}

// Runs a table of short scripts against one shared UI. Before a script runs, the loop puts
// MainMenu back as the sole stack entry; afterwards the stack, bottom first, and the visible
// panels are compared separately, because the two can differ: a doubled entry is one visible
// panel, and a panel may be shown without being in the stack. What a case destroys stays destroyed
// for the later ones, so their order matters.
TEST_F(MenuStackTest, StackRules) {
  h.Step();  // the main menu is up
  using M = MenuType;
  struct Case {
    const char* name;
    std::function<void(MenuStackTest&)> run;
    Names stack, visible;
  };
  const Case cases[] = {
      {"replace on an empty stack only pushes",
       [](MenuStackTest& t) {
         // Takes MainMenu off first, so the replace request that follows finds no top to hide.
         t.ui->BackToLastMenu();
         t.ui->ShowMenuNow(M::GAMING, true);
       },
       {"GamingMenu"},
       {"GamingMenu"}},
      {"the top again in replace mode stays, once",
       [](MenuStackTest& t) { t.ui->ShowMenuNow(M::MAINMENU, true); },
       {"MainMenu"},
       {"MainMenu"}},
      {"the top again in overlay mode is pushed twice",
       [](MenuStackTest& t) { t.ui->ShowMenuNow(M::MAINMENU, false); },
       {"MainMenu", "MainMenu"},
       {"MainMenu"}},
      {"going back from a doubled top shows it again",
       [](MenuStackTest& t) {
         // The stack is now MainMenu twice, but both entries are the same panel. Going back has to
         // hide the top before it shows the one below; the other way round the panel would end
         // hidden while still in the stack.
         t.ui->ShowMenuNow(M::MAINMENU, false);
         t.ui->BackToLastMenu();
       },
       {"MainMenu"},
       {"MainMenu"}},
      {"replace over an overlay hides only the top",
       [](MenuStackTest& t) {
         // The overlay makes the stack MainMenu, LevelsMenu. The replace takes off LevelsMenu
         // alone and pushes TigerMenu, so MainMenu stays visible underneath.
         t.ui->ShowMenuNow(M::LEVELSMENU, false);
         t.ui->ShowMenuNow(M::TIGERMENU, true);
       },
       {"MainMenu", "TigerMenu"},
       {"MainMenu", "TigerMenu"}},
      {"back reveals the panel below, which stays in the stack",
       [](MenuStackTest& t) {
         t.ui->ShowMenuNow(M::GAMING, true);
         t.ui->ShowMenuNow(M::RELOADMENU, false);
         // Hidden by hand, so the case passes only if going back shows the panel below again and
         // does not merely pop the top.
         t.panels[M::GAMING]->SetActive(false);
         t.ui->BackToLastMenu();
       },
       {"GamingMenu"},
       {"GamingMenu"}},
      {"back from the last panel hides it",
       [](MenuStackTest& t) { t.ui->BackToLastMenu(); },
       {},
       {}},
      {"back on an empty stack changes nothing",
       [](MenuStackTest& t) {
         t.ui->BackToLastMenu();
         // ShopMenu is shown without being pushed. The second call finds an empty stack and must
         // leave it visible.
         t.panels[M::SHOPMENU]->SetActive(true);
         t.ui->BackToLastMenu();
       },
       {},
       {"ShopMenu"}},
      {"a gone panel is no target",
       [](MenuStackTest& t) {
         t.h.world().DestroyImmediate(t.panels[M::TIGERMENU]);
         // The reset loop and the visibility checks go through this map, so the destroyed panel's
         // pointer has to leave it. TigerMenu is gone for all later cases, which is why the case
         // that shows it stands earlier in the table.
         t.panels.erase(M::TIGERMENU);
         t.ui->ShowMenuNow(M::TIGERMENU, true);
       },
       {"MainMenu"},
       {"MainMenu"}},
      {"gaming and aiming are dropped while the mission is lost",
       [](MenuStackTest& t) {
         // The first two requests are dropped, so MainMenu is still the top when LOSEMENU arrives
         // and replaces it. The reset at the start of the next case leaves this state again.
         t.fsm.ChangeState(GAMEPROCESSSTATE::GAMEOVER);
         t.ui->ShowMenuNow(M::GAMING, true);
         t.ui->ShowMenuNow(M::AIMING, false);
         t.ui->ShowMenuNow(M::LOSEMENU, true);
       },
       {"LoseMenu"},
       {"LoseMenu"}},
      {"two requests of one frame land in request order",
       [](MenuStackTest& t) {
         // The first request replaces the top with itself and changes nothing, then the second
         // lays LevelsMenu over it. Landing in the opposite order, the replace would take
         // LevelsMenu off again.
         t.ui->ShowMenu(M::MAINMENU, true, 0);
         t.ui->ShowMenu(M::LEVELSMENU, false, 0);
         EXPECT_EQ(t.Stack(), Names{"MainMenu"}) << "a request never lands in its own frame";
         t.h.Step();
       },
       {"MainMenu", "LevelsMenu"},
       {"MainMenu", "LevelsMenu"}},
      {"a clear hides all ten at once, also panels shown outside the stack",
       [](MenuStackTest& t) {
         t.ui->ShowMenuNow(M::LEVELSMENU, false);
         t.panels[M::SHOPMENU]->SetActive(true);
         t.panels[M::WINMENU]->SetActive(true);
         t.ui->ClearAndShowMenu(M::GAMING, false, 0.5f);
         EXPECT_EQ(t.Visible(), Names{});
         EXPECT_EQ(t.Stack(), Names{});
         // The request is due at 0.5 s: 0.4 s is still too early, and the 0.2 s below brings the
         // time to 0.6 s.
         t.h.StepSeconds(0.4f);
         EXPECT_EQ(t.Visible(), Names{}) << "nothing shows during the delay";
         t.h.StepSeconds(0.2f);
       },
       {"GamingMenu"},
       {"GamingMenu"}},
      {"a pending request outlives a clear and is then replaced",
       [](MenuStackTest& t) {
         // ReloadMenu is due at 0.5 s. The clear comes at 0.1 s with a delay of 1.0 s, so WinMenu
         // is due at 1.1 s. At 0.6 s ReloadMenu has landed on the cleared stack, and by 1.3 s
         // WinMenu has replaced it.
         t.ui->ShowMenu(M::RELOADMENU, false, 0.5f);
         t.h.StepSeconds(0.1f);
         t.ui->ClearAndShowMenu(M::WINMENU, true, 1.0f);
         t.h.StepSeconds(0.5f);
         EXPECT_EQ(t.Stack(), Names{"ReloadMenu"});
         t.h.StepSeconds(0.7f);
       },
       {"WinMenu"},
       {"WinMenu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the main menu alone, in MENUING.
    fsm.ChangeState(GAMEPROCESSSTATE::MENUING);
    // MENUING is set first, since a lost mission would affect which requests land. The clear
    // empties the stack at once, while the main menu itself needs the step below to appear.
    ui->ClearAndShowMenu(MenuType::MAINMENU, true, 0);
    for (auto& [type, p] : panels) p->SetActive(false);
    h.Step();
    ASSERT_EQ(Stack(), Names{"MainMenu"});
    c.run(*this);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(Visible(), c.visible);
  }
  // The log runs on across the cases, so these are totals for the whole table. Only the TigerMenu
  // case asks for a panel that is gone; another such case would raise the exact count of 1.
  EXPECT_EQ(h.CountLogged("No Target Menu"), 1);
  EXPECT_GE(h.CountLogged("没有上一个menu"), 3);
}

// The sound of a result menu follows the request and not the panel. ENDLOSE is played in between,
// so finding ENDWIN after the panel is destroyed proves that it was started anew.
TEST_F(MenuStackTest, ResultMenusPlayTheirSoundEvenWithoutAPanel) {
  h.Step();
  ui->ShowMenuNow(MenuType::WINMENU, true);
  EXPECT_EQ(UISound(), SOUNDTYPE::ENDWIN);
  ui->ShowMenuNow(MenuType::LOSEMENU, true);
  EXPECT_EQ(UISound(), SOUNDTYPE::ENDLOSE);

  h.world().DestroyImmediate(panels[MenuType::WINMENU]);
  panels.erase(MenuType::WINMENU);
  ui->ShowMenuNow(MenuType::WINMENU, true);
  EXPECT_TRUE(h.Logged("No Target Menu"));
  EXPECT_EQ(UISound(), SOUNDTYPE::ENDWIN);
  // The failed request was in replace mode, yet LoseMenu is still there: a missing target must not
  // cost the current top its place.
  EXPECT_EQ(Stack(), Names{"LoseMenu"});

  // Dropped requests play nothing either.
  sound->UIAudioSource->Stop();
  fsm.ChangeState(GAMEPROCESSSTATE::GAMEOVER);
  ui->ShowMenuNow(MenuType::AIMING, true);
  EXPECT_EQ(UISound(), std::nullopt);
}

TEST_F(MenuStackTest, TheMissionListSlidesUpIntoPlaceEvenWhenAskedForTwice) {
  h.Step();
  engine::Transform& t = panels[MenuType::LEVELSMENU]->transform();
  // A resting height other than zero shows that the slide returns to the panel's own position. It
  // starts 1200 lower, at 40 - 1200 = -1160.
  t.SetLocalPosition({0, 40, 0});
  ui->ShowMenuNow(MenuType::LEVELSMENU, false);
  EXPECT_FLOAT_EQ(t.localPosition().y, 40 - 1200);
  h.StepSeconds(0.15f);
  const float halfway = t.localPosition().y;
  EXPECT_GT(halfway, 40 - 1200);
  EXPECT_LT(halfway, 40);
  // Asked again mid-slide: it slides from below its resting place again, not from halfway.
  ui->ShowMenuNow(MenuType::LEVELSMENU, false);
  EXPECT_FLOAT_EQ(t.localPosition().y, 40 - 1200);
  // Counted from the second request, 0.35 s is enough to finish. Had that request taken the
  // halfway height as its resting place, the panel would stop short of 40.
  h.StepSeconds(0.35f);
  EXPECT_FLOAT_EQ(t.localPosition().y, 40);
  EXPECT_EQ(Stack(), (Names{"MainMenu", "LevelsMenu", "LevelsMenu"}));

  // Without a panel there is nothing to slide.
  h.world().DestroyImmediate(panels[MenuType::LEVELSMENU]);
  panels.erase(MenuType::LEVELSMENU);
  ui->ShowMenuNow(MenuType::LEVELSMENU, false);
  EXPECT_TRUE(h.Logged("No Target Menu"));
}

// The second call, one second in, must not restart the wait. At 1.0 + 1.9 = 2.9 s the buttons are
// still locked and at 3.1 s they are free; a restarted wait would last until 4 s.
TEST_F(MenuStackTest, InMissionButtonsUnlockThreeSecondsAfterTheFirstLock) {
  // True when all three can be pressed. Its negation means merely that at least one is locked, so
  // the check right after the first call tests the three for being locked together.
  auto interactable = [&] {
    return buttons[0]->interactable && buttons[1]->interactable && buttons[2]->interactable;
  };
  ui->DisableButtonForAWhile();
  EXPECT_FALSE(buttons[0]->interactable || buttons[1]->interactable || buttons[2]->interactable);
  EXPECT_TRUE(ui->buttonsLocked());
  h.StepSeconds(1.0f);
  ui->DisableButtonForAWhile();
  h.StepSeconds(1.9f);
  EXPECT_FALSE(interactable());
  h.StepSeconds(0.2f);
  EXPECT_TRUE(interactable()) << "3 s after the first call";
  EXPECT_FALSE(ui->buttonsLocked());
}

// The loading bar of the reload menu: 25 physics steps, then play resumes from
// MENUING only, and the top menu closes whatever the state.
TEST_F(MenuStackTest, LoadingBarFillsIn25StepsThenResumesAndCloses) {
  constexpr float kStep = 0.02f;  // one physics step a frame
  for (GAMEPROCESSSTATE s : {GAMEPROCESSSTATE::MENUING, GAMEPROCESSSTATE::GAMING, GAMEPROCESSSTATE::GAMEWIN,
                             GAMEPROCESSSTATE::GAMEOVER, GAMEPROCESSSTATE::LOADING}) {
    SCOPED_TRACE(engine::EnumName(s));
    // The previous round may have left GAMEOVER, in which a request for the gaming menu is
    // dropped, so the state is put back before the stack is rebuilt.
    fsm.ChangeState(GAMEPROCESSSTATE::MENUING);
    ui->ClearAndShowMenu(MenuType::GAMING, true, 0);
    h.Step(1, kStep);
    loadingBar->SetValue(0.7f);  // left over from an earlier reload
    ui->ShowMenu(MenuType::RELOADMENU, false, 0);
    h.Step(1, kStep);  // shown while the mission is open; the state changes under it
    fsm.ChangeState(s);
    ASSERT_EQ(Stack(), (Names{"GamingMenu", "ReloadMenu"}));
    EXPECT_FLOAT_EQ(loadingBar->value(), 0.0f) << "empty whenever it is shown";
    // Each physics step adds 1/25 = 0.04, so 24 steps give 0.96 and the menu is still open. The
    // next step fills the bar, and that same step must both change the state and close the menu.
    h.Step(24, kStep);
    EXPECT_NEAR(loadingBar->value(), 0.96f, 1e-4);
    EXPECT_EQ(Stack(), (Names{"GamingMenu", "ReloadMenu"}));
    EXPECT_EQ(fsm.curState, s);
    h.Step(1, kStep);
    EXPECT_EQ(fsm.curState, s == GAMEPROCESSSTATE::MENUING ? GAMEPROCESSSTATE::GAMING : s);
    // Holds for GAMEOVER too: GamingMenu was already in the stack, and uncovering it is not a
    // request that a lost mission drops.
    EXPECT_EQ(Stack(), Names{"GamingMenu"});
    EXPECT_EQ(Visible(), Names{"GamingMenu"});
  }
}

}  // namespace
}  // namespace game
