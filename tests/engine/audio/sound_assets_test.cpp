// The packaged sound clips (written by sniperforge-sfx) are in the house format, play,
// and are voiced for a phone speaker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "tools/sound_measure.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(SoundAssets, EveryClipIs16BitMono22050AndAudible) {
  const fs::path dir = fs::path(SF_SOURCE_DIR) / "assets/resources/sounds";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::uintmax_t total = 0;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const bool ogg = entry.path().extension() == ".ogg";
    if (entry.path().extension() != ".wav" && !ogg) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    total += entry.file_size();
    const std::vector<std::uint8_t> bytes = Bytes(entry.path());
    if (ogg) {
      auto loaded = DecodeAudioClip(bytes, entry.path().string(), 22050);
      ASSERT_TRUE(loaded) << loaded.error().message;
      auto clip = *loaded;
      EXPECT_EQ(clip->channels, 1);
      EXPECT_GT(clip->Length(), 0.05);
      continue;
    }
    ASSERT_GE(bytes.size(), 44u);
    // Read the header by hand rather than trusting the decoder under test.
    auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "fmt ", 4), 0);
    EXPECT_EQ(u16(20), 1) << "PCM";
    EXPECT_EQ(u16(22), 1) << "mono";
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16) << "bits";
    EXPECT_EQ(u32(40), bytes.size() - 44) << "data size";

    auto loaded = DecodeAudioClip(bytes, entry.path().string(), 22050);
    ASSERT_TRUE(loaded) << loaded.error().message;
    auto clip = *loaded;
    EXPECT_EQ(clip->Frames(), (bytes.size() - 44) / 2);
    double peak = 0, sum = 0;
    for (float s : clip->samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, double(std::abs(s)));
      sum += double(s) * s;
    }
    const double rms = std::sqrt(sum / double(clip->samples.size()));
    EXPECT_GT(peak, 0.3);
    EXPECT_LT(peak, 0.99) << "headroom against clipping";
    EXPECT_GT(20 * std::log10(rms), -35.0) << "audible";
  }
  EXPECT_GE(files, 15);
  EXPECT_LT(total, 2u * 1024 * 1024) << "the clips ship with the game: keep them small";
}

// What a phone speaker makes of each clip. The low end (below 300 Hz) barely plays
// there, so the character must lie in 300 Hz - 5 kHz; the big sounds keep some low
// end as body; the loops are long enough not to be heard repeating and join without
// a click or a jump in level; one-shots fade out rather than stop.
TEST(SoundAssets, ClipsCarryOnAPhoneSpeakerLoopLongAndEndFaded) {
  struct Case {
    const char* name;
    bool loop;
    bool body;  // needs a low end
  };
  const Case cases[] = {
      {"BACKGROUNDUI", true, true}, {"BACKGROUNDROAD", true, true}, {"SHOOT", false, true},
      {"MANDEAD", false, true},     {"HEARTBEAT", false, true},     {"BUTTON", false, false},
      {"ENDWIN", false, false},     {"ENDLOSE", false, false},      {"CASH", false, false},
      {"STARTAIM", false, false},   {"MANSCREEN", false, false},    {"WEMENSCREEN", false, false},
      {"WALK", false, false},       {"TRASH", false, false},        {"MERGE", false, false},
      {"NEWGUN", false, false},     {"OFFLINECASH", false, false},  {"ERROR", false, false},
      {"BUYGUN", false, false},
  };
  const fs::path dir = fs::path(SF_SOURCE_DIR) / "assets/resources/sounds";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path path = dir / (std::string(c.name) + ".ogg");
    if (!fs::exists(path)) path = dir / (std::string(c.name) + ".wav");
    auto loaded = LoadAudioClip(path.string(), 22050);
    ASSERT_TRUE(loaded) << loaded.error().message;
    auto clip = *loaded;
    const sfx::Bands bands = sfx::BandEnergy(clip->samples, 22050);
    EXPECT_GE(bands.mid, 0.6) << "below 300 Hz " << bands.low << ", above 5 kHz " << bands.high;
    if (c.body) {
      EXPECT_GE(bands.low, 0.03) << "no body left";
    }
    if (c.loop) {
      EXPECT_GE(clip->Length(), 20.0);
      EXPECT_LE(sfx::SeamRatio(clip->samples), 1.5) << "a click where the loop joins";
      EXPECT_LE(sfx::SeamLevelJumpDb(clip->samples, 22050), 4.0) << "the level jumps where the loop joins";
    } else {
      EXPECT_LE(sfx::TailDb(clip->samples, 22050), -45.0) << "cut off, not faded";
    }
  }
}

}  // namespace
}  // namespace engine
