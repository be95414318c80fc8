// UiDrawList: the UI pass as batched triangles in screen pixels.
//
// Promises: six vertices per quad (the text layout's own vertex type, so a text
// mesh goes in without conversion); consecutive additions with the same
// texture and clip rectangle merge into one command, and each command is one
// draw call. Textures keep their top row first, so v = 0 is an image's top
// edge, as in the font atlas. No GL here: the UI toolkit can build lists headless.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/text/text_layout.h"

namespace engine::render {

using TextureId = std::uint32_t;
inline constexpr TextureId kWhiteTexture = 0;  // always present: plain colour
inline constexpr TextureId kFontTexture = 1;   // the atlas of the font given to Renderer::SetFont

using UiVertex = text::TextVertex;

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner, pixels
  bool operator==(const UiRect&) const = default;
};

struct UiDrawCommand {
  TextureId texture = kWhiteTexture;
  std::optional<UiRect> clip;  // scissor rectangle; none draws everywhere
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

class UiDrawList {
 public:
  void AddQuad(const UiRect& rect, const glm::vec4& color, TextureId texture = kWhiteTexture,
               const std::optional<UiRect>& clip = std::nullopt, glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1});
  // `vertices` must hold whole triangles.
  void AddTriangles(std::span<const UiVertex> vertices, TextureId texture, const std::optional<UiRect>& clip = std::nullopt);
  void AddText(const text::TextMesh& mesh, const std::optional<UiRect>& clip = std::nullopt) {
    AddTriangles(mesh.vertices, kFontTexture, clip);
  }
  void Clear();
  bool Empty() const { return vertices_.empty(); }

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }

 private:
  UiDrawCommand& CommandFor(TextureId texture, const std::optional<UiRect>& clip);

  std::vector<UiVertex> vertices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine::render
