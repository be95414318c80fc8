/*
 * Drives AudioMixer with tiny hand-made clips and checks the mixed samples, the playing state and
 * the play records. In the mixer tests time moves only when frames are mixed, directly through Mix
 * or through the null backend's Update, so a control call between two steps takes effect at an
 * exact frame. The backend tests pick an SDL driver through the environment, and with a device
 * open the mixing goes on by itself while the test waits. A backend works on a mixer passed by
 * reference, so the mixer has to be declared first and outlive it.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_backend.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr int kRate = 1000;  // small numbers: one frame is a millisecond

// Builds a clip in memory at the mixer tests' own rate, so one clip frame is one mixed frame.
// Stereo samples are interleaved, which makes the frame count samples.size() / channels.
std::shared_ptr<const AudioClip> Clip(std::string name, std::vector<float> samples, int channels = 1) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = kRate;
  c->channels = channels;
  c->samples = std::move(samples);
  return c;
}

std::shared_ptr<const AudioClip> Constant(std::string name, float value, std::size_t frames) {
  return Clip(std::move(name), std::vector<float>(frames, value));
}

// Output is stereo, two floats a frame. The 123 filling shows up if Mix leaves a sample unwritten
// or adds to what the buffer held.
std::vector<float> MixFrames(AudioMixer& m, std::size_t frames) {
  std::vector<float> out(2 * frames, 123.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, SumsSourcesWithVolumeMuteAndClamp) {
  AudioMixer m(kRate);
  const SourceId a = m.CreateSource("a");
  const SourceId b = m.CreateSource("b");
  m.SetClip(a, Constant("six", 0.6f, 100));
  // 200 stereo samples are 100 frames, as long as the mono clip. The five cases below use 50
  // frames, so neither source ends on the way.
  m.SetClip(b, Clip("lr", std::vector<float>(200, 0.7f), 2));
  m.Play(a);
  m.Play(b);
  struct Case {
    const char* name;
    float volA, volB;
    bool muteA;
    float expect;
  };
  // Each sum is 0.6 * volA + 0.7 * volB after clamping. Full volume gives 1.3, cut to 1; halved
  // gives 0.3 + 0.35 = 0.65; volumes 3 and -2 count as 1 and 0 and leave 0.6.
  const Case cases[] = {
      {"full: clamped", 1, 1, false, 1.0f},
      {"halved", 0.5f, 0.5f, false, 0.65f},
      {"muted source is silent", 1, 0.5f, true, 0.35f},
      {"volume is clamped to 0..1", 3, -2, false, 0.6f},
      {"NaN volume is silence", 0.5f, std::nanf(""), false, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.SetVolume(a, c.volA);
    m.SetVolume(b, c.volB);
    m.SetMute(a, c.muteA);
    const auto out = MixFrames(m, 10);
    for (float s : out) ASSERT_NEAR(s, c.expect, 1e-6f);
  }
  EXPECT_FLOAT_EQ(m.GetVolume(a), 0.5f);
  EXPECT_TRUE(m.IsPlaying(a)) << "muted sources keep playing";

  // Stereo keeps its sides, mono goes to both.
  AudioMixer s(kRate);
  const SourceId st = s.CreateSource("st");
  s.SetClip(st, Clip("lr", {0.25f, -0.5f, 0.25f, -0.5f}, 2));
  s.Play(st);
  const auto out = MixFrames(s, 2);
  EXPECT_EQ(out, (std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f}));
}

TEST(AudioMixer, ClipsEndOrLoopAndPlayRestarts) {
  AudioMixer m(kRate);
  const SourceId once = m.CreateSource("once");
  const SourceId loop = m.CreateSource("loop");
  m.SetClip(once, Constant("c", 0.5f, 150));
  m.SetClip(loop, Clip("ramp", {0.0f, 0.1f, 0.2f}));
  m.SetLoop(loop, true);
  m.Play(once);
  m.Play(loop);
  auto out = MixFrames(m, 100);
  EXPECT_TRUE(m.IsPlaying(once));
  out = MixFrames(m, 100);  // frames 100..199: the clip ends at 150
  EXPECT_FALSE(m.IsPlaying(once));
  EXPECT_TRUE(m.IsPlaying(loop));
  for (std::size_t f = 0; f < 100; ++f) {
    // The loop has already played 100 frames, so its place in the 3-frame clip is (100 + f) % 3;
    // at f = 0 that is frame 1, value 0.1.
    const float loopPart = 0.1f * float((100 + f) % 3);
    ASSERT_NEAR(out[2 * f], (f < 50 ? 0.5f : 0.0f) + loopPart, 1e-6f) << f;
  }

  // Play starts over from the first frame, also while playing.
  m.Play(once);
  // After 200 frames the loop stands at 200 % 3 = 2, so with looping off it has one frame left to
  // play.
  m.SetLoop(loop, false);
  // 149 of the 150 frames; the next single frame has to end the clip, without needing another Mix
  // call to notice.
  out = MixFrames(m, 149);
  EXPECT_TRUE(m.IsPlaying(once));
  out = MixFrames(m, 1);
  EXPECT_FALSE(m.IsPlaying(once)) << "ends exactly with the block";
  EXPECT_FALSE(m.IsPlaying(loop)) << "a loop switched off ends at its clip's end";

  // Stop, a new clip and a missing clip all leave the source silent.
  m.Play(once);
  m.Stop(once);
  EXPECT_FALSE(m.IsPlaying(once));
  m.Play(once);
  // Setting a clip stops the source, and it stays silent until the next Play.
  m.SetClip(once, Constant("other", 0.1f, 10));
  EXPECT_FALSE(m.IsPlaying(once));
  m.SetClip(once, nullptr);
  m.Play(once);
  EXPECT_FALSE(m.IsPlaying(once));
  for (float s : MixFrames(m, 10)) ASSERT_EQ(s, 0.0f);
  m.DestroySource(once);
  m.Play(once);  // gone: ignored
  EXPECT_FALSE(m.IsPlaying(once));

  // Unheard mixing (the headless backend) skips whole laps but lands on the same frame.
  m.SetLoop(loop, true);
  m.Play(loop);
  const SourceId shortOne = m.CreateSource("short");
  m.SetClip(shortOne, Constant("c", 0.5f, 10));
  m.Play(shortOne);
  // A null buffer moves the sources on without producing samples. Stepping through a billion
  // frames lap by lap would be slow.
  m.Mix(nullptr, 1'000'000'001);
  EXPECT_FALSE(m.IsPlaying(shortOne));
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.2f, 1e-6f);  // frame 1'000'000'001 % 3 == 2
}

TEST(AudioMixer, PauseHoldsSourcesWhileTheClockRuns) {
  AudioMixer m(kRate);
  const SourceId s = m.CreateSource("s");
  m.SetClip(s, Clip("ramp", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}));
  m.Play(s);
  MixFrames(m, 2);
  m.SetPaused(true);
  for (float v : MixFrames(m, 50)) ASSERT_EQ(v, 0.0f);
  m.SetPaused(false);
  // Two frames were heard before the pause, so playback goes on at the third value, 0.2. The clock
  // counts all 2 + 50 + 3 = 55 frames.
  const auto out = MixFrames(m, 3);
  EXPECT_NEAR(out[0], 0.2f, 1e-6f);
  // Index 4 is the left side of the third frame.
  EXPECT_NEAR(out[4], 0.4f, 1e-6f);
  EXPECT_DOUBLE_EQ(m.Time(), 0.055);
}

TEST(AudioMixer, NullBackendRecordsWhatEachSourcePlayed) {
  AudioMixer m(kRate);
  auto backend = MakeNullAudioBackend(m);
  EXPECT_FALSE(backend->IsDevice());
  const SourceId env = m.CreateSource("Env");
  const SourceId ui = m.CreateSource("UI");
  m.SetClip(env, Constant("music", 0.2f, 8000));
  m.SetClip(ui, Constant("click", 0.2f, 250));  // a quarter of a second
  m.SetLoop(env, true);

  // Update takes an absolute time and mixes up to it, so the calls that follow are recorded at
  // that time until the next Update.
  backend->Update(1.0);
  m.Play(env);
  backend->Update(1.5);
  // Muted before Play, so the record starts out muted and lists no mute change.
  m.SetMute(ui, true);
  m.Play(ui);
  backend->Update(2.0);  // the click ended at 1.75
  m.SetMute(env, true);
  backend->Update(2.5);
  m.SetMute(env, false);
  backend->Update(3.0);
  m.Stop(env);
  // Stop closes the first record and this Play opens another at the same time, 3.0.
  m.Play(env);  // started again at once
  backend->Update(3.25);

  const auto r = m.Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].sourceName, "Env");
  EXPECT_EQ(r[0].source, env);
  EXPECT_EQ(r[0].clip, "music");
  EXPECT_DOUBLE_EQ(r[0].start, 1.0);
  EXPECT_DOUBLE_EQ(r[0].stop, 3.0);
  EXPECT_TRUE(r[0].loop);
  EXPECT_FALSE(r[0].muted);
  EXPECT_EQ(r[0].muteChanges, (std::vector<std::pair<double, bool>>{{2.0, true}, {2.5, false}}));

  EXPECT_EQ(r[1].sourceName, "UI");
  EXPECT_EQ(r[1].clip, "click");
  EXPECT_DOUBLE_EQ(r[1].start, 1.5);
  // The stop is the frame where the clip ended, 1.5 + 250 / 1000, not the time of the update that
  // passed it.
  EXPECT_DOUBLE_EQ(r[1].stop, 1.75);
  EXPECT_FALSE(r[1].loop);
  EXPECT_TRUE(r[1].muted);

  EXPECT_DOUBLE_EQ(r[2].start, 3.0);
  // A stop of -1 marks a record whose sound has not ended.
  EXPECT_DOUBLE_EQ(r[2].stop, -1.0) << "still playing";
  EXPECT_TRUE(m.IsPlaying(env));
  EXPECT_DOUBLE_EQ(m.Time(), 3.25);
  backend->Update(3.0);  // a clock that steps back mixes nothing
  EXPECT_DOUBLE_EQ(m.Time(), 3.25);
}

// A long headless run keeps only the latest plays; a sound whose record is still kept
// gets its stop and mute changes, one whose record was dropped is left alone.
TEST(AudioMixer, PlayHistoryKeepsTheLatestPlaysOnly) {
  AudioMixer m(kRate);
  auto backend = MakeNullAudioBackend(m);
  const SourceId env = m.CreateSource("Env");
  const SourceId old = m.CreateSource("Old");
  const SourceId ui = m.CreateSource("UI");
  m.SetClip(env, Constant("street", 0.1f, 100));
  m.SetClip(old, Constant("wind", 0.1f, 100));
  m.SetClip(ui, Constant("click", 0.1f, 1));
  m.SetLoop(env, true);
  m.SetLoop(old, true);
  m.Play(old);  // first of all: dropped long before it stops
  // Each Play makes a record of its own even though no frame is mixed in between, so these calls
  // push the first record out.
  for (std::size_t i = 0; i < 3 * kMaxPlayRecords; ++i) m.Play(ui);
  m.Play(env);
  m.Play(ui);
  backend->Update(1.0);
  m.SetMute(env, true);
  // The record of this source is gone by now; its mute and stop must not land in the record of
  // another play.
  m.SetMute(old, true);
  m.Stop(env);
  m.Stop(old);

  const auto r = m.Records();
  ASSERT_EQ(r.size(), kMaxPlayRecords);
  EXPECT_EQ(r.back().sourceName, "UI");
  // One click was played after the street sound, which puts it second from the end.
  const PlayRecord& street = r[r.size() - 2];
  EXPECT_EQ(street.clip, "street");
  EXPECT_DOUBLE_EQ(street.stop, 1.0);
  EXPECT_EQ(street.muteChanges, (std::vector<std::pair<double, bool>>{{1.0, true}}));
  for (const auto& rec : r) {
    EXPECT_NE(rec.clip, "wind");
    if (rec.clip == "click") {
      // The clicks were never muted, so an entry here would have come from another source.
      EXPECT_TRUE(rec.muteChanges.empty());
    }
  }

  m.ClearRecords();
  m.Play(ui);
  ASSERT_EQ(m.Records().size(), 1u);
  EXPECT_EQ(m.Records()[0].clip, "click");
}

// Sets an environment variable for one scope and unsets it at the end, whatever it held before.
// The name is kept as a bare pointer, so it must outlive the object; the tests pass literals.
struct EnvVar {
  EnvVar(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~EnvVar() { unsetenv(name_); }
  const char* name_;
};

TEST(AudioBackend, NoDeviceFallsBackToNullWithOneLogLine) {
  EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioMixer m(kRate);
  int lines = 0;
  const int cb = AddLogCallback([&](LogLevel, std::string_view) { ++lines; });
  auto backend = OpenAudioBackend(m, true);
  // Removed before the first ASSERT, because a failed one returns at once and would leave a
  // callback holding a reference to the dead local lines.
  RemoveLogCallback(cb);
  ASSERT_TRUE(backend);
  EXPECT_FALSE(backend->IsDevice());
  EXPECT_EQ(lines, 1);

  // Asking for a device directly returns the error; the fallback to the null backend belongs to
  // OpenAudioBackend.
  auto none = MakeDeviceAudioBackend(m);
  ASSERT_FALSE(none);
  EXPECT_FALSE(none.error().message.empty());
  EXPECT_FALSE(OpenAudioBackend(m, false)->IsDevice()) << "headless asks for no device";
}

TEST(AudioBackend, DeviceCallbackPullsFromTheMixer) {
  EnvVar driver("SDL_AUDIODRIVER", "dummy");  // SDL's silent driver, paced like a real one
  AudioMixer m(44100);
  auto opened = MakeDeviceAudioBackend(m);
  if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver: " << opened.error().message;
  auto backend = std::move(opened).value();
  EXPECT_TRUE(backend->IsDevice());
  const SourceId s = m.CreateSource("s");
  m.SetClip(s, Constant("short", 0.1f, 10));
  m.Play(s);
  // The deadline keeps the test from hanging if the device never asks for samples.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (m.IsPlaying(s) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(m.IsPlaying(s)) << "the device mixed the clip to its end";
  EXPECT_GT(m.Time(), 0.0);
}

// Opened beside the window's start: the call returns at once, and the outcome
// (device or the null output with its one line) arrives by the first updates.
TEST(AudioBackend, OpenedAsideReachesTheSameOutcome) {
  struct Case {
    const char* driver;
    bool device;
    int lines;
  };
  for (const Case c : {Case{"dummy", true, 0}, Case{"no-such-driver", false, 1}}) {
    SCOPED_TRACE(c.driver);
    EnvVar driver("SDL_AUDIODRIVER", c.driver);
    AudioMixer m(44100);
    int lines = 0;
    const int cb = AddLogCallback([&](LogLevel, std::string_view) { ++lines; });
    {
      auto backend = OpenAudioBackendAside(m);
      ASSERT_TRUE(backend);
      // The opening thread's result is taken over in the updates, so IsDevice is asked only after
      // a few of them.
      for (int i = 0; i < 3; ++i) backend->Update(0.01 * i);
      if (c.device && !backend->IsDevice()) {
        // The skip returns from the test, so the callback has to go first.
        RemoveLogCallback(cb);
        GTEST_SKIP() << "SDL has no dummy audio driver";
      }
      EXPECT_EQ(backend->IsDevice(), c.device);
      backend->Update(0.05);
    }
    // The backend was destroyed with the inner scope, so a log line written while it closed is
    // counted too.
    RemoveLogCallback(cb);
    EXPECT_EQ(lines, c.lines);
  }
  // Closed before it finished opening: the destructor waits for the thread.
  EnvVar driver("SDL_AUDIODRIVER", "dummy");
  AudioMixer m(44100);
  OpenAudioBackendAside(m).reset();
}

}  // namespace
}  // namespace engine
