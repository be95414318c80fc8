/*
 * Writes a tool's pictures and texts into a folder, or compares them with the files already there.
 * PngSetMain picks the mode from the arguments, then goes through the pictures and after them the
 * texts. A bad file is reported and counted but does not stop the run, so one run names all of
 * them. The exit code is 0 when nothing was bad, 1 when something was and 2 for wrong usage.
 */
#include "tools/png_set.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>

#include <stb_image.h>
#include <stb_image_write.h>

namespace tools {
namespace {

constexpr int kTolerance = 2;

// The stride is width * 4 because the rows of RGBA bytes follow each other without padding.
bool Write(const std::string& path, const engine::render::RgbaImage& img) {
  stbi_write_png_compression_level = 9;
  return stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4) != 0;
}

// "" when the file holds the picture, else what differs.
std::string Compare(const std::string& path, const engine::render::RgbaImage& img) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb expand the file to RGBA whatever it stores, so its bytes line
  // up with img.pixels.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return "cannot be read";
  std::string why;
  if (w != img.width || h != img.height) {
    why = "is " + std::to_string(w) + " x " + std::to_string(h) + ", the tool paints " + std::to_string(img.width) +
          " x " + std::to_string(img.height);
  } else {
    // Runs over bytes, not texels, and only once the sizes agree; otherwise the same index would
    // mean different places in the two pictures.
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
      if (std::abs(int{data[i]} - int{img.pixels[i]}) > kTolerance) {
        // Four bytes make a texel: at width 160, byte 1286 is texel 321, reported as (1, 2).
        const std::size_t texel = i / 4;
        why = "differs at texel (" + std::to_string(texel % static_cast<std::size_t>(w)) + ", " +
              std::to_string(texel / static_cast<std::size_t>(w)) + ")";
        break;
      }
    }
  }
  stbi_image_free(data);
  return why;
}

}  // namespace

int PngSetMain(int argc, char** argv, const std::vector<NamedImage>& set, const std::vector<NamedText>& texts) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (!(argc == 2 || check)) {
    std::cerr << "usage: " << argv[0] << " DIR | --check DIR\n";
    return 2;
  }
  const std::string dir = argv[argc - 1];
  int bad = 0;
  if (!check) std::filesystem::create_directories(dir);
  for (const NamedImage& n : set) {
    const std::string path = dir + "/" + n.name + ".png";
    if (check) {
      if (const std::string why = Compare(path, n.image); !why.empty()) {
        std::cerr << path << " " << why << ": run " << argv[0] << " " << dir << "\n";
        ++bad;
      }
    } else if (!Write(path, n.image)) {
      std::cerr << path << ": cannot write\n";
      ++bad;
    }
  }
  for (const NamedText& t : texts) {
    const std::string path = dir + "/" + t.file;
    if (check) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      // A file that cannot be opened leaves the stream failed, so it counts as out of date even
      // when the expected text is empty.
      if (!in || ss.str() != t.text) {
        std::cerr << path << " is out of date: run " << argv[0] << " " << dir << "\n";
        ++bad;
      }
    } else {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << t.text;
      if (!out) {
        std::cerr << path << ": cannot write\n";
        ++bad;
      }
    }
  }
  return bad ? 1 : 0;
}

}  // namespace tools
