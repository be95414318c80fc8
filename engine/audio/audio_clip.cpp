/*
 * Turns WAV or Ogg Vorbis bytes into an AudioClip of float samples and converts it to the rate
 * asked for. Loading reads the file, picks a decoder by the first four bytes, lets it fill in
 * channels, rate and samples, and resamples if the rates differ. Probing takes the same path but
 * returns once the headers are accepted, so both apply the same header checks. A clip left half
 * filled by a failed decode is dropped, and the caller gets only the error.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/files.h"

#include <vorbis/vorbisfile.h>

#include "engine/base/portability.h"

namespace engine {
namespace {

// Built byte by byte, lowest first, so neither alignment nor the host's byte order matters. The
// caller must have checked that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

Error Fail(std::string_view file, std::string_view why, Errc code = Errc::Invalid) {
  return MakeError(code, std::string(file) + ": " + std::string(why));
}

std::string StemOf(std::string_view fileName) {
  return std::filesystem::path(std::string(fileName)).stem().string();
}

float Sample(const std::uint8_t* p, int bits, bool isFloat) {
  float v;
  if (isFloat) {
    v = port::BitCast<float>(U32(p));
    // std::clamp would let a NaN through, so it becomes silence here.
    if (!std::isfinite(v)) v = 0.0f;
  } else if (bits == 8) {
    // 8-bit WAV is unsigned with silence at 128: 0 gives -1, 192 gives 0.5.
    v = (float(p[0]) - 128.0f) / 128.0f;
  } else if (bits == 16) {
    v = float(std::int16_t(U16(p))) / 32768.0f;
  } else if (bits == 24) {
    // The three bytes go to the top of a 32-bit word and are shifted back down, which extends the
    // sign: ff ff ff becomes -1, not 16777215.
    v = float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24) >> 8) /
        8388608.0f;
  } else {
    v = float(double(std::int32_t(U32(p))) / 2147483648.0);
  }
  return std::clamp(v, -1.0f, 1.0f);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

// Walks the chunks up to the first data chunk, then checks the format before sizing anything. A
// file whose format chunk comes only after its data is refused, since the walk has stopped by
// then.
Result<void> DecodeWav(std::span<const std::uint8_t> in, std::string_view file, AudioClip& clip, bool headerOnly) {
  if (in.size() < 12 || std::memcmp(in.data() + 8, "WAVE", 4) != 0)
    return Fail(file, "RIFF file is not WAVE audio");
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  bool haveFmt = false;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t pos = 12;
  while (pos + 8 <= in.size()) {
    const std::uint8_t* chunk = in.data() + pos;
    const std::size_t size = U32(chunk + 4);
    const std::size_t avail = in.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return Fail(file, "WAV format chunk is too short");
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      // An extensible header keeps the real format code in the first two bytes of its subformat
      // field, 24 bytes into the chunk.
      if (format == kFormatExtensible && size >= 40 && avail >= 40) format = U16(chunk + 8 + 24);
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Streaming writers leave the size open; take what is there.
      data = in.subspan(pos + 8, std::min(size, avail));
      haveData = true;
      break;
    }
    // A chunk that claims more than is left ends the walk. Otherwise chunks are padded to even
    // length: a 5-byte chunk moves on by 8 + 5 + 1 = 14.
    if (size > avail) break;
    pos += 8 + size + (size & 1);
  }
  if (!haveFmt) return Fail(file, "WAV has no format chunk");
  if (!haveData) return Fail(file, "WAV has no data chunk");
  const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == kFormatFloat && bits == 32;
  if (!pcm && !flt)
    return Fail(file,
                "unsupported WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)");
  if (channels < 1 || channels > 2)
    return Fail(file, "WAV has " + std::to_string(channels) + " channels; only mono and stereo play");
  if (rate < 1000 || rate > 384000) return Fail(file, "WAV sample rate " + std::to_string(rate) + " is not usable");
  const std::size_t bytesPerSample = bits / 8;
  // Bits and channels are known to be non-zero here, so passing this check also keeps the division
  // by blockAlign below from dividing by zero.
  if (blockAlign != bytesPerSample * channels) return Fail(file, "WAV block size does not match its format");

  // Counts samples in whole frames only: 10 bytes of 16-bit stereo give 10 / 4 * 2 = 4 samples,
  // and the last 2 bytes are ignored.
  const std::size_t count = data.size() / blockAlign * channels;
  if (count / channels > std::size_t(kMaxClipSeconds) * rate || count > kMaxClipSamples)
    return Fail(file, "WAV clip is longer than " + std::to_string(kMaxClipSeconds) + " s");
  clip.channels = channels;
  clip.sampleRate = int(rate);
  if (headerOnly) return {};
  clip.samples.resize(count);
  const std::uint8_t* p = data.data();
  for (std::size_t i = 0; i < count; ++i, p += bytesPerSample) clip.samples[i] = Sample(p, bits, flt);
  return {};
}

// Reads Ogg pages from memory for libvorbisfile; no seeking, so a stream is read
// once from start to end whatever its pages claim.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

// Works like fread: returns how many whole items were copied, and 0 at the end of the data.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (m->bytes.size() - m->pos) / size);
  std::memcpy(out, m->bytes.data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

Result<void> DecodeOgg(std::span<const std::uint8_t> in, std::string_view file, AudioClip& clip, bool headerOnly) {
  MemoryStream stream{in};
  const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  // Headers only: ov_test reads the three header packets and decodes nothing.
  if ((headerOnly ? ov_test_callbacks(&stream, &vf, nullptr, 0, callbacks) : ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks)) != 0)
    return Fail(file, "damaged or unsupported Ogg Vorbis data");
  // Declared only after a successful open, so that each return below clears the decoder. It is
  // destroyed before vf and stream, which it still needs.
  struct Closer {
    OggVorbis_File* vf;
    ~Closer() { ov_clear(vf); }
  } closer{&vf};
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 384000)
    return Fail(file, "Ogg Vorbis stream has no usable audio");
  const long rate = info->rate;
  // Beyond stereo, keep the front pair.
  const int keep = std::min(info->channels, 2);
  clip.channels = keep;
  clip.sampleRate = int(rate);
  if (headerOnly) return {};
  // The tighter of the two caps wins. Stereo at 44100 Hz is held by time (26460000 frames, under
  // 33554432); at 96000 Hz 600 s would be 57600000 frames, so the sample cap applies.
  const std::size_t maxFrames = std::min<std::size_t>(kMaxClipSamples / std::size_t(keep),
                                                      std::size_t(kMaxClipSeconds) * std::size_t(rate));
  int holes = 0;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    // Returns frames, not samples; pcm then points at one array per channel, owned by the decoder.
    const long n = ov_read_float(&vf, &pcm, 4096, &link);
    if (n == 0) break;
    if (n == OV_HOLE) {
      // A gap in the data: play on, but not through a file of nothing but gaps.
      if (++holes > 64) return Fail(file, "damaged Ogg Vorbis data");
      continue;
    }
    if (n < 0) return Fail(file, "damaged Ogg Vorbis data");
    const vorbis_info* now = ov_info(&vf, link);
    // A chained stream that changes its format midway is not one clip.
    if (!now || now->rate != rate || std::min(now->channels, 2) != keep)
      return Fail(file, "Ogg Vorbis stream changes its sample rate or channels midway");
    if (clip.Frames() + std::size_t(n) > maxFrames)
      return Fail(file, "Ogg Vorbis clip is longer than " + std::to_string(kMaxClipSeconds) + " s");
    const std::size_t at = clip.samples.size();
    // Interleaves the channel arrays: in stereo, frame 3 of this block lands at at + 6 and at + 7.
    clip.samples.resize(at + std::size_t(n) * std::size_t(keep));
    for (long f = 0; f < n; ++f)
      for (int c = 0; c < keep; ++c)
        clip.samples[at + std::size_t(f) * std::size_t(keep) + std::size_t(c)] = std::clamp(
            std::isfinite(pcm[c][f]) ? pcm[c][f] : 0.0f, -1.0f, 1.0f);
  }
  return {};
}

Result<void> Decode(std::span<const std::uint8_t> bytes, std::string_view file, AudioClip& clip, bool headerOnly) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, file, clip, headerOnly);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, file, clip, headerOnly);
  return Fail(file, bytes.empty() ? "file is empty" : "not a WAV or Ogg Vorbis file");
}

// Keeps the reader's error code, so a caller can still tell a missing file from another failure.
Result<std::string> ReadClipFile(const std::string& path) {
  auto bytes = ReadRegularFile(path, kMaxClipFileSize);
  if (!bytes) return Fail(path, bytes.code() == Errc::NotFound ? "cannot be opened" : bytes.error().message, bytes.code());
  return bytes;
}

// A view, not a copy: the string must outlive the span.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Returns a plain copy when the rates already match or either one is not positive.
std::shared_ptr<const AudioClip> ResampleAudioClip(const AudioClip& clip, int sampleRate) {
  auto out = std::make_shared<AudioClip>();
  out->name = clip.name;
  out->channels = clip.channels;
  out->sampleRate = sampleRate;
  if (clip.sampleRate == sampleRate || clip.sampleRate <= 0 || sampleRate <= 0) {
    out->samples = clip.samples;
    if (clip.sampleRate <= 0) out->sampleRate = clip.sampleRate;
    return out;
  }
  const std::size_t ch = std::size_t(clip.channels);
  const std::size_t inFrames = clip.Frames();
  const double wanted = double(inFrames) * sampleRate / clip.sampleRate;
  // Compared as doubles before rounding, so a huge result is refused before anything is allocated.
  if (!(wanted * double(ch) <= double(kMaxClipSamples))) return nullptr;
  const std::size_t outFrames = std::size_t(std::llround(wanted));
  out->samples.resize(outFrames * ch);
  // Input frames per output frame. From 22050 to 44100 Hz this is 0.5, so output frame 3 sits at
  // 1.5, halfway between input frames 1 and 2.
  const double step = double(clip.sampleRate) / sampleRate;
  for (std::size_t f = 0; f < outFrames; ++f) {
    const double at = double(f) * step;
    // Output frames past the last input frame repeat it: 2 frames doubled to 4 put frame 3 at 1.5,
    // where i0 and i1 are both 1. An empty clip has no output frames, so inFrames - 1 never wraps.
    const std::size_t i0 = std::min(std::size_t(at), inFrames - 1);
    const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
    const float t = float(at - double(i0));
    for (std::size_t c = 0; c < ch; ++c) {
      const float a = clip.samples[i0 * ch + c], b = clip.samples[i1 * ch + c];
      out->samples[f * ch + c] = a + (b - a) * t;
    }
  }
  return out;
}

Result<std::shared_ptr<const AudioClip>> DecodeAudioClip(std::span<const std::uint8_t> bytes,
                                                         std::string_view fileName, int sampleRate) {
  AudioClip clip;
  clip.name = StemOf(fileName);
  if (auto decoded = Decode(bytes, fileName, clip, false); !decoded) return decoded.error();
  // A rate of 0 or less means keep the clip's own rate.
  if (clip.sampleRate == sampleRate || sampleRate <= 0)
    return std::shared_ptr<const AudioClip>(std::make_shared<AudioClip>(std::move(clip)));
  auto converted = ResampleAudioClip(clip, sampleRate);
  if (!converted) return Fail(fileName, "clip is too long at " + std::to_string(sampleRate) + " Hz", Errc::TooLarge);
  return converted;
}

// The length limit is checked here for WAV, whose data chunk gives the size, but not for Ogg
// Vorbis, where it shows only while decoding.
Result<void> ProbeAudioClip(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  AudioClip clip;
  return Decode(bytes, fileName, clip, true);
}

Result<void> ProbeAudioClipFile(const std::string& path) {
  auto bytes = ReadClipFile(path);
  if (!bytes) return bytes.error();
  return ProbeAudioClip(BytesOf(*bytes), path);
}

Result<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::string& path, int sampleRate) {
  auto bytes = ReadClipFile(path);
  if (!bytes) return bytes.error();
  return DecodeAudioClip(BytesOf(*bytes), path, sampleRate);
}

}  // namespace engine
