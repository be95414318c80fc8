#pragma once
// Audio clips: decoded sound held in memory as float samples at the mixer's rate.
//
// - Decodes RIFF WAV (PCM 8/16/24/32-bit, 32-bit float; mono or stereo) and Ogg Vorbis,
//   told apart by their content, whatever the file is called.
// - Any source rate is converted to the rate asked for, so the mixer never resamples.
// - Ogg Vorbis goes through the reference decoder (libvorbisfile). No clip is longer
//   than kMaxClipSeconds or holds more than kMaxClipSamples samples, decoded or
//   converted; longer ones are errors.
// - A file that cannot be read or decoded gives no clip and an error text that names
//   the file; nothing is logged here (the caller knows what the sound was for).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {

// Caps on what one clip may cost, decoded or converted: the game's longest sound is
// a few seconds of music loop, and a small crafted file must not claim gigabytes.
inline constexpr int kMaxClipSeconds = 600;
inline constexpr std::size_t kMaxClipSamples = std::size_t(1) << 26;
inline constexpr std::size_t kMaxClipFileSize = std::size_t(64) << 20;

struct AudioClip {
  std::string name;            // file name without folder and extension
  int sampleRate = 0;          // frames per second
  int channels = 1;            // 1 or 2
  std::vector<float> samples;  // interleaved, -1..1

  std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
  double Length() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// `fileName` names the clip and the errors. `sampleRate` is the rate to convert to.
// The error's message starts with the file's name.
Result<std::shared_ptr<const AudioClip>> DecodeAudioClip(std::span<const std::uint8_t> bytes,
                                                         std::string_view fileName, int sampleRate);
Result<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::string& path, int sampleRate);

// Whether the bytes are a clip DecodeAudioClip takes, from the headers alone
// (WAV chunks, Ogg Vorbis header packets): nothing is decoded. Damage past the
// headers shows only when decoding.
Result<void> ProbeAudioClip(std::span<const std::uint8_t> bytes, std::string_view fileName);
Result<void> ProbeAudioClipFile(const std::string& path);

// The same sound at another rate (linear interpolation); nullptr when the result
// would exceed kMaxClipSamples.
std::shared_ptr<const AudioClip> ResampleAudioClip(const AudioClip& clip, int sampleRate);

}  // namespace engine
