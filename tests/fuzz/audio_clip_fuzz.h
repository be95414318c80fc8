// The body both sound-clip fuzz targets share: the decoder tells formats apart by their
// content, so the targets differ only in the name the clip is given (and so their corpora).
// A clip it gives is bounded and plays; a refusal names the clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace fuzz {

inline void CheckClip(const engine::AudioClip& c) {
  if (c.channels < 1 || c.channels > 2 || c.sampleRate <= 0) std::abort();
  if (c.samples.size() > engine::kMaxClipSamples || c.samples.size() % std::size_t(c.channels) != 0) std::abort();
  for (float s : c.samples)
    if (!(s >= -1.0f && s <= 1.0f)) std::abort();
}

inline int DecodeClip(const std::uint8_t* data, std::size_t size, const std::string& name) {
  std::span<const std::uint8_t> bytes(data, size);
  // As decoded, and converted to the mixer's rate.
  for (int rate : {0, 48000}) {
    auto clip = engine::DecodeAudioClip(bytes, name, rate);
    if (clip) {
      CheckClip(**clip);
    } else if (clip.error().message.rfind(name + ": ", 0) != 0) {
      std::abort();
    }
  }
  return 0;
}

}  // namespace fuzz
