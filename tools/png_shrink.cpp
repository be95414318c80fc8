// sniperforge-pngshrink: makes a screenshot small enough to keep in the repository.
//   sniperforge-pngshrink IN.png OUT.png [--colors N]
// The picture is reduced to a palette of N colours (median cut, default 96) and
// written as an 8-bit indexed PNG: a third to a fifth of a true-colour file. Exit 0
// on success, 2 on a bad file or bad usage.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

// Defined in the stb library beside the writers, declared only in its implementation part.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace {

// Must stay three bytes without padding: main copies stb's packed RGB pixels straight over an
// array of these.
struct Rgb {
  uint8_t c[3];
};

struct Box {
  std::vector<Rgb> px;
  // Returns the channel with the largest max - min and puts that difference in span. On a tie the
  // lower channel wins. Without pixels span stays -1, which MedianCut never splits.
  int Widest(int& span) const {
    int best = 0;
    span = -1;
    for (int k = 0; k < 3; ++k) {
      int lo = 255, hi = 0;
      for (const Rgb& p : px) {
        lo = std::min<int>(lo, p.c[k]);
        hi = std::max<int>(hi, p.c[k]);
      }
      if (hi - lo > span) {
        span = hi - lo;
        best = k;
      }
    }
    return best;
  }
  // The division drops the fraction: 10 and 13 average to 11. An empty box gives black instead of
  // dividing by zero.
  Rgb Mean() const {
    uint64_t s[3] = {0, 0, 0};
    for (const Rgb& p : px)
      for (int k = 0; k < 3; ++k) s[k] += p.c[k];
    Rgb m{};
    for (int k = 0; k < 3; ++k) m.c[k] = static_cast<uint8_t>(px.empty() ? 0 : s[k] / px.size());
    return m;
  }
};

// Starts with all pixels in one box and keeps halving one box until there are enough, then
// averages each into a palette entry. The palette can come out shorter than colours, so callers go
// by its size.
std::vector<Rgb> MedianCut(const std::vector<Rgb>& pixels, int colours) {
  std::vector<Box> boxes(1);
  boxes[0].px = pixels;
  while (static_cast<int>(boxes.size()) < colours) {
    // Split the box with the widest spread weighted by its population.
    int pick = -1, axis = 0;
    double score = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      int span = 0;
      const int a = boxes[i].Widest(span);
      // The square root keeps large flat areas from taking all the splits: a span of 40 over 100
      // pixels scores 400 and beats a span of 100 over 9 pixels, which scores 300.
      const double s = static_cast<double>(span) * std::sqrt(static_cast<double>(boxes[i].px.size()));
      if (boxes[i].px.size() > 1 && span > 0 && s > score) {
        score = s;
        pick = static_cast<int>(i);
        axis = a;
      }
    }
    // Every box is down to a single pixel or a single colour, so another split would gain nothing.
    if (pick < 0) break;
    std::vector<Rgb>& v = boxes[pick].px;
    const size_t mid = v.size() / 2;
    // Only the middle position needs to be right, so a full sort is avoided. Five pixels split
    // into 2 and 3; a box picked here has at least two, so neither half is empty.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end(),
                     [axis](const Rgb& a, const Rgb& b) { return a.c[axis] < b.c[axis]; });
    Box other;
    other.px.assign(v.begin() + static_cast<long>(mid), v.end());
    v.resize(mid);
    // This may move the boxes in memory, so v must not be used after it.
    boxes.push_back(std::move(other));
  }
  std::vector<Rgb> palette;
  for (const Box& b : boxes) palette.push_back(b.Mean());
  return palette;
}

// Table-driven CRC-32, with the table built on the first call. It returns the running value
// without the final inversion, which Chunk applies.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xffffffffu) {
  static std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return crc;
}

// PNG stores numbers with the high byte first: 300 becomes 00 00 01 2C.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the body alone, while the checksum covers the four type letters and the body,
// hence the joined copy.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  Put32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Put32(out, Crc(typed.data(), typed.size()) ^ 0xffffffffu);
}

}  // namespace

int main(int argc, char** argv) {
  std::string in, out;
  int colours = 96;
  CLI::App cli{"Reduce a PNG to an indexed palette"};
  cli.add_option("in", in)->required();
  cli.add_option("out", out)->required();
  // The upper limit is 256 because each pixel is stored as a one-byte palette index.
  cli.add_option("--colors", colours, "palette size")->check(CLI::Range(2, 256));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  int w = 0, h = 0, n = 0;
  // Three channels are forced, so any transparency in the input is dropped.
  unsigned char* data = stbi_load(in.c_str(), &w, &h, &n, 3);
  if (!data) {
    std::fprintf(stderr, "pngshrink: cannot read %s: %s\n", in.c_str(), stbi_failure_reason());
    return 2;
  }
  std::vector<Rgb> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::memcpy(pixels.data(), data, pixels.size() * 3);
  stbi_image_free(data);
  const std::vector<Rgb> palette = MedianCut(pixels, colours);

  // Nearest palette entry, cached on 5 bits a channel.
  std::vector<int> cache(32 * 32 * 32, -1);
  std::vector<uint8_t> raw;
  raw.reserve(pixels.size() + static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    // Each PNG row starts with a filter byte, so raw holds h bytes more than there are pixels.
    raw.push_back(0);  // filter: none
    for (int x = 0; x < w; ++x) {
      const Rgb& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      // Keeps the top five bits of each channel: (200, 100, 50) gives 25, 12, 6 and key 25990. The
      // first pixel with a key decides the entry for all later ones that share it, which saves
      // most palette searches at the price of a slightly less exact match.
      const int key = (p.c[0] >> 3) << 10 | (p.c[1] >> 3) << 5 | (p.c[2] >> 3);
      if (cache[static_cast<size_t>(key)] < 0) {
        int best = 0;
        long bestD = 1L << 40;
        for (size_t i = 0; i < palette.size(); ++i) {
          long d = 0;
          for (int k = 0; k < 3; ++k) {
            const long e = static_cast<long>(p.c[k]) - palette[i].c[k];
            d += e * e;
          }
          // On equal distance the earlier entry stays, so a duplicate colour later in the palette
          // is not used.
          if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
          }
        }
        cache[static_cast<size_t>(key)] = best;
      }
      raw.push_back(static_cast<uint8_t>(cache[static_cast<size_t>(key)]));
    }
  }
  int zlen = 0;
  // The result is a zlib stream, the form IDAT requires, in a buffer that must be freed here.
  unsigned char* z = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &zlen, 9);
  if (!z) {
    std::fprintf(stderr, "pngshrink: compression failed\n");
    return 2;
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(w));
  Put32(ihdr, static_cast<uint32_t>(h));
  // Bit depth 8, colour type 3 (palette), then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  std::vector<uint8_t> plte;
  // Entries go out in palette order because the indices in raw refer to their position; PLTE must
  // also come before IDAT.
  for (const Rgb& c : palette) plte.insert(plte.end(), c.c, c.c + 3);
  Chunk(png, "PLTE", plte);
  Chunk(png, "IDAT", std::vector<uint8_t>(z, z + zlen));
  std::free(z);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(out.c_str(), "wb");
  // Closing is checked too, since buffered bytes may fail to reach the disk only then.
  if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "pngshrink: cannot write %s\n", out.c_str());
    return 2;
  }
  return 0;
}
