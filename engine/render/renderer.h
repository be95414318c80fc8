// Renderer: draws a RenderFrame into the window.
//
// Promises:
// - One frame is: the offscreen views, each into its render target; the 3D pass (meshes batched per primitive and texture into
//   instanced draws, nearest first; round shapes a few pixels across use a
//   coarser mesh; then blended meshes back to front, then debug lines) into
//   an offscreen multisampled target; the post effect (the lens when asked,
//   else a plain copy) onto the window; the UI draw list, one draw per command;
//   the Dear ImGui pass. Render() leaves the image in the back buffer;
//   Present() shows it.
// - Screenshot() reads the back buffer, so call it between Render() and
//   Present(): the file holds exactly the frame about to be shown.
// - stats() describes the last Render(): draw calls and triangles of every pass.
// - The same shaders serve OpenGL 3.3 core and OpenGL ES 3.0.
// - Headless runs never create one: nothing here runs without a window.
// Destroy the renderer before its window (it needs the GL context).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL2/SDL_events.h>

#include "engine/render/render_frame.h"
#include "engine/window/window.h"
#include "engine/text/font.h"

namespace engine::render {

struct RendererConfig {
  int msaaSamples = 4;  // of the 3D pass; clamped to what the GL offers, 0 for none
  // The 3D pass's resolution against the window's (0.25..1), scaled up as it is
  // put on the window; the UI always draws at the window's full resolution.
  float renderScale = 1;
  std::string imguiFont = text::kDejaVuSansPath;
  // Merged for common Chinese when present, once a debug window first draws.
  std::string imguiCjkFont = text::kWqyMicroHeiPath;
  float imguiFontSize = 16;
};

struct TextureOptions {
  bool smooth = true;   // linear filtering, else nearest
  bool repeat = false;  // else clamp to edge
  bool mipmaps = false;
};

struct FrameStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;  // lines not included
  int lines = 0;
  int meshInstances = 0;
  int uiVertices = 0;
};

class Renderer {
 public:
  // Fails when the GL functions or shaders are unavailable.
  static Result<std::unique_ptr<Renderer>> Create(Window& window, const RendererConfig& config = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The font behind kFontTexture; its atlas is uploaded again whenever its
  // version changes. The font must outlive the renderer or be reset to null.
  void SetFont(const text::Font* font);

  // Pixels are RGBA8, top row first. Returns kWhiteTexture on bad input.
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, const TextureOptions& options = {});
  bool UpdateTexture(TextureId id, const std::uint8_t* rgba);
  void DestroyTexture(TextureId id);
  // A texture the frame's OffscreenViews can draw into (RGBA8, with its own depth),
  // rows bottom-up as GL keeps them: show it with v flipped. Destroyed as a texture.
  TextureId CreateRenderTarget(int width, int height);

  void Render(const RenderFrame& frame);
  void Present();
  Result<void> Screenshot(const std::string& path);

  // Feed every window event here first; true when Dear ImGui claims it (a
  // click on a debug window), and then the game should not see it.
  bool HandleEvent(const SDL_Event& event);

  const FrameStats& stats() const;
  std::string Describe() const;  // GL vendor, renderer and version

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
