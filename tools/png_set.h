#pragma once
// One set of pictures painted by an art tool, kept as committed PNG files.
//
//   TOOL DIR            writes DIR/NAME.png for every picture of the set
//   TOOL --check DIR    exit 1, naming the file, when a file is missing or its pixels
//                       differ from what the tool paints now (by more than 2 per
//                       channel: another compiler may round a texel differently)
#include <string>
#include <vector>

#include "engine/scene_render/rgba_image.h"

namespace tools {

struct NamedImage {
  std::string name;
  engine::render::RgbaImage image;
};

// A small text file that goes with the set (written and checked byte for byte).
struct NamedText {
  std::string file;
  std::string text;
};

// The whole command line of an art tool; returns its exit code.
int PngSetMain(int argc, char** argv, const std::vector<NamedImage>& set, const std::vector<NamedText>& texts = {});

}  // namespace tools
