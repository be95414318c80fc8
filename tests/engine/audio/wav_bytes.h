/*
 * Turns lists of samples into complete RIFF/WAVE byte vectors held in memory. Fmt and Data each
 * build one chunk, writing numbers low byte first, and Riff joins chunks in the order given,
 * adding headers, padding and the total size. Wav is the short path for integer PCM; a test that
 * wants other chunks, float samples or another order passes its own list to Riff.
 */
#pragma once
// Builds WAV files byte by byte, independent of the engine's decoder.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wavtest {

struct Chunk {
  std::string id;
  std::vector<std::uint8_t> body;
};

inline void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
inline void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xffff);
  Put16(v, x >> 16);
}

inline std::vector<std::uint8_t> Riff(const std::vector<Chunk>& chunks) {
  std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Chunk& c : chunks) {
    out.insert(out.end(), c.id.begin(), c.id.end());
    Put32(out, std::uint32_t(c.body.size()));
    out.insert(out.end(), c.body.begin(), c.body.end());
    // Chunks start on even offsets. The pad byte is not counted in the size written above, so a
    // 3-byte body takes 8 + 3 + 1 = 12 bytes.
    if (c.body.size() & 1) out.push_back(0);
  }
  // Known only once all chunks are in; it leaves out the first 8 bytes, the "RIFF" tag and this
  // field.
  const auto riffSize = std::uint32_t(out.size() - 8);
  std::memcpy(out.data() + 4, &riffSize, 4);  // little-endian host
  return out;
}

inline Chunk Fmt(int format, int channels, int rate, int bits) {
  Chunk c{"fmt ", {}};
  Put16(c.body, std::uint32_t(format));
  Put16(c.body, std::uint32_t(channels));
  Put32(c.body, std::uint32_t(rate));
  // Bytes per second, then bytes per frame: 44100 Hz, 2 channels, 16 bits give 176400 and 4.
  Put32(c.body, std::uint32_t(rate * channels * bits / 8));
  Put16(c.body, std::uint32_t(channels * bits / 8));
  Put16(c.body, std::uint32_t(bits));
  return c;
}

// Interleaved samples in -1..1, encoded as PCM of `bits` (8, 16, 24, 32) or float (bits 32, isFloat).
inline Chunk Data(const std::vector<double>& samples, int bits, bool isFloat = false) {
  Chunk c{"data", {}};
  for (double s : samples) {
    if (isFloat) {
      float f = float(s);
      std::uint32_t u;
      std::memcpy(&u, &f, 4);
      Put32(c.body, u);
    } else if (bits == 8) {
      // 8-bit PCM is unsigned around 128: -1 gives 0, 0 gives 128, and 1 would give 256, so it is
      // capped at 255.
      c.body.push_back(std::uint8_t(std::lround(std::fmin(s * 128.0 + 128.0, 255.0))));
    } else {
      const double scale = std::ldexp(1.0, bits - 1);
      // The positive end is one step short: at 16 bits, -1 gives -32768 and 1 is capped at 32767.
      const auto v = std::int64_t(std::llround(std::fmin(s * scale, scale - 1)));
      for (int b = 0; b < bits; b += 8) c.body.push_back(std::uint8_t(std::uint64_t(v) >> b));
    }
  }
  return c;
}

inline std::vector<std::uint8_t> Wav(int channels, int rate, int bits, const std::vector<double>& samples) {
  return Riff({Fmt(1, channels, rate, bits), Data(samples, bits)});
}

inline std::vector<double> Sine(double hz, int rate, double seconds, double amplitude = 0.5) {
  std::vector<double> s(std::size_t(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2 * M_PI * hz * double(i) / rate);
  return s;
}

}  // namespace wavtest
