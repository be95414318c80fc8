// Audio sources on scene objects, heard through the null output's play records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/audio/audio_automation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/world.h"
#include "wav_bytes.h"

namespace engine {
namespace {

// Run turns seconds into whole frames of this length. The spans used below are multiples of it, so
// 0.3 s is six frames and a clock reading falls on a frame boundary.
constexpr float kFrame = 0.05f;

// Gives each test its own folder of generated sounds and an engine with an audio system attached.
// Errors logged while the test runs are collected in errors_, so a test can check both what
// sounded and what was complained about.
class AudioScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps test processes running side by side from writing to, or deleting, each
    // other's folder.
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("sf-audio-" + std::to_string(rd()));
    const auto sounds = dir_ / "assets" / "resources" / "sounds";
    std::filesystem::create_directories(sounds);
    // BEEP lasts half a second and HUM one second; the play and stop times checked below depend on
    // BEEP's length. The two also differ in sample rate and bit depth.
    Write(sounds / "BEEP.wav", wavtest::Wav(1, 22050, 16, wavtest::Sine(440, 22050, 0.5)));
    Write(sounds / "HUM.wav", wavtest::Wav(1, 8000, 8, wavtest::Sine(100, 8000, 1.0)));
    // The RIFF and WAVE tags are right, but what follows is no format or data chunk. The file is
    // therefore found and read, and fails only in decoding.
    Write(sounds / "BROKEN.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'j', 'u', 'n', 'k'});
    EngineConfig cfg;
    cfg.dataDir = (dir_ / "data").string();
    cfg.assetsDir = (dir_ / "assets").string();
    cfg.seed = 1;
    eng_ = std::make_unique<Engine>(cfg);
    audio_ = static_cast<AudioSystem*>(eng_->AddSubsystem(std::make_unique<AudioSystem>(false)));
    // The callback holds this fixture's pointer, so it has to be removed before the fixture goes
    // away. Messages below or above Error level are ignored.
    logId_ = AddLogCallback([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors_.emplace_back(m);
    });
  }
  // The order matters: the callback goes first so that nothing logged during shutdown reaches
  // errors_, and the engine goes before the folder it was configured with.
  void TearDown() override {
    RemoveLogCallback(logId_);
    eng_.reset();
    std::filesystem::remove_all(dir_);
  }
  static void Write(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void Run(float seconds) {
    // Rounds to the nearest frame, since a float quotient just under a whole number would lose a
    // frame if truncated.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) eng_->Frame(kFrame);
  }
  double Now() const { return eng_->time().unscaledTime; }
  // A source whose fields are set before it wakes, as a scene file would.
  AudioSource* Source(const char* object, const char* clip, bool playOnAwake = false, bool loop = false) {
    // An existing object is reused, so calling this again with the same name puts several sources
    // on one object.
    Object* o = eng_->world().Find(object);
    if (!o) {
      o = eng_->world().CreateObject(object);
    }
    // The object is inactive while the component is added, which holds back its waking until the
    // fields are set. Its earlier state is then restored, so an inactive object stays inactive.
    const bool wasActive = o->activeSelf();
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip.name = clip;
    s->playOnAwake = playOnAwake;
    s->loop = loop;
    o->SetActive(wasActive);
    return s;
  }
  std::vector<PlayRecord> Records() const { return audio_->mixer().Records(); }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> eng_;
  // Owned by eng_, so this pointer is valid only until TearDown resets the engine.
  AudioSystem* audio_ = nullptr;
  int logId_ = 0;
  std::vector<std::string> errors_;
};

TEST_F(AudioScene, PlayStopLoopAndMuteAreRecordedOnTheGameClock) {
  AudioSource* gun = Source("Cam", "sounds/BEEP");
  Run(0.1);
  EXPECT_FALSE(gun->isPlaying()) << "no playOnAwake";

  const double t0 = Now();
  gun->Play();
  EXPECT_TRUE(gun->isPlaying());
  Run(0.3);
  EXPECT_TRUE(gun->isPlaying());
  // Together with the run before it this makes 0.6 s, past the end of the 0.5 s clip.
  Run(0.3);
  EXPECT_FALSE(gun->isPlaying()) << "a half-second clip has ended";

  // Looping: still playing long after the clip's length, until stopped. Muting by
  // setter and by field both reach the record, at the frame's time.
  gun->SetLoop(true);
  const double t1 = Now();
  gun->Play();
  Run(0.2);
  const double tMute = Now();
  gun->SetMute(true);
  Run(0.2);
  gun->mute = false;  // heard at the end of the frame it was set in
  eng_->Frame(kFrame);
  // Read after the frame, unlike tMute: SetMute is recorded at once, but a plain field write is
  // only picked up as the frame ends.
  const double tUnmute = Now();
  Run(1.0);
  EXPECT_TRUE(gun->isPlaying());
  const double t2 = Now();
  gun->Stop();
  EXPECT_FALSE(gun->isPlaying());

  const auto rec = Records();
  // One record for each Play so far; muting adds to the running record and starts no new one.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].sourceName, "Cam");
  EXPECT_EQ(rec[0].clip, "BEEP");
  EXPECT_NEAR(rec[0].start, t0, 1e-4);
  // Nobody called Stop here, so the stop time is the start plus the clip's length.
  EXPECT_NEAR(rec[0].stop, t0 + 0.5, 1e-3);
  EXPECT_FALSE(rec[0].loop);
  EXPECT_TRUE(rec[1].loop);
  EXPECT_NEAR(rec[1].start, t1, 1e-4);
  EXPECT_NEAR(rec[1].stop, t2, 1e-4);
  ASSERT_EQ(rec[1].muteChanges.size(), 2u);
  EXPECT_NEAR(rec[1].muteChanges[0].first, tMute, 1e-4);
  EXPECT_TRUE(rec[1].muteChanges[0].second);
  EXPECT_NEAR(rec[1].muteChanges[1].first, tUnmute, 1e-4);
  EXPECT_FALSE(rec[1].muteChanges[1].second);
  EXPECT_TRUE(errors_.empty());

  // While the app is paused sources hold where they are.
  gun->SetLoop(false);
  gun->Play();
  eng_->SetPaused(true);
  // Twice the clip's length. Had the pause not held the source, it would have ended here.
  Run(1.0);
  EXPECT_TRUE(gun->isPlaying());
  eng_->SetPaused(false);
  Run(0.6);
  EXPECT_FALSE(gun->isPlaying());
}

TEST_F(AudioScene, PlayOnAwakeDisableAndDestroy) {
  AudioSource* env = Source("Street", "sounds/HUM", /*playOnAwake=*/true, /*loop=*/true);
  EXPECT_TRUE(env->isPlaying()) << "starts as it becomes active";
  Object* street = env->gameObject();
  Run(0.5);
  // Taken just before deactivation, which has to end the first record at this very time and not at
  // the next frame.
  const double tOff = Now();
  street->SetActive(false);
  EXPECT_FALSE(env->isPlaying());
  Run(0.5);
  street->SetActive(true);
  EXPECT_TRUE(env->isPlaying()) << "and again when it comes back";

  ASSERT_EQ(audio_->sources().size(), 1u);
  eng_->world().Destroy(street);
  Run(0.1);
  EXPECT_TRUE(audio_->sources().empty());
  const auto rec = Records();
  // Coming back to active started a second record instead of continuing the first.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_NEAR(rec[0].stop, tOff, 1e-4);
  EXPECT_GE(rec[1].stop, 0) << "destroying the source ended its sound";
  EXPECT_TRUE(AudioSourcesSnapshot(*eng_).empty());
}

TEST_F(AudioScene, SnapshotListsEachSourceByPathAndIndex) {
  Object* cam = eng_->world().CreateObject("Main Camera");
  // The three sources put on this object are told apart by index, 0 to 2 in the order they were
  // added.
  AudioSource* ui = Source("Main Camera", "sounds/BEEP");
  AudioSource* env = Source("Main Camera", "sounds/HUM", true, true);
  env->SetMute(true);
  AudioSource* idle = Source("Main Camera", "");
  Object* person = eng_->world().CreateObject("Woman", eng_->world().CreateObject("LivingObj"));
  // This object is active, so the source wakes before it has a clip; that is why Play is called by
  // hand afterwards.
  person->AddComponent<AudioSource>()->SetClip(audio_->LoadClip("sounds/BEEP"));
  person->GetComponent<AudioSource>()->Play();
  Run(0.1);
  (void)ui;
  (void)idle;
  (void)cam;

  const nlohmann::json expect = nlohmann::json::parse(R"([
    {"path": "LivingObj/Woman", "index": 0, "clip": "BEEP", "playing": "BEEP", "muted": false, "loop": false, "volume": 1.0},
    {"path": "Main Camera", "index": 0, "clip": "BEEP", "playing": null, "muted": false, "loop": false, "volume": 1.0},
    {"path": "Main Camera", "index": 1, "clip": "HUM", "playing": "HUM", "muted": true, "loop": true, "volume": 1.0},
    {"path": "Main Camera", "index": 2, "clip": null, "playing": null, "muted": false, "loop": false, "volume": 1.0}])");
  // LivingObj/Woman is created last yet listed first, so the snapshot does not follow creation
  // order.
  EXPECT_EQ(AudioSourcesSnapshot(*eng_), expect) << AudioSourcesSnapshot(*eng_).dump(1);
  EXPECT_EQ(Records().back().sourceName, "LivingObj/Woman");
  // A source after the first on its object gets its index added to the name. HUM is the first
  // record because the BEEP source before it never played.
  EXPECT_EQ(Records().front().sourceName, "Main Camera#1");
}

TEST_F(AudioScene, ClipResourcesAreCachedAndBadOnesNamedOnce) {
  auto beep = audio_->LoadClip("sounds/BEEP");
  ASSERT_TRUE(beep);
  // Compares the pointers, not the samples: the free function must hand back the very clip the
  // audio system cached.
  EXPECT_EQ(beep, LoadAudioClipResource("sounds/BEEP")) << "decoded once";
  EXPECT_EQ(beep->sampleRate, audio_->mixer().SampleRate()) << "converted once, at load";
  EXPECT_TRUE(audio_->LoadClip("sounds/BEEP.wav"));

  struct Case {
    const char* name;
    const char* file;  // must appear in the error
  };
  // The broken file is reported with its extension because it was found; the missing one is
  // reported by the name asked for.
  for (const Case& k : {Case{"sounds/BROKEN", "sounds/BROKEN.wav"}, Case{"sounds/NOPE", "sounds/NOPE"}}) {
    SCOPED_TRACE(k.name);
    errors_.clear();
    AudioSource* s = Source("Speaker", k.name);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find((dir_ / "assets" / "resources" / k.file).string()), std::string::npos) << errors_[0];
    // A second request fails again, but must not add another error, so a missing sound cannot
    // flood the log.
    EXPECT_FALSE(audio_->LoadClip(k.name));
    EXPECT_EQ(errors_.size(), 1u) << "logged once";
  }
  EXPECT_TRUE(Records().empty());
}

TEST_F(AudioScene, SceneFilesSetSourceFields) {
  // The scene file names its component by type, so the audio types are registered before it is
  // loaded.
  RegisterAudioComponents();
  std::filesystem::create_directories(dir_ / "assets" / "scenes");
  std::ofstream(dir_ / "assets" / "scenes" / "Menu.json") << R"({"objects": [
    {"name": "Music", "components": [
      {"type": "AudioSource", "clip": "sounds/HUM", "loop": true, "mute": true, "volume": 0.25}]}]})";
  auto loaded = eng_->world().LoadScene("Menu");
  ASSERT_TRUE(loaded) << loaded.error().message;
  Run(0.1);
  auto* s = eng_->world().Find("Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake is on by default";
  // Asks the mixer instead of the component, which shows that the loaded fields reached playback.
  EXPECT_TRUE(audio_->mixer().IsMuted(s->sourceId()));
  EXPECT_TRUE(audio_->mixer().IsLooping(s->sourceId()));
  EXPECT_FLOAT_EQ(audio_->mixer().GetVolume(s->sourceId()), 0.25f);
}

}  // namespace
}  // namespace engine
