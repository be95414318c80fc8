// The sound manager: the sound map, the four channels, the menu music's no-restart
// rule and the global mute.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "game/game_boot.h"
#include "support/game_harness.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The main camera as the start scene has it: the manager and its four sources.
SoundManager* MakeCamera(engine::World& world) {
  // The sources are added before the manager, and their order decides the channels:
  // ChannelsAreTheCameraSourcesInOrder expects the first to serve the interface, then guns, the
  // environment and the shop. Swapping or inserting a source here shifts every channel after it.
  engine::Object* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  for (int i = 0; i < 4; ++i) cam->AddComponent<engine::AudioSource>()->playOnAwake = false;
  return cam->AddComponent<SoundManager>();
}

// Matches play records to a source by its mixer name. The result is a running total, so callers
// take it before and after an action and compare the difference.
int CountRecords(engine::Engine& eng, const engine::AudioSource* src) {
  const auto records = engine::AudioSystem::Of(&eng)->mixer().Records();
  return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const engine::PlayRecord& r) {
    return r.sourceName == src->mixerName();
  }));
}

// A sound map of our own, beside copies of two packaged clips and a file that is no clip.
class SoundMapTest : public ::testing::Test {
 protected:
  // The sound tables are static and outlive one engine, so the reset has to come before anything
  // is loaded. The log callback is in place before Boot runs, because the map's errors are
  // reported while the manager comes up.
  void SetUp() override {
    ResetGameForTests();
    std::string pattern = (fs::temp_directory_path() / "sf_soundmap_XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so the pattern needs a writable buffer
    // and holds the real directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ + "/assets/resources/sounds");
    const fs::path sounds = fs::path(SF_SOURCE_DIR) / "assets/resources/sounds";
    fs::copy_file(sounds / "BUTTON.wav", dir_ + "/assets/resources/sounds/BUTTON.wav");
    fs::copy_file(sounds / "ENDWIN.ogg", dir_ + "/assets/resources/sounds/ENDWIN.ogg");
    std::ofstream(dir_ + "/assets/resources/sounds/notes.txt") << "not a sound";
    logId_ = engine::AddLogCallback([this](engine::LogLevel, std::string_view m) { log_.emplace_back(m); });
  }
  // The engine goes first, while its directory and the log callback still exist. The callback
  // captures this fixture and must be removed before the fixture dies. Passing an error code keeps
  // a failed removal of the directory from throwing.
  void TearDown() override {
    eng_.reset();
    ResetGameForTests();
    engine::RemoveLogCallback(logId_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The map file has to be written before the engine and camera are made, since the manager reads
  // it as it comes up. The manager is then fetched through Instance(), so a test's null check on
  // sm_ also covers the lookup.
  void Boot(const std::string& soundMap) {
    std::ofstream(dir_ + "/assets/resources/SoundMap.json") << soundMap;
    eng_ = std::make_unique<engine::Engine>(engine::EngineConfig{dir_, dir_ + "/assets", 1, true});
    eng_->AddSubsystem(std::make_unique<engine::AudioSystem>(false));
    MakeCamera(eng_->world());
    sm_ = SoundManager::Instance();
  }
  // Counts log lines that contain the text, not occurrences: a line holding it twice still counts
  // once.
  int Count(std::string_view text) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  std::string dir_;
  std::unique_ptr<engine::Engine> eng_;
  // Not owned: the manager belongs to the camera in the engine's world and is gone once eng_ is
  // reset.
  SoundManager* sm_ = nullptr;
  std::vector<std::string> log_;
  int logId_ = 0;
};

// Of the eight entries, five are refused and three stay: BUTTON, the first ENDWIN and MERGE. That
// is where the 5 and the 3 below come from.
TEST_F(SoundMapTest, BadEntriesAreReportedOneByOneAndTheRestLoad) {
  Boot(R"({
    "BUTTON":  {"Path": "sounds/BUTTON"},
    "button":  {"Path": "sounds/BUTTON"},
    "NOPE":    {"Path": "sounds/BUTTON"},
    "SHOOT":   {"Path": "sounds/notes.txt"},
    "TRASH":   {"path": "sounds/BUTTON"},
    "ENDWIN":  {"Path": "sounds/ENDWIN"},
    "ENDWIN":  {"Path": "sounds/BUTTON"},
    "MERGE":   {"Path": "sounds/MERGE"}
  })");
  ASSERT_NE(sm_, nullptr);
  // Case differs, no such member, not a clip, misspelt key, given twice.
  EXPECT_EQ(Count("音效资源转换失败"), 5);
  // Looking for each name separately rules out a total of five that comes from one entry reported
  // twice and another missed.
  for (const char* name : {"\"button\"", "\"NOPE\"", "\"SHOOT\"", "\"TRASH\"", "\"ENDWIN\" is given twice"}) {
    EXPECT_EQ(Count(std::string("音效资源转换失败: SoundMap ") + name), 1) << name;
  }
  EXPECT_EQ(SoundManager::SoundDict.size(), 3u);
  ASSERT_TRUE(SoundManager::SoundClipsDict.contains(SOUNDTYPE::BUTTON));
  // The second ENDWIN entry points at the BUTTON file, so the clip's name tells which of the two
  // entries was kept.
  EXPECT_EQ(SoundManager::SoundClipsDict[SOUNDTYPE::ENDWIN]->name, "ENDWIN") << "the first of two entries stands";
  // A path with no file: the member is known and silent, without the conversion error.
  ASSERT_TRUE(SoundManager::SoundClipsDict.contains(SOUNDTYPE::MERGE));
  // MERGE is present with a null clip, while SHOOT, whose file exists but is no sound, has no key
  // at all.
  EXPECT_EQ(SoundManager::SoundClipsDict[SOUNDTYPE::MERGE], nullptr);
  EXPECT_FALSE(SoundManager::SoundClipsDict.contains(SOUNDTYPE::SHOOT));

  // A good clip plays first, so that the silence after MERGE shows the channel being stopped and
  // not merely never started.
  sm_->PlaySoundUI(SOUNDTYPE::BUTTON);
  EXPECT_EQ(sm_->PlayingOn(sm_->UIAudioSource.get()), SOUNDTYPE::BUTTON);
  EXPECT_EQ(sm_->UIAudioSource->GetClip()->name, "BUTTON");
  // A member without a clip plays nothing and silences its channel.
  sm_->PlaySoundUI(SOUNDTYPE::MERGE);
  EXPECT_FALSE(sm_->UIAudioSource->isPlaying());
  sm_->PlaySoundGun(SOUNDTYPE::SHOOT);
  EXPECT_FALSE(sm_->GunAudioSource->isPlaying());
  // The request is remembered as the current sound even though nothing could be played for it.
  EXPECT_EQ(sm_->curSoundType, SOUNDTYPE::SHOOT);
}

// A sound costs nothing until it plays: the table holds names, and each clip is
// decoded once, the first time its sound plays.
TEST_F(SoundMapTest, ClipsAreDecodedWhenTheirSoundFirstPlays) {
  Boot(R"({"BUTTON": {"Path": "sounds/BUTTON"}, "ENDWIN": {"Path": "sounds/ENDWIN"}})");
  ASSERT_NE(sm_, nullptr);
  engine::AudioSystem* audio = engine::AudioSystem::Of(eng_.get());
  EXPECT_EQ(audio->DecodedClipCount(), 0u);
  EXPECT_EQ(SoundManager::SoundClipsDict[SOUNDTYPE::BUTTON].decoded(), nullptr);
  sm_->PlaySoundUI(SOUNDTYPE::BUTTON);
  // The second play must reuse the first decode, so the count below stays at 1.
  sm_->PlaySoundUI(SOUNDTYPE::BUTTON);
  EXPECT_EQ(audio->DecodedClipCount(), 1u);
  EXPECT_EQ(sm_->PlayingOn(sm_->UIAudioSource.get()), SOUNDTYPE::BUTTON);
  // The table entry and the source share one decoded clip object, not two equal copies.
  EXPECT_EQ(SoundManager::SoundClipsDict[SOUNDTYPE::BUTTON].decoded(), sm_->UIAudioSource->GetClip());
  sm_->PlaySoundShop(SOUNDTYPE::ENDWIN);
  EXPECT_EQ(audio->DecodedClipCount(), 2u);
}

// A fault past the headers shows only when the sound plays (here a chained stream
// whose second link changes the rate): it then plays nothing, with one line naming
// the clip, and the others still play.
TEST_F(SoundMapTest, AClipFaultyPastItsHeadersFailsWhenPlayed) {
  // The faulty file is built with an external encoder, so the test skips itself where the shell
  // cannot find one.
  if (std::system("command -v oggenc >/dev/null 2>&1") != 0) GTEST_SKIP() << "oggenc is not installed";
  const std::string sounds = dir_ + "/assets/resources/sounds/";
  // BUTTON is encoded at 11025 Hz and its bytes are appended to ENDWIN. The joined file begins
  // with ENDWIN's intact headers, which is why loading the map finds nothing wrong.
  const std::string cmd = "oggenc -Q --resample 11025 -o '" + sounds + "link.ogg' '" + sounds + "BUTTON.wav' && cat '" +
                          sounds + "ENDWIN.ogg' '" + sounds + "link.ogg' > '" + sounds + "CHAINED.ogg'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Boot(R"({"BUTTON": {"Path": "sounds/BUTTON"}, "ENDWIN": {"Path": "sounds/CHAINED"}})");
  ASSERT_NE(sm_, nullptr);
  EXPECT_EQ(Count("音效资源转换失败"), 0) << "the headers are sound";
  sm_->PlaySoundUI(SOUNDTYPE::ENDWIN);
  // The clip is requested twice but the log may name it only once, so a broken sound does not
  // flood the log each time it is asked for.
  sm_->PlaySoundUI(SOUNDTYPE::ENDWIN);
  EXPECT_FALSE(sm_->UIAudioSource->isPlaying());
  EXPECT_EQ(Count("Audio clip 'sounds/CHAINED' does not load"), 1);
  sm_->PlaySoundUI(SOUNDTYPE::BUTTON);
  EXPECT_EQ(sm_->PlayingOn(sm_->UIAudioSource.get()), SOUNDTYPE::BUTTON);
}

// The text is valid JSON but its top level is an array. The manager must still exist, with an
// empty table, and a request for a sound must do nothing.
TEST_F(SoundMapTest, AMapThatIsNoObjectLoadsNothing) {
  Boot(R"(["BUTTON"])");
  ASSERT_NE(sm_, nullptr);
  EXPECT_EQ(Count("SoundMap: the sound map is not a JSON object"), 1);
  EXPECT_TRUE(SoundManager::SoundClipsDict.empty());
  sm_->PlaySoundUI(SOUNDTYPE::BUTTON);
  EXPECT_FALSE(sm_->UIAudioSource->isPlaying());
}

// The packaged sound map, every member of it.
TEST(SoundMap, ThePackagedMapGivesEveryMemberAClip) {
  sftest::GameHarness h;
  SoundManager* sm = MakeCamera(h.world());
  ASSERT_EQ(SoundManager::Instance(), sm);
  EXPECT_FALSE(h.Logged("音效资源转换失败"));
  // Walks the enum itself, not the map, so a new SOUNDTYPE member without an entry fails here. The
  // last check also ties each clip's name to its member's name, which catches an entry pointing at
  // another member's sound.
  for (auto& [type, name] : engine::EnumNames<SOUNDTYPE>::members()) {
    ASSERT_TRUE(SoundManager::SoundClipsDict.contains(type)) << name;
    ASSERT_NE(SoundManager::SoundClipsDict[type], nullptr) << name;
    EXPECT_EQ(SoundManager::SoundClipsDict[type]->name, name);
  }
}

// Runs the manager inside the full game harness with the packaged sounds, for tests of channel
// behaviour rather than of map loading.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sm = MakeCamera(h.world());
    // The scene may mark the interface channel looping; the manager's start clears it.
    sm->UIAudioSource->loop = true;
    ASSERT_EQ(SoundManager::Instance(), sm);
    // The manager's start runs within this frame. The channels can be used without it, as
    // SoundMapTest never steps, but the loop flag set above would still be on.
    h.Step();
  }
  int Starts(const engine::Handle<engine::AudioSource>& s) { return CountRecords(h.engine(), s.get()); }
  engine::AudioMixer& mixer() { return engine::AudioSystem::Of(&h.engine())->mixer(); }

  sftest::GameHarness h;
  SoundManager* sm = nullptr;
};

// The expected order is read from the camera's component list, independently of the manager. The
// second half plays on two channels and checks that the interface channel stays untouched.
TEST_F(ChannelTest, ChannelsAreTheCameraSourcesInOrder) {
  engine::Object* cam = sm->gameObject();
  std::vector<engine::AudioSource*> sources;
  for (auto& c : cam->components())
    if (auto* s = dynamic_cast<engine::AudioSource*>(c.get())) sources.push_back(s);
  ASSERT_EQ(sources.size(), 4u);
  EXPECT_EQ(sm->UIAudioSource.get(), sources[0]);
  EXPECT_EQ(sm->GunAudioSource.get(), sources[1]);
  EXPECT_EQ(sm->EnvAudioSource.get(), sources[2]);
  EXPECT_EQ(sm->ShopAudioSource.get(), sources[3]);
  EXPECT_EQ(SoundManager::audioPlayer.get(), sources[0]);
  EXPECT_FALSE(sm->UIAudioSource->loop);

  sm->PlaySoundGun(SOUNDTYPE::SHOOT);
  sm->PlaySoundShop(SOUNDTYPE::MERGE);
  EXPECT_EQ(sm->PlayingOn(sm->GunAudioSource.get()), SOUNDTYPE::SHOOT);
  EXPECT_EQ(sm->PlayingOn(sm->ShopAudioSource.get()), SOUNDTYPE::MERGE);
  EXPECT_EQ(sm->PlayingOn(sm->UIAudioSource.get()), std::nullopt);
}

TEST_F(ChannelTest, MenuMusicIsNotRestartedUnlessAnotherSoundCameBetween) {
  // A source outside the four channels, for the row where someone else's sound comes between.
  engine::AudioSource* person = h.world().CreateObject("Person")->AddComponent<engine::AudioSource>();
  struct Case {
    const char* name;
    std::function<void(SoundManager&)> between;
    SOUNDTYPE request;
    bool restarts;
  };
  const Case cases[] = {
      {"same request again", [](SoundManager&) {}, SOUNDTYPE::BACKGROUNDUI, false},
      // The rule looks at the last sound, not at the request.
      {"street sound over the menu music", [](SoundManager&) {}, SOUNDTYPE::BACKGROUNDROAD, false},
      {"after a button", [](SoundManager& s) { s.PlaySoundUI(SOUNDTYPE::BUTTON); }, SOUNDTYPE::BACKGROUNDUI, true},
      {"after a person's own cry", [person](SoundManager& s) { s.Play(person, SOUNDTYPE::MANDEAD); },
       SOUNDTYPE::BACKGROUNDUI, true},
      {"after the music stopped", [](SoundManager& s) { s.StopSoundEnv(); }, SOUNDTYPE::BACKGROUNDUI, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stopping first makes the next line a real start. Otherwise music left over from the row
    // before could be kept, and the row would not begin from a fresh play.
    sm->StopSoundEnv();
    sm->PlaySoundEnv(SOUNDTYPE::BACKGROUNDUI);
    h.Step(30);
    ASSERT_EQ(sm->PlayingOn(sm->EnvAudioSource.get()), SOUNDTYPE::BACKGROUNDUI);
    c.between(*sm);
    // Taken after the step in between, so the difference counts only starts caused by the request
    // under test.
    const int before = Starts(sm->EnvAudioSource);
    sm->PlaySoundEnv(c.request);
    EXPECT_EQ(Starts(sm->EnvAudioSource) - before, c.restarts ? 1 : 0);
    EXPECT_TRUE(sm->EnvAudioSource->isPlaying());
  }
}

TEST_F(ChannelTest, MuteReachesThreeChannelsAtOnceAndTheWorkshopAtItsNextSound) {
  GameManagerSig& gm = GameManagerSig::Instance();
  sm->PlaySoundEnv(SOUNDTYPE::BACKGROUNDUI);
  sm->PlaySoundShop(SOUNDTYPE::MERGE);
  h.Step();
  // The shop channel is left out on purpose: it takes over the mute state only when it is next
  // asked to play.
  const engine::Handle<engine::AudioSource>* muting[] = {&sm->UIAudioSource, &sm->GunAudioSource, &sm->EnvAudioSource};

  gm.SetIsMute(true);
  for (auto* s : muting) {
    // The flag on the source and the state in the mixer are checked separately, because the flag
    // alone would not show that the mixer already knows. No frame is stepped between the mute and
    // these checks.
    EXPECT_TRUE((*s)->mute);
    EXPECT_TRUE(mixer().IsMuted((*s)->sourceId())) << "at once, not at the end of the frame";
  }
  EXPECT_TRUE(sm->EnvAudioSource->isPlaying()) << "muted, not stopped";
  EXPECT_FALSE(sm->ShopAudioSource->mute);
  sm->PlaySoundShop(SOUNDTYPE::BUYGUN);
  EXPECT_TRUE(sm->ShopAudioSource->mute);
  sm->PlaySoundGun(SOUNDTYPE::SHOOT);
  EXPECT_TRUE(mixer().Records().back().muted) << "a sound started while muted starts muted";

  gm.SetIsMute(false);
  for (auto* s : muting) EXPECT_FALSE(mixer().IsMuted((*s)->sourceId()));
  EXPECT_TRUE(sm->ShopAudioSource->mute) << "the workshop channel waits for its next sound";
  sm->PlaySoundShop(SOUNDTYPE::MERGE);
  EXPECT_FALSE(sm->ShopAudioSource->mute);
}

// The lookup must give null once its manager is destroyed, not a stale pointer, and must then find
// a later one. DestroyImmediate removes the camera at once, so no frame has to pass in between.
TEST(SoundManagerLookup, AGoneManagerIsFoundAgainOnTheNewCamera) {
  sftest::GameHarness h;
  SoundManager* first = MakeCamera(h.world());
  ASSERT_EQ(SoundManager::Instance(), first);
  h.world().DestroyImmediate(first->gameObject());
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  SoundManager* second = MakeCamera(h.world());
  EXPECT_EQ(SoundManager::Instance(), second);
  second->PlaySoundUI(SOUNDTYPE::BUTTON);
  EXPECT_EQ(second->PlayingOn(second->UIAudioSource.get()), SOUNDTYPE::BUTTON);
}

}  // namespace
}  // namespace game
