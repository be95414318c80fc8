// libFuzzer target: the sound clip decoders on Ogg Vorbis input (the decoder tells
// formats apart by their content). A clip it gives is bounded and plays.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace {
void Check(const engine::AudioClip& c) {
  if (c.channels < 1 || c.channels > 2 || c.sampleRate <= 0) std::abort();
  if (c.samples.size() > engine::kMaxClipSamples || c.samples.size() % std::size_t(c.channels) != 0) std::abort();
  for (float s : c.samples)
    if (!(s >= -1.0f && s <= 1.0f)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  // As decoded, and converted to the mixer's rate.
  for (int rate : {0, 48000}) {
    auto clip = engine::DecodeAudioClip(bytes, "fuzz.ogg", rate, &error);
    if (clip) {
      Check(*clip);
    } else if (error.rfind("fuzz.ogg: ", 0) != 0) {
      std::abort();
    }
  }
  return 0;
}
