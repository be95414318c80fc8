// The scene director: start-up, the start control, next, repeat, back to the start
// scene, and the hand-over of each loaded mission.
#include <algorithm>

#include "engine/audio/audio_system.h"
#include "game/actors/event_line_base.h"
#include "game/ads/services_config.h"
#include "game/ads/social_service.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_automation.h"
#include "game/sniper/camera_level_setup.h"
#include "game/sniper/shooter.h"
#include "spine_fixture.h"

namespace game {
namespace {

using DirectorTest = SpineTest;

// Boot has already run one frame, so the checks before h.Step() describe the game right after
// every Start. The main menu is looked for one frame later.
TEST_F(DirectorTest, StartUpEntersMenusWithAFullClipMusicAndAnAdvert) {
  Boot();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  EXPECT_EQ(gm().GAMINGFSM, director().gamingFSM.get());
  EXPECT_EQ(gm().AmmoRemain(), 3);
  EXPECT_EQ(sound().PlayingOn(sound().EnvAudioSource.get()), SOUNDTYPE::BACKGROUNDUI);
  EXPECT_TRUE(h.Logged("播放背景音乐"));
  EXPECT_EQ(UIManagerSig::Instance().rewardedCreated, 1);
  EXPECT_EQ(SocialService::Instance().activations(), 1);
  EXPECT_EQ(director().ParticalDic.size(), 7u);
  EXPECT_TRUE(director().ParticalSet->dontDestroyOnLoad());
  EXPECT_EQ(ui().rewardText(), "+0") << "the start scene has no level-table row";
  h.Step();
  EXPECT_TRUE(Visible("MainMenu"));
}

TEST_F(DirectorTest, FirstEffectOfANameWins) {
  // Boot would run the first frame at once. The scene is only loaded here, so that the extra
  // children exist before the director gathers its effects.
  ASSERT_TRUE(h.LoadScene("StartMenu"));
  engine::Object* set = h.world().Find("ParticalSet");
  engine::Object* firstBoom = set->FindChild("Boom");
  h.world().CreateObject("Boom", set);
  h.world().CreateObject("Smoke", set);
  h.Step();
  // Still the seven entries of a plain start: neither added child made a new one.
  EXPECT_EQ(director().ParticalDic.size(), 7u);
  EXPECT_EQ(director().ParticalDic[PARTICALSET::BOOM].get(), firstBoom);
}

// The stored highest mission wins over the current number. With 5 stored and MySofarLevel set to
// 2, the log still names 2, and then the number becomes 5 and Level5 loads.
TEST_F(DirectorTest, StartControlLoadsTheHighestMissionAndHandsItOver) {
  h.engine().settings().SetInt("MyMaxLevel", 5);
  Boot();
  gm().MySofarLevel = 2;
  ui().OnClickStart();
  EXPECT_TRUE(h.Logged("目前关卡：2"));
  EXPECT_EQ(gm().MySofarLevel, 5);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::LOADING);
  EXPECT_EQ(sound().PlayingOn(sound().UIAudioSource.get()), SOUNDTYPE::BUTTON);
  // Spends the clip on purpose, so that the 3 expected after the load can only come from the
  // hand-over's refill.
  gm().SetAmmoRemain(1);
  ASSERT_TRUE(WaitForScene("Level5"));
  h.Step();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  EXPECT_EQ(gm().AmmoRemain(), 3);
  EXPECT_TRUE(gm().beforeLoadAd);
  EXPECT_EQ(UIManagerSig::Instance().interstitialsRequested, 1);
  EXPECT_FALSE(director().TipsUI->activeSelf()) << "the aim hint waits for play: a touch raises nothing yet";
  EXPECT_EQ(ui().rewardText(), "+700");
  EXPECT_TRUE(ui().buttonsLocked());
  EXPECT_TRUE(Visible("BeforeGameMenu"));
  EXPECT_FALSE(Visible("MainMenu"));
  // The camera stands at the mission's start pose with its limits.
  engine::Object* start = h.world().Find("CameraStartTransform");
  engine::Object* cam = h.world().FindWithTag("MainCamera");
  EXPECT_EQ(cam->transform().localPosition(), start->transform().position());
  const auto* limits = start->GetComponent<CameraLevelSetup>();
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(Shooter::OfMainCamera()->HorLimit, limits->HorLimit);
  EXPECT_EQ(Shooter::OfMainCamera()->VerLimitTop, limits->VerLimitTop);
  // The lock lasts beyond the first frame after the load and is gone by 3.1 s.
  h.StepSeconds(3.1f);
  EXPECT_FALSE(ui().buttonsLocked());
}

// The last mission is 16, so a stored 17 means all are done. The number still moves to 17, but no
// load starts and the state stays MENUING.
TEST_F(DirectorTest, StartControlAfterTheLastMissionLoadsNothing) {
  h.engine().settings().SetInt("MyMaxLevel", 17);
  Boot();
  h.Step();
  ui().OnClickStart();
  EXPECT_EQ(gm().MySofarLevel, 17);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  EXPECT_EQ(gm()._asyncScene, nullptr);
  // Reads the values anew at each call, because they change while the notice fades.
  auto alphas = [&] { return director().ComingSoonAlphas(); };
  EXPECT_EQ(alphas()["image"], 0.5f);
  EXPECT_EQ(alphas()["text"], 1.0f);
  // The image starts at 0.5 and the text at 1.0. At 2.5 s both are part way down, and at 2.5 + 2.6
  // = 5.1 s both have reached zero.
  h.StepSeconds(2.5f);
  EXPECT_GT(alphas()["image"].get<float>(), 0.0f);
  EXPECT_LT(alphas()["image"].get<float>(), 0.5f);
  EXPECT_LT(alphas()["text"].get<float>(), 1.0f);
  h.StepSeconds(2.6f);
  EXPECT_EQ(alphas()["image"], 0.0f);
  EXPECT_EQ(alphas()["text"], 0.0f);
  EXPECT_EQ(scene(), "StartMenu");
  EXPECT_TRUE(Visible("MainMenu"));
}

TEST_F(DirectorTest, ResultMenuAfterAWinLeadsToTheNextMission) {
  Boot();
  GoToMission(3);
  gm().ToGameWin();
  EXPECT_TRUE(h.StepUntil([&] { return Visible("WinMenu"); }, 2));
  EXPECT_EQ(sound().PlayingOn(sound().UIAudioSource.get()), SOUNDTYPE::ENDWIN);
  // The win has already moved the mission number on to 4, yet the card keeps +350. The +500
  // appears only after Level4 is handed over.
  EXPECT_EQ(ui().rewardText(), "+350");
  h.StepSeconds(3.1f);  // the result menu's buttons come 3 s after it
  // Finds the button by the handler it is bound to and presses it, so the scene's own binding is
  // tested along with the handler.
  auto path = engine::ui::ButtonBoundTo(h.world(), "OnClickNextLevel");
  ASSERT_TRUE(path);
  h.world().Find(*path)->GetComponent<engine::ui::Button>()->Press();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::LOADING);
  EXPECT_TRUE(WaitForScene("Level4"));
  h.Step();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  EXPECT_EQ(ui().rewardText(), "+500");
  EXPECT_TRUE(Visible("BeforeGameMenu"));
  EXPECT_FALSE(Visible("WinMenu"));
}

TEST_F(DirectorTest, NextMissionComesFromTheSceneName) {
  Boot();
  GoToMission(3);
  gm().ToGameWin();
  // The active scene is Level3, so the next one must be Level4. Had the number been used, Level9
  // or Level10 would load instead.
  gm().MySofarLevel = 9;  // only the active scene's name decides
  director().LoadNextLevel();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::LOADING);
  EXPECT_TRUE(WaitForScene("Level4"));
}

// There is no mission after 16, so "next" takes the way back to the start scene. The state goes to
// MENUING at once, without passing through a visible LOADING.
TEST_F(DirectorTest, NextAfterTheLastMissionReturnsToTheStartScene) {
  Boot();
  GoToMission(16);
  gm().ToGameWin();
  director().LoadNextLevel();
  EXPECT_TRUE(h.Logged("开始场景"));
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  ASSERT_TRUE(WaitForScene("StartMenu"));
  h.Step(2);
  EXPECT_TRUE(Visible("MainMenu"));
  // One director, one canvas: the start scene's own copies were dropped.
  EXPECT_EQ(h.world().FindObjectsWithTag("MainCamera").size(), 1u);
  EXPECT_EQ(h.world().FindObjectsOfType<UIManager>().size(), 1u);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
}

TEST_F(DirectorTest, RepeatReloadsTheMissionAndKeepsItsNumber) {
  Boot();
  GoToMission(9);
  engine::Object* oldActors = h.world().FindWithTag("LivingObj");
  // The scene is called Level9 before and after the reload, so its name cannot tell when the
  // reload happened. The handle goes empty once the old actors are destroyed, and that marks it.
  engine::Handle<engine::Object> old(oldActors);
  director().RepeatLevel();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::LOADING);
  ASSERT_TRUE(h.StepUntil([&] { return !old && state() == GAMEPROCESSSTATE::MENUING; }));
  EXPECT_EQ(scene(), "Level9");
  EXPECT_EQ(gm().MySofarLevel, 9);
  // One request for the first load of the mission and one for the repeat.
  EXPECT_EQ(UIManagerSig::Instance().interstitialsRequested, 2);
}

TEST_F(DirectorTest, BackToTheStartSceneWhileThereDoesNothing) {
  Boot();
  // Drops what start-up logged, so the check below sees only lines from the call under test.
  h.ClearLog();
  // Every start of the environment channel leaves a play record in the mixer.
  auto envStarts = [&] {
    const auto records = engine::AudioSystem::Of(&h.engine())->mixer().Records();
    return std::count_if(records.begin(), records.end(), [&](const engine::PlayRecord& r) {
      return r.sourceName == sound().EnvAudioSource->mixerName();
    });
  };
  // Counts starts instead of asking what is playing: a restart of the same music would leave the
  // same sound on the channel and go unnoticed.
  auto starts = envStarts();
  director().ToStartMenuScene();
  EXPECT_FALSE(h.Logged("开始场景"));
  EXPECT_EQ(envStarts(), starts);
  EXPECT_EQ(gm()._asyncScene, nullptr);
}

TEST_F(DirectorTest, BackToTheStartSceneSkipsTheHandOver) {
  Boot();
  GoToMission(2);
  // A value other than the full 3, so that a refill on the way back would show.
  gm().SetAmmoRemain(1);
  ui().OnClickToMainMenu();
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  ASSERT_TRUE(WaitForScene("StartMenu"));
  h.Step();
  EXPECT_EQ(gm().AmmoRemain(), 1) << "no clip refill for the start scene";
  // This one request belongs to the load of mission 2; the return adds none.
  EXPECT_EQ(UIManagerSig::Instance().interstitialsRequested, 1);
  EXPECT_EQ(sound().PlayingOn(sound().EnvAudioSource.get()), SOUNDTYPE::BACKGROUNDUI);
}

TEST_F(DirectorTest, PlayStartsActorsAndKeepsALoadedAdvert) {
  Boot();
  GoToMission(1);
  engine::Object* living = h.world().FindWithTag("LivingObj");
  // The actors must hang under the LivingObj object before play starts, since the test expects
  // play to start them and the end to stop them through it.
  auto* a = h.world().CreateObject("A", living)->AddComponent<EventLineBase>();
  auto* b = h.world().CreateObject("B", living)->AddComponent<EventLineBase>();
  UIManagerSig& ads = UIManagerSig::Instance();
  // Play replaces an advert that has not loaded yet, as the next test shows, so the count is taken
  // only once loading is done.
  ASSERT_TRUE(h.StepUntil([&] { return ads.RewardedLoaded(); }));
  int created = ads.rewardedCreated;

  // The control shows the play menu first and changes the state later: still MENUING at 0.5 s,
  // GAMING by 0.8 s.
  ui().OnClickGaming();
  h.StepSeconds(0.5f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::MENUING);
  EXPECT_TRUE(Visible("GamingMenu"));
  h.StepSeconds(0.3f);
  EXPECT_EQ(state(), GAMEPROCESSSTATE::GAMING);
  EXPECT_TRUE(a->StartAction && b->StartAction);
  EXPECT_EQ(sound().PlayingOn(sound().EnvAudioSource.get()), SOUNDTYPE::BACKGROUNDROAD);
  EXPECT_EQ(ads.rewardedCreated, created) << "the held advert had loaded";

  // The end freezes everyone and shows the result 1.5 s later.
  gm().ToGameOver();
  EXPECT_EQ(a->GetStatus(), EventLineBase::MOVESTATE::STOP);
  EXPECT_EQ(b->GetStatus(), EventLineBase::MOVESTATE::STOP);
  EXPECT_TRUE(sound().EnvAudioSource->isPlaying()) << "the street goes on until the card: no silent freeze";
  EXPECT_FALSE(director().livingObj);
  // 1.4 s falls just short of the 1.5 s delay, and the further 0.2 s brings it to 1.6 s, just past
  // it.
  h.StepSeconds(1.4f);
  EXPECT_FALSE(Visible("LoseMenu"));
  EXPECT_TRUE(sound().EnvAudioSource->isPlaying());
  h.StepSeconds(0.2f);
  EXPECT_TRUE(Visible("LoseMenu"));
  EXPECT_FALSE(sound().EnvAudioSource->isPlaying());
  EXPECT_EQ(sound().PlayingOn(sound().UIAudioSource.get()), SOUNDTYPE::ENDLOSE);
}

TEST_F(DirectorTest, PlayReplacesAnAdvertThatHasNotLoaded) {
  // Set before Boot, because the first advert is already requested during start-up.
  SetAdOverrides({.fill = 0.0, .latency = {}});
  Boot();
  GoToMission(1);
  UIManagerSig& ads = UIManagerSig::Instance();
  const int created = ads.rewardedCreated;
  const int serial = ads.RewardedAd()->serial;
  // Changes the state directly, so the replacement can be checked at once without the delay of the
  // play control.
  gm().GAMINGFSM->ChangeState(GAMEPROCESSSTATE::GAMING);
  EXPECT_EQ(ads.rewardedCreated, created + 1);
  // A new serial shows that the held advert itself was exchanged, not only that the counter rose.
  EXPECT_NE(ads.RewardedAd()->serial, serial);
}

TEST_F(DirectorTest, SpaceKeyJumpsToMission14) {
  Boot();
  h.TapKey(engine::KeyCode::Space);
  h.Step();
  EXPECT_EQ(gm().MySofarLevel, 14);
  EXPECT_TRUE(WaitForScene("Level14"));
}

// Hiding sets the time scale to 0 and showing sets it back to 1, with no frame needed in between.
TEST_F(DirectorTest, HiddenGameFreezesTime) {
  Boot();
  SocialService::Instance().NotifyGameShown(false);
  EXPECT_EQ(h.engine().time().timeScale, 0.0f);
  SocialService::Instance().NotifyGameShown(true);
  EXPECT_EQ(h.engine().time().timeScale, 1.0f);
}

}  // namespace
}  // namespace game
