// sniperforge-pngcheck: sanity checks on a rendered screenshot, for smoke tests.
//
//   sniperforge-pngcheck FILE [--size WxH] [--not-blank] [--text-rect X,Y,W,H]...
//
// --not-blank   the image is not one flat colour (luma standard deviation >= 8)
// --text-rect   the rectangle (pixels, origin top-left) looks like it holds text:
//               at least --min-text (default 0.06) of its pixels differ sharply
//               in brightness from a neighbour
// Prints what it measured; exits 0 when every check passes, 1 otherwise.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <stb_image.h>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  float Luma(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
  }
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

bool ParseRect(const std::string& s, Rect& r) {
  return std::sscanf(s.c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) == 4 && r.w > 0 && r.h > 0;
}

double LumaDeviation(const Image& img) {
  double sum = 0, sum2 = 0;
  const double n = static_cast<double>(img.width) * img.height;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const double l = img.Luma(x, y);
      sum += l;
      sum2 += l * l;
    }
  }
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

// Share of pixels in the rectangle on a sharp light/dark edge. Glyph strokes are
// thin, so text is dense in such edges; flat bright surfaces have none.
double TextFraction(const Image& img, const Rect& r) {
  long hits = 0, total = 0;
  for (int y = std::max(0, r.y); y < std::min(img.height - 1, r.y + r.h); ++y) {
    for (int x = std::max(0, r.x); x < std::min(img.width - 1, r.x + r.w); ++x) {
      const float l = img.Luma(x, y);
      if (std::fabs(l - img.Luma(x + 1, y)) > 60 || std::fabs(l - img.Luma(x, y + 1)) > 60) ++hits;
      ++total;
    }
  }
  return total ? static_cast<double>(hits) / static_cast<double>(total) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks a rendered screenshot: size, not blank, text present in rectangles."};
  std::string path, size;
  bool not_blank = false;
  std::vector<std::string> text_rects;
  double min_text = 0.06;
  app.add_option("file", path, "PNG to check")->required();
  app.add_option("--size", size, "expected WxH");
  app.add_flag("--not-blank", not_blank, "fail on a flat image");
  app.add_option("--text-rect", text_rects, "X,Y,W,H that must hold text (origin top-left)");
  app.add_option("--min-text", min_text, "share of text pixels a text rectangle needs");
  CLI11_PARSE(app, argc, argv);

  Image img;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3);
  if (!data) {
    std::fprintf(stderr, "pngcheck: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
    return 1;
  }
  img.rgb.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 3);
  stbi_image_free(data);

  bool ok = true;
  std::printf("pngcheck: %s is %dx%d\n", path.c_str(), img.width, img.height);
  if (!size.empty()) {
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2) {
      std::fprintf(stderr, "pngcheck: bad --size %s\n", size.c_str());
      return 1;
    }
    if (w != img.width || h != img.height) {
      std::printf("pngcheck: FAIL size, expected %dx%d\n", w, h);
      ok = false;
    }
  }
  if (not_blank) {
    const double dev = LumaDeviation(img);
    std::printf("pngcheck: luma deviation %.1f\n", dev);
    if (dev < 8) {
      std::printf("pngcheck: FAIL blank image\n");
      ok = false;
    }
  }
  for (const auto& s : text_rects) {
    Rect r;
    if (!ParseRect(s, r)) {
      std::fprintf(stderr, "pngcheck: bad --text-rect %s\n", s.c_str());
      return 1;
    }
    const double f = TextFraction(img, r);
    std::printf("pngcheck: text pixels in %s: %.3f\n", s.c_str(), f);
    if (f < min_text) {
      std::printf("pngcheck: FAIL no text in %s\n", s.c_str());
      ok = false;
    }
  }
  std::printf("pngcheck: %s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
