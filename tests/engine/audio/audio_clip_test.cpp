/*
 * Checks the decoding of WAV and Ogg Vorbis sounds into float samples at a requested rate. Most
 * cases build WAV bytes in memory with the wavtest helpers and hand them to DecodeAudioClip, while
 * the file-based ones write into a TempDir first and go through LoadAudioClip. Converted tones are
 * judged by length, peak and zero crossings, because a changed rate rules out comparing sample by
 * sample. Broken input has to give an error that names the file, and the probe functions have to
 * agree with the decoder.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "wav_bytes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using wavtest::Chunk;

// Counts sign changes between neighbouring frames of one channel, stepping over the interleaved
// samples by the channel count. Zero counts as positive, so a tone starting at 0 and rising adds
// nothing at its start. The loop begins at frame 1, so a clip with no frames or one frame gives 0.
int ZeroCrossings(const AudioClip& c, int channel) {
  int n = 0;
  for (std::size_t f = 1; f < c.Frames(); ++f) {
    const float a = c.samples[(f - 1) * std::size_t(c.channels) + std::size_t(channel)];
    const float b = c.samples[f * std::size_t(c.channels) + std::size_t(channel)];
    n += (a < 0) != (b < 0);
  }
  return n;
}

TEST(AudioClip, DecodesWavEncodingsAndConvertsTheRate) {
  struct Case {
    const char* name;
    int format, channels, rate, bits;
  };
  // Each row has a source rate other than 44100 or a sample layout of its own. Format 1 is integer
  // PCM and 3 is float.
  const Case cases[] = {
      {"8-bit mono", 1, 1, 11025, 8},    {"16-bit mono", 1, 1, 22050, 16},
      {"16-bit stereo", 1, 2, 48000, 16}, {"24-bit mono", 1, 1, 44100, 24},
      {"32-bit stereo", 1, 2, 32000, 32}, {"float stereo", 3, 2, 22050, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Half a second: the left channel (or mono) a 441 Hz tone, the right a constant -0.25.
    const auto tone = wavtest::Sine(441, c.rate, 0.5);
    // Stereo is interleaved, left before right. The constant right side would show up in the left
    // channel's crossings and peak if the two were mixed up.
    std::vector<double> samples;
    for (double s : tone) {
      samples.push_back(s);
      if (c.channels == 2) samples.push_back(-0.25);
    }
    const auto bytes = wavtest::Riff({wavtest::Fmt(c.format, c.channels, c.rate, c.bits),
                                      wavtest::Data(samples, c.bits, c.format == 3)});
    auto loaded = DecodeAudioClip(bytes, "sounds/tone.wav", 44100);
    ASSERT_TRUE(loaded) << loaded.error().message;
    auto clip = *loaded;
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_NEAR(clip->Length(), 0.5, 0.001);
    // 441 Hz for 0.5 s crosses zero about 441 times whatever the source rate was.
    EXPECT_NEAR(ZeroCrossings(*clip, 0), 441, 3);
    float peak = 0;
    for (std::size_t f = 0; f < clip->Frames(); ++f)
      peak = std::max(peak, std::abs(clip->samples[f * std::size_t(clip->channels)]));
    // One 8-bit step is 1/128, about 0.008, so that case needs the wider tolerance.
    EXPECT_NEAR(peak, 0.5f, c.bits == 8 ? 0.02f : 0.002f);
    if (c.channels == 2) {
      // Odd indexes are the right channel; 101 is frame 50, away from any edge effect of the rate
      // conversion at the clip's start.
      EXPECT_NEAR(clip->samples[101], -0.25f, 0.01f);
    }
  }
}

TEST(AudioClip, WavChunkLayouts) {
  const auto samples = std::vector<double>(100, 0.5);
  Chunk list{"LIST", {'I', 'N', 'F', 'O', 'x'}};  // odd size: a pad byte follows
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t frames;
  };
  auto streamed = wavtest::Wav(1, 22050, 16, samples);
  // Offset 40 is the data size in a plain header: 12 bytes of RIFF header, 24 of format chunk and
  // the 4-byte data id come before it.
  std::memset(streamed.data() + 40, 0xff, 4);  // data size left open by a streaming writer
  // Extends the 16-byte format body to 40 bytes. The 22 written first counts what follows it: 2
  // bytes of valid bits, 4 of channel mask and the 16-byte GUID.
  Chunk extensible = wavtest::Fmt(0xfffe, 1, 22050, 16);
  wavtest::Put16(extensible.body, 22);
  wavtest::Put16(extensible.body, 16);
  wavtest::Put32(extensible.body, 4);
  const std::uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
  extensible.body.insert(extensible.body.end(), pcmGuid, pcmGuid + 16);
  const Case cases[] = {
      {"chunks before and after", wavtest::Riff({list, wavtest::Fmt(1, 1, 22050, 16), wavtest::Data(samples, 16), list}), 100},
      {"open data size", streamed, 100},
      {"extensible format", wavtest::Riff({extensible, wavtest::Data(samples, 16)}), 100},
      {"no samples", wavtest::Wav(1, 22050, 16, {}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target rate equals the source rate, so frame counts can be compared exactly.
    auto loaded = DecodeAudioClip(c.bytes, "x.wav", 22050);
    ASSERT_TRUE(loaded) << loaded.error().message;
    auto clip = *loaded;
    EXPECT_EQ(clip->Frames(), c.frames);
    // The clip without samples must skip this check, since back() on an empty vector is undefined.
    if (c.frames) {
      EXPECT_NEAR(clip->samples.back(), 0.5f, 1e-4f);
    }
  }
}

TEST(AudioClip, UndecodableFilesAreErrorsNamingTheFile) {
  const auto samples = std::vector<double>(10, 0.0);
  auto riffNoWave = wavtest::Wav(1, 22050, 16, samples);
  // Bytes 8 to 11 hold the form type. The RIFF id before them stays, so the data is still taken
  // for RIFF and refused for its type.
  std::memcpy(riffNoWave.data() + 8, "AVI ", 4);
  // This format body has 4 bytes where plain PCM needs 16.
  auto truncatedFmt = wavtest::Riff({Chunk{"fmt ", {1, 0, 1, 0}}, wavtest::Data(samples, 16)});
  auto badAlign = wavtest::Riff({wavtest::Fmt(1, 2, 22050, 16), wavtest::Data(samples, 16)});
  // Byte 32 is the low byte of the block size, which for two 16-bit channels should be 4.
  badAlign[32] = 3;  // block size 3 for 16-bit stereo
  // The leading OggS signature sends these bytes to the Ogg branch, not to the answer for unknown
  // data.
  const std::vector<std::uint8_t> oggGarbage = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5,
                                                 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  // The last row has 600001 frames at 1000 Hz, which is 600.001 s and one frame past the limit.
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a WAV or Ogg"},
      {"RIFF but not WAVE", riffNoWave, "not WAVE"},
      {"no format chunk", wavtest::Riff({wavtest::Data(samples, 16)}), "no format chunk"},
      {"no data chunk", wavtest::Riff({wavtest::Fmt(1, 1, 22050, 16)}), "no data chunk"},
      {"format chunk cut short", truncatedFmt, "too short"},
      {"ADPCM", wavtest::Riff({wavtest::Fmt(2, 1, 22050, 4), wavtest::Data(samples, 8)}), "format 2"},
      {"12-bit", wavtest::Riff({wavtest::Fmt(1, 1, 22050, 12), wavtest::Data(samples, 16)}), "12 bits"},
      {"six channels", wavtest::Riff({wavtest::Fmt(1, 6, 22050, 16), wavtest::Data(samples, 16)}), "6 channels"},
      {"rate zero", wavtest::Wav(1, 0, 16, samples), "sample rate 0"},
      {"block size mismatch", badAlign, "block size"},
      {"Ogg garbage", oggGarbage, "Ogg Vorbis"},
      {"a frame over ten minutes", wavtest::Wav(1, 1000, 8, std::vector<double>(600001, 0.0)), "longer than 600 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bad = DecodeAudioClip(c.bytes, "sounds/bad.wav", 44100);
    ASSERT_FALSE(bad);
    const std::string& error = bad.error().message;
    EXPECT_NE(error.find("sounds/bad.wav"), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    // The headers alone already tell: a sound table refuses it without decoding.
    auto probed = ProbeAudioClip(c.bytes, "sounds/bad.wav");
    ASSERT_FALSE(probed);
    EXPECT_EQ(probed.error().message, error);
  }
  // Ten minutes are taken as they are, but not once converted to more samples than the cap.
  const auto tenMinutes = wavtest::Wav(2, 1000, 8, std::vector<double>(2 * 600000, 0.0));
  // 600000 stereo frames at 1000 Hz are exactly 600 s, so the limit itself is still accepted.
  EXPECT_TRUE(DecodeAudioClip(tenMinutes, "sounds/ten.wav", 1000));
  // At 96000 Hz the same clip would grow 96 times, to 57.6 million frames.
  auto upsampled = DecodeAudioClip(tenMinutes, "sounds/ten.wav", 96000);
  ASSERT_FALSE(upsampled);
  EXPECT_NE(upsampled.error().message.find("sounds/ten.wav: clip is too long at 96000 Hz"), std::string::npos)
      << upsampled.error().message;
}

// Scratch directory removed by the destructor, also when a failed ASSERT leaves the test early.
// The process id keeps test processes running side by side out of each other's files.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("sf_audio_test_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // anything reads them.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, so callers have to check the size.
std::vector<std::uint8_t> ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(AudioClip, LoadsFromFilesAndNamesMissingOnes) {
  TempDir dir;
  WriteFile(dir.path / "click.wav", wavtest::Wav(1, 22050, 16, wavtest::Sine(1000, 22050, 0.1)));
  auto loaded = LoadAudioClip((dir.path / "click.wav").string(), 22050);
  ASSERT_TRUE(loaded) << loaded.error().message;
  auto clip = *loaded;
  EXPECT_EQ(clip->name, "click");
  // 0.1 s at 22050 Hz is 2205 frames.
  EXPECT_EQ(clip->Frames(), 2205u);

  const std::string missing = (dir.path / "nothere.ogg").string();
  auto gone = LoadAudioClip(missing, 22050);
  ASSERT_FALSE(gone);
  EXPECT_NE(gone.error().message.find(missing), std::string::npos) << gone.error().message;
}

// The Ogg fixture is encoded at test time by oggenc (vorbis-tools, installed by scripts/setup).
TEST(AudioClip, DecodesOggVorbisAndRejectsDamagedOgg) {
  if (std::system("command -v oggenc >/dev/null 2>&1") != 0) GTEST_SKIP() << "oggenc is not installed";
  TempDir dir;
  std::vector<double> stereo;
  for (double s : wavtest::Sine(441, 44100, 1.0)) {
    stereo.push_back(s);
    // The right channel is the left one inverted, so a downmix would cancel to silence and fail
    // the crossing count.
    stereo.push_back(-s);
  }
  WriteFile(dir.path / "in.wav", wavtest::Wav(2, 44100, 16, stereo));
  const std::string cmd = "oggenc -Q -q 4 -o '" + (dir.path / "tone.ogg").string() + "' '" + (dir.path / "in.wav").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  auto loaded = LoadAudioClip((dir.path / "tone.ogg").string(), 22050);
  ASSERT_TRUE(loaded) << loaded.error().message;
  auto clip = *loaded;
  EXPECT_EQ(clip->name, "tone");
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_NEAR(clip->Length(), 1.0, 0.01);
  // 441 Hz crosses zero twice a cycle, which makes 882 in one second; halving the sample rate must
  // not change it.
  EXPECT_NEAR(ZeroCrossings(*clip, 0), 882, 10);
  EXPECT_NEAR(clip->samples[2 * 1000], -clip->samples[2 * 1000 + 1], 0.02f) << "channels kept apart";
  for (const char* file : {"tone.ogg", "in.wav"}) {
    auto probed = ProbeAudioClipFile((dir.path / file).string());
    EXPECT_TRUE(probed) << probed.error().message;
  }

  // Damage the stream headers: the identification and setup packets live in the first pages.
  auto bytes = ReadFile(dir.path / "tone.ogg");
  ASSERT_GT(bytes.size(), 200u);
  // Starting at 28 leaves the first page's header intact, so the data is still recognised as Ogg
  // and the failure comes from the Vorbis headers.
  for (std::size_t i = 28; i < 200; ++i) bytes[i] ^= 0x5a;
  auto damaged = DecodeAudioClip(bytes, "music/damaged.ogg", 22050);
  ASSERT_FALSE(damaged);
  const std::string& error = damaged.error().message;
  EXPECT_NE(error.find("music/damaged.ogg"), std::string::npos) << error;
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_FALSE(ProbeAudioClip(bytes, "music/damaged.ogg"));
}

}  // namespace
}  // namespace engine
