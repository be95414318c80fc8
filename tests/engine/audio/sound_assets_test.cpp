// The packaged sound clips (written by sniperforge-sfx) are in the house format and play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks the shipped files themselves, first their raw header and then the decoded sound, so a
// clip in another format or nearly silent fails under its own file name.
TEST(SoundAssets, EveryClipIs16BitMono22050AndAudible) {
  const fs::path dir = fs::path(SF_SOURCE_DIR) / "assets/resources/sounds";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::uintmax_t total = 0;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    total += entry.file_size();
    std::ifstream f(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The fixed offsets below need at least the 44 bytes of a plain header.
    ASSERT_GE(bytes.size(), 44u);
    // Read the header by hand rather than trusting the decoder under test.
    auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "fmt ", 4), 0);
    EXPECT_EQ(u16(20), 1) << "PCM";
    EXPECT_EQ(u16(22), 1) << "mono";
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16) << "bits";
    // The samples must fill the rest of the file, which rules out extra chunks behind them and
    // makes the frame count below exact, at 2 bytes a frame.
    EXPECT_EQ(u32(40), bytes.size() - 44) << "data size";

    std::string error;
    auto clip = DecodeAudioClip(bytes, entry.path().string(), 22050, &error);
    ASSERT_TRUE(clip) << error;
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
    // -35 dB relative to full scale is an RMS of about 0.018.
    EXPECT_GT(20 * std::log10(rms), -35.0) << "audible";
  }
  // Without a minimum count, an empty directory would pass, as the loop would check nothing.
  EXPECT_GE(files, 15);
  EXPECT_LT(total, 2u * 1024 * 1024) << "the clips ship with the game: keep them small";
}

}  // namespace
}  // namespace engine
