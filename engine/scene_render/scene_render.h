// Scene -> RenderFrame: what a window shows of the world each frame.
//
// Promises:
// - Handedness: the world is left-handed (+Z forward), the renderer
//   right-handed (its camera looks down -Z). Every pose goes through
//   M_rh = S * M_lh * S with S = diag(1, 1, -1): points and directions get z
//   negated; the unit primitives are symmetric in z, so they keep their shape
//   and their winding; the camera's +Z forward becomes the renderer's -Z.
// - Camera: the main camera (Camera::main()) gives the view, the vertical
//   field of view and the clip planes. Without one no 3D is drawn (sky only);
//   the UI still is. Orthographic cameras are drawn in perspective (warned once).
// - Meshes: every enabled MeshRenderer on an active object, with its object's
//   world matrix, colour, texture (by name, see SceneRenderer) and repeat.
//   Fully transparent ones and those whose bounding sphere is outside the view
//   are left out.
// - Light: the first enabled Light on an active object, in hierarchy order:
//   direction and colour x intensity. Without one the scene has ambient light only.
// - RenderSettings::Active gives sky, ambient and fog; RenderFrame's defaults without one.
//   The painted sky (gradient, clouds, skyline) is on unless the settings turn it off.
// - Particles: every live particle as a small sphere of its size and colour
//   (at most maxParticles).
// - Debug lines: those the world's DebugDraw subsystem holds.
// - Lens: an enabled LensEffect on the main camera's object turns on the post effect.
// - UI: engine/ui's draw list of every canvas, back to front, one renderer
//   command per run of the same texture and clip. Sprite quads take their UVs
//   in the sprite atlas; sprites with a border are drawn nine-sliced (corners
//   kept at border x canvas scale pixels); unknown sprites draw as plain colour
//   (warned once per name); text uses kFontTexture, which must be ui::UiFont().
// - Portraits: each drawn PortraitView becomes an OffscreenView of its subject
//   alone (see portrait_view.h), shown where its Image would be, v flipped.
// - frame.imgui is left to the caller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/platform/files.h"
#include "engine/scene/world.h"
#include "engine/scene_render/sprite_set.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/portrait_view.h"

namespace engine::render {

// The conversion of one pose, exposed for tests and tools.
glm::mat4 ToRightHanded(const glm::mat4& leftHanded);
glm::vec3 ToRightHanded(const glm::vec3& leftHandedPoint);

// Fills frames from a world; knows nothing of GL, so it runs headless.
class SceneFrameBuilder {
 public:
  // MeshRenderer texture name -> texture; unset: everything plain colour.
  std::function<TextureId(const std::string&)> meshTexture;
  TextureId spriteTexture = kWhiteTexture;  // the atlas below, on the GPU
  const SpriteAtlas* atlas = nullptr;       // sprite UVs and borders; null: sprites draw plain
  // The texture of a sprite with one of its own (AtlasSprite::file); unset: plain colour.
  std::function<TextureId(const AtlasSprite&)> ownSpriteTexture;
  std::size_t maxParticles = 4096;
  // The render target an offscreen view (a PortraitView) draws into, by its sprite
  // name, at this size in pixels; made or remade as needed. Unset: no views.
  std::function<TextureId(const std::string&, int, int)> viewTexture;

  struct Counts {
    int meshes = 0;     // MeshRenderers seen
    int culled = 0;     // of which outside the view
    int particles = 0;  // drawn
  };

  // `screen` is the drawable size in pixels (Screen::width() x height()).
  void Build(World& world, glm::vec2 screen, RenderFrame& frame);
  const Counts& counts() const { return counts_; }

 private:
  void AddUi(World& world, glm::vec2 screen, UiDrawList& out);
  void AddSliced(const ui::UIVertex* quad, const AtlasSprite& s, TextureId texture, float scale,
                 const std::optional<UiRect>& clip, UiDrawList& out);
  void AddView(const ui::PortraitView& view, RenderFrame& frame);

  Counts counts_;
  std::vector<ParticleVertex> particles_;
  std::vector<const ui::PortraitView*> portraits_;     // found by this frame's walk
  std::unordered_map<std::string, TextureId> viewTargets_;  // this frame's, by sprite name
  std::vector<ui::UIVertex> flipped_;
  ui::CanvasDrawList ui_;
  std::unordered_set<std::string> warned_;
  bool warnedOrtho_ = false;
};

// The builder wired to a renderer: uploads the sprite atlas and registers the
// sprites with engine/ui, shares the UI font's atlas, and makes MeshRenderer
// textures on first use: the painted set (MakeSurfaceTexture), else
// assets/textures/NAME.png, else plain colour (warned once).
class SceneRenderer {
 public:
  // The atlas may be made beforehand (it needs no GL: a launcher paints it
  // while the window opens).
  SceneRenderer(Renderer& renderer, std::string assetsDir, SpriteAtlas atlas = BuildSpriteAtlas(DefaultAssetsDir()));
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Build(World& world, glm::vec2 screen, RenderFrame& frame) { builder_.Build(world, screen, frame); }
  const SceneFrameBuilder& builder() const { return builder_; }

 private:
  TextureId MeshTexture(const std::string& name);
  TextureId OwnSpriteTextureId(const AtlasSprite& sprite);
  TextureId ViewTarget(const std::string& name, int width, int height);

  struct Target {
    TextureId id = kWhiteTexture;
    int width = 0, height = 0;
  };
  Renderer& renderer_;
  std::unordered_map<std::string, Target> targets_;
  std::string assetsDir_;
  SpriteAtlas atlas_;
  SceneFrameBuilder builder_;
  std::unordered_map<std::string, TextureId> textures_;
  std::unordered_map<const AtlasSprite*, TextureId> spriteTextures_;
};

}  // namespace engine::render
