// libFuzzer target: the sound clip decoders on WAV-like input.
#include "tests/fuzz/audio_clip_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::DecodeClip(data, size, "fuzz.wav");
}
