#pragma once
// BuildCanvasDrawList: everything the canvases show, as plain triangles in screen
// pixels (origin bottom-left), for the renderer to draw after the 3D pass.
//
// Promises:
// - Commands come back to front: canvas by canvas in draw order (canvas.h),
//   inside a canvas in hierarchy order (parents before children, earlier
//   siblings first). Each command is a run of whole quads, six vertices each
//   (top-left, top-right, bottom-right, bottom-right, bottom-left, top-left, as
//   the text layout makes them); consecutive quads with the same texture, clip
//   and canvas share one command.
// - Textures: Plain (a white texel times the vertex colour), Sprite (by name;
//   UVs from the SpriteRegistry, v = 0 at the image's top), Font (the atlas of
//   UiFont()).
// - Vertex colours already include the graphic's colour, its Selectable tint and
//   the CanvasGroup alpha. Fully transparent graphics are left out.
// - clip, when set, is the scissor rectangle in pixels from the RectMasks above.
// - Camera and world canvases are projected through their camera, so their
//   quads are in screen pixels too (drawn over the 3D image, without depth).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

enum class UiTexture : uint8_t { Plain, Sprite, Font };

struct UiDrawCommand {
  UiTexture texture = UiTexture::Plain;
  std::string sprite;  // Sprite only
  std::optional<Rect> clip;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  int canvas = 0;  // index into CanvasDrawList::canvases
};

struct UiCanvasInfo {
  const Canvas* canvas = nullptr;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
};

struct CanvasDrawList {
  std::vector<UIVertex> vertices;
  std::vector<UiDrawCommand> commands;
  std::vector<UiCanvasInfo> canvases;
  void Clear() {
    vertices.clear();
    commands.clear();
    canvases.clear();
  }
};

CanvasDrawList BuildCanvasDrawList(World& world);
// Reuses `out`'s storage.
void BuildCanvasDrawList(World& world, CanvasDrawList& out);

}  // namespace engine::ui
