/*
 * Gathers UI geometry into one vertex array plus a list of commands, each covering a contiguous
 * run of it. Quads become two triangles and join raw triangles in AddTriangles, which picks the
 * command, appends and raises its count.
 */
#include "engine/render/ui_draw_list.h"

namespace engine::render {

UiDrawCommand& UiDrawList::CommandFor(TextureId texture, const std::optional<UiRect>& clip) {
  // Only the last command is compared, which keeps paint order: textures 2, 3, 2 give three
  // commands.
  if (commands_.empty() || commands_.back().texture != texture || commands_.back().clip != clip) {
    commands_.push_back({texture, clip, static_cast<std::uint32_t>(vertices_.size()), 0});
  }
  return commands_.back();
}

void UiDrawList::AddQuad(const UiRect& r, const glm::vec4& color, TextureId texture, const std::optional<UiRect>& clip,
                         glm::vec2 uv0, glm::vec2 uv1) {
  // uv0 belongs to the top-left corner, uv1 to the bottom-right.
  const float l = r.x, b = r.y, rt = r.x + r.width, t = r.y + r.height;
  const UiVertex tl{{l, t}, uv0, color}, tr{{rt, t}, {uv1.x, uv0.y}, color};
  const UiVertex br{{rt, b}, uv1, color}, bl{{l, b}, {uv0.x, uv1.y}, color};
  const UiVertex quad[6] = {tl, tr, br, br, bl, tl};
  AddTriangles(quad, texture, clip);
}

void UiDrawList::AddTriangles(std::span<const UiVertex> vertices, TextureId texture, const std::optional<UiRect>& clip) {
  if (vertices.empty()) return;
  // Must come before the insert: a new command takes its firstVertex from the current array size.
  UiDrawCommand& cmd = CommandFor(texture, clip);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  cmd.vertexCount += static_cast<std::uint32_t>(vertices.size());
}

void UiDrawList::Clear() {
  vertices_.clear();
  commands_.clear();
}

}  // namespace engine::render
