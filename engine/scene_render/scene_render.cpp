/*
 * Turns a World into a RenderFrame and supplies the textures that the frame names. Build clears
 * the frame, sets the camera and its frustum, then lets one Walk over the object tree emit meshes
 * and gather particles, portraits, light and settings. Portraits become offscreen views before
 * AddUi runs, because AddUi finds their targets in viewTargets_ by sprite name. The builder
 * reaches textures through its function members, which SceneRenderer fills with its own caching
 * loaders. Scene poses are left-handed and are mirrored in z on their way into the frame, and the
 * frustum tests work on the mirrored ones.
 */
#include "engine/scene_render/scene_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <span>

#include <glm/gtc/matrix_transform.hpp>
#include <stb_image.h>

#include "engine/base/services.h"
#include "engine/platform/log.h"
#include "engine/scene/camera.h"
#include "engine/scene/debug_draw.h"
#include "engine/scene/object.h"
#include "engine/scene/render_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_font.h"

namespace engine::render {

namespace {

// Its own inverse, so the same matrix converts in both directions.
const glm::mat4 kMirrorZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

Primitive ToPrimitive(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Box: return Primitive::Box;
    case PrimitiveType::Sphere: return Primitive::Sphere;
    case PrimitiveType::Capsule: return Primitive::Capsule;
    case PrimitiveType::Cylinder: return Primitive::Cylinder;
    case PrimitiveType::Plane: return Primitive::Plane;
  }
  // A value that matches none of the cases draws as a box.
  return Primitive::Box;
}

// Radius of the sphere around each unit primitive, centred on its origin.
float UnitRadius(Primitive p) {
  // The distance from the origin to the farthest point, rounded up so that a corner still in view
  // is not culled: a box reaches sqrt(0.75) = 0.8660, a cylinder of radius 0.5 and half height 1
  // reaches sqrt(1.25) = 1.1180, a plane of half size 5 reaches sqrt(50) = 7.0711.
  switch (p) {
    case Primitive::Box: return 0.8661f;
    case Primitive::Sphere: return 0.5f;
    case Primitive::Capsule: return 1.0f;
    case Primitive::Cylinder: return 1.1181f;
    case Primitive::Plane: return 7.0711f;
  }
  return 1;
}

// The six planes of a view-projection (GL clip space), inside where dot >= 0.
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    // glm indexes columns, so the transpose makes t[i] the i-th row. A point is inside when -w <=
    // x <= w, which gives row 3 plus and minus row 0; y and z follow the same pattern.
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the length of the normal turns the plane equation into a distance in world
    // units, which Sees compares with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  // Conservative: a sphere just outside a corner of the frustum can pass all six tests, but one
  // that reaches into the view is not rejected.
  bool Sees(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Read right to left: scale, then rotation, then translation. Visit puts the parent's matrix in
// front to get the world matrix.
glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1), t.localScale());
}

// Everything the walk over the scene tree gathers in one pass.
struct Walk {
  // The references lead to the frame and to the builder's members, so a Walk must not outlive the
  // Build call that made it.
  RenderFrame& frame;
  const std::function<TextureId(const std::string&)>& textures;
  const Frustum* frustum;  // null: no 3D this frame
  std::vector<ParticleVertex>& particles;
  SceneFrameBuilder::Counts& counts;
  std::vector<const ui::PortraitView*>& portraits;
  // The first enabled one met wins, parents before children; later ones are ignored.
  const Light* light = nullptr;
  const RenderSettings* settings = nullptr;

  void Visit(const Object& o, const glm::mat4& parent) {
    // Returning here drops the whole subtree, even children that are active themselves.
    if (!o.activeSelf()) return;
    const glm::mat4 world = parent * LocalMatrix(o.transform());
    for (const auto& c : o.components()) {
      Component* comp = c.get();
      if (!comp->enabled()) continue;
      // The first cast that fits takes the component, so a class derived from another one in this
      // chain must be tested ahead of its base.
      if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
        AddMesh(*mr, world);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
        // No matrix is passed along: Build treats the particle positions as world space.
        if (frustum) ps->AppendParticles(particles);
      } else if (auto* l = dynamic_cast<Light*>(comp)) {
        if (!light) light = l;
      } else if (auto* s = dynamic_cast<RenderSettings*>(comp)) {
        if (!settings) settings = s;
      } else if (auto* pv = dynamic_cast<ui::PortraitView*>(comp)) {
        portraits.push_back(pv);
      }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), world);
  }

  void AddMesh(const MeshRenderer& mr, const glm::mat4& world) {
    // Counted before any rejection, so transparent meshes and those of a frame without a camera
    // are included.
    ++counts.meshes;
    if (!frustum || mr.color.a <= 0) return;
    MeshDraw d;
    d.primitive = ToPrimitive(mr.primitive);
    d.model = ToRightHanded(world);
    const glm::mat3 m(d.model);
    // The longest column is the largest stretch of a local axis. A box scaled by (1, 3, 2) gets 3
    // * 0.8661 = 2.598, more than the 1.871 it really reaches.
    const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    if (!frustum->Sees(glm::vec3(d.model[3]), UnitRadius(d.primitive) * scale)) {
      ++counts.culled;
      return;
    }
    d.color = Rgba(mr.color);
    // Looked up after the culling test, so a mesh outside the view does not trigger a first load.
    if (!mr.texture.empty() && textures) d.texture = textures(mr.texture.name);
    d.uvScale = mr.textureScale;
    frame.meshes.push_back(d);
  }
};

}  // namespace

// The left factor negates the z row and the right one the z column, so a translation (1, 2, 3)
// becomes (1, 2, -3). The two mirrors cancel in the determinant, which keeps the winding.
glm::mat4 ToRightHanded(const glm::mat4& m) { return kMirrorZ * m * kMirrorZ; }
glm::vec3 ToRightHanded(const glm::vec3& p) { return {p.x, p.y, -p.z}; }

void SceneFrameBuilder::Build(World& world, glm::vec2 screen, RenderFrame& frame) {
  counts_ = {};
  frame.meshes.clear();
  frame.lines.clear();
  frame.ui.Clear();
  frame.post = {};
  frame.views.clear();
  // The scratch vectors are emptied but live on as members, so their storage can be reused.
  // warned_ and warnedOrtho_ are not reset here, or the warnings would come back each frame.
  particles_.clear();
  portraits_.clear();
  // A name left from an earlier frame would make AddUi show a target that has no view in this one.
  viewTargets_.clear();

  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  engine::Camera* cam = engine::Camera::main();
  std::optional<Frustum> frustum;
  if (cam) {
    if (cam->orthographic && !warnedOrtho_) {
      LogWarning("the renderer draws orthographic cameras in perspective");
      warnedOrtho_ = true;
    }
    // The right factor undoes the mirroring of the frame's poses; the left one mirrors the result
    // into the renderer's camera space.
    frame.camera.view = kMirrorZ * cam->worldToCameraMatrix() * kMirrorZ;
    frame.camera.fovDegrees = cam->fieldOfView;
    frame.camera.nearPlane = cam->nearClipPlane;
    frame.camera.farPlane = cam->farClipPlane;
    frustum.emplace(frame.camera.Projection(aspect) * *frame.camera.view);
    if (auto* lens = cam->gameObject()->GetComponent<LensEffect>(); lens && lens->enabled()) {
      frame.post.enabled = true;
      frame.post.vignette = lens->vignette;
      frame.post.distortion = lens->distortion;
    }
  }

  // The pointer leads into the local optional. When it is null, meshes and particles are left out,
  // but light, settings and portraits are still gathered.
  Walk walk{frame, meshTexture, frustum ? &*frustum : nullptr, particles_, counts_, portraits_};
  for (const auto& root : world.roots()) walk.Visit(*root, glm::mat4(1));
  if (viewTexture)
    for (const ui::PortraitView* pv : portraits_) AddView(*pv, frame);

  // Source of the fallback values, so a frame used again does not keep the sky or fog of a scene
  // that had settings.
  const RenderFrame defaults;
  if (walk.light) {
    frame.light.direction = ToRightHanded(walk.light->direction());
    frame.light.color = Rgb(walk.light->color) * walk.light->intensity;
  } else {
    // Written explicitly, as a reused frame would otherwise keep its earlier light.
    frame.light.color = glm::vec3(0);
  }
  if (const RenderSettings* s = walk.settings) {
    frame.skyColor = Rgb(s->skyColor);
    frame.ambient = Rgb(s->ambientColor);
    frame.fog.enabled = s->fog;
    frame.fog.color = Rgb(s->fogColor);
    frame.fog.start = s->fogStart;
    frame.fog.end = s->fogEnd;
    frame.sky.enabled = s->skyGradient;
    // With fog on, the horizon takes the fog colour, so distant fogged meshes blend into it.
    // Without fog it is the sky moved 35% towards white: 0.4 becomes 0.4 * 0.65 + 0.35 = 0.61.
    const glm::vec3 sky = Rgb(s->skyColor), haze = s->fog ? Rgb(s->fogColor) : glm::mix(sky, glm::vec3(1), 0.35f);
    frame.sky.zenith = sky * glm::vec3(0.72f, 0.8f, 0.95f);
    frame.sky.horizon = haze;
    frame.sky.clouds = std::clamp(s->clouds, 0.0f, 1.0f);
    frame.sky.skyline = s->skyline ? defaults.sky.skyline : 0.0f;
    frame.sky.skylineColor = glm::mix(haze, sky * 0.55f, 0.45f);
  } else {
    frame.skyColor = defaults.skyColor;
    frame.ambient = defaults.ambient;
    frame.fog = defaults.fog;
    frame.sky = defaults.sky;
    frame.sky.enabled = true;  // a scene without settings still gets a painted sky
  }

  if (frustum) {
    // The cap counts gathered particles, including those skipped below as invisible.
    const std::size_t n = std::min(particles_.size(), maxParticles);
    for (std::size_t i = 0; i < n; ++i) {
      const ParticleVertex& p = particles_[i];
      if (p.color.a <= 0 || p.size <= 0) continue;
      const glm::vec3 at = ToRightHanded(p.position);
      // The unit sphere has radius 0.5, so the true radius is half of p.size; the full size is a
      // looser bound.
      if (!frustum->Sees(at, p.size)) continue;
      MeshDraw d;
      d.primitive = Primitive::Sphere;
      d.model = glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(p.size));
      d.color = Rgba(p.color);
      frame.meshes.push_back(d);
      ++counts_.particles;
    }
    if (Services* e = world.services())
      if (const DebugDraw* dd = e->GetSubsystem<DebugDraw>())
        for (const engine::DebugLine& l : dd->lines())
          frame.lines.push_back({ToRightHanded(l.from), ToRightHanded(l.to), Rgba(l.color)});
  }

  AddUi(world, screen, frame.ui);
}

// The subject alone, from in front of it, framed to its height.
void SceneFrameBuilder::AddView(const ui::PortraitView& pv, RenderFrame& frame) {
  ui::RectTransform* rt = pv.rectTransform();
  // Any return before viewTargets_ is set leaves the name unknown to AddUi, which then takes its
  // branch for portraits without a target.
  if (!rt || pv.color.a <= 0) return;
  const ui::Rect r = rt->screenRect();
  if (r.width < 1 || r.height < 1) return;
  // Twice the pixels it covers: filtering down keeps the small figure's edges smooth.
  const int w = std::clamp(static_cast<int>(std::lround(r.width * 2)), 8, 512);
  // Each side is limited by itself: 100 pixels ask for 200, 300 are held at 512, and 2 are raised
  // to 8.
  const int h = std::clamp(static_cast<int>(std::lround(r.height * 2)), 8, 512);
  const TextureId target = viewTexture(pv.sprite.name, w, h);
  if (target == kWhiteTexture) return;
  viewTargets_[pv.sprite.name] = target;
  OffscreenView& v = frame.views.emplace_back();
  v.target = target;
  v.background = Rgb(pv.background);
  const Object* subject = pv.subject.get();
  // The view already exists at this point, so a portrait without a subject shows its background
  // colour alone.
  if (!subject) return;

  // Starts inverted, so the first corner sets both bounds; if no solid shape turns up, lo stays
  // above hi and the check after the walk sees it.
  glm::vec3 lo(1e30f), hi(-1e30f);  // left-handed world box of its solid shapes
  // The lambda receives itself as self in order to recurse. The root is exempt from the active and
  // leaveOut tests, so an inactive subject can still be portrayed.
  auto visit = [&](auto& self, const Object& o, bool root) -> void {
    if (!root && !o.activeSelf()) return;
    if (!root && std::find(pv.leaveOut.begin(), pv.leaveOut.end(), o.name()) != pv.leaveOut.end()) return;
    if (const auto* mr = o.GetComponent<MeshRenderer>(); mr && mr->enabled() && mr->color.a > 0) {
      const glm::mat4 world = o.transform().localToWorldMatrix();
      MeshDraw d;
      d.primitive = ToPrimitive(mr->primitive);
      d.model = ToRightHanded(world);
      d.color = Rgba(mr->color);
      if (!mr->texture.empty() && meshTexture) d.texture = meshTexture(mr->texture.name);
      d.uvScale = mr->textureScale;
      v.meshes.push_back(d);
      if (mr->color.a >= 0.5f) {  // shadows and glass do not size the frame
        glm::vec3 half(0.5f);
        if (d.primitive == Primitive::Capsule || d.primitive == Primitive::Cylinder) half.y = 1;
        if (d.primitive == Primitive::Plane) half = glm::vec3(5, 0, 5);
        // The bits of c pick a sign per axis: c = 5 is (+x, -y, +z). Transforming all eight
        // corners makes the box hold rotated shapes too.
        for (int c = 0; c < 8; ++c) {
          const glm::vec3 p = world * glm::vec4((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y,
                                                (c & 4) ? half.z : -half.z, 1);
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) self(self, *o.GetChild(i), false);
  };
  visit(visit, *subject, true);
  if (hi.x < lo.x) return;

  const glm::vec3 centre = (lo + hi) * 0.5f, size = hi - lo;
  glm::vec3 ahead = subject->transform().forward();
  // Flattened so the camera keeps its level when the subject looks up or down. If almost nothing
  // is left, +Z stands in, because a zero vector cannot be normalised.
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
  const float a = glm::radians(pv.yaw);
  // Turns the heading about Y: ahead (0, 0, 1) with a yaw of 90 gives (1, 0, 0).
  const glm::vec3 dir(ahead.x * std::cos(a) + ahead.z * std::sin(a), 0, -ahead.x * std::sin(a) + ahead.z * std::cos(a));
  const float fov = 24, t = std::tan(glm::radians(fov) * 0.5f), aspect = static_cast<float>(w) / static_cast<float>(h);
  const float across = 0.5f * std::max(size.x, size.z);
  // t is half the height seen at distance 1. The factors leave 8% spare in height and 15% in
  // width, the larger distance wins, and adding across measures from the near side of the box.
  // Size (1, 2, 1) at aspect 0.5 gives max(5.08, 5.41) + 0.5 = 5.91.
  const float dist = std::max(size.y * 0.54f / t, across * 1.15f / (t * aspect)) + across;
  const glm::vec3 eye = centre + dir * dist + glm::vec3(0, size.y * 0.12f, 0);
  v.camera = Camera::LookAt(ToRightHanded(eye), ToRightHanded(centre), fov);
  // The near plane must stay positive for a perspective projection. With dist 5.91 and across 0.5
  // the planes lie at 4.41 and 8.41.
  v.camera.nearPlane = std::max(0.05f, dist - across * 3);
  v.camera.farPlane = dist + across * 3 + 1;
  // A key light from above, over the viewer's shoulder.
  const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
  v.light.direction = ToRightHanded(glm::normalize(-dir - glm::vec3(0, 1.1f, 0) + side * 0.5f));
  v.light.color = glm::vec3(0.95f, 0.92f, 0.86f);
  v.ambient = glm::vec3(0.46f, 0.48f, 0.54f);
}

void SceneFrameBuilder::AddUi(World& world, glm::vec2 screen, UiDrawList& out) {
  ui::BuildCanvasDrawList(world, ui_);
  for (const ui::UiDrawCommand& cmd : ui_.commands) {
    if (cmd.vertexCount == 0) continue;
    std::optional<UiRect> clip;
    if (cmd.clip) clip = UiRect{cmd.clip->x, cmd.clip->y, cmd.clip->width, cmd.clip->height};
    const std::span<const ui::UIVertex> verts(ui_.vertices.data() + cmd.firstVertex, cmd.vertexCount);
    switch (cmd.texture) {
      case ui::UiTexture::Plain:
        out.AddTriangles(verts, kWhiteTexture, clip);
        break;
      case ui::UiTexture::Font:
        out.AddTriangles(verts, kFontTexture, clip);
        break;
      case ui::UiTexture::Sprite: {
        if (auto it = viewTargets_.find(cmd.sprite); it != viewTargets_.end()) {
          // A render target keeps GL's bottom-up rows.
          flipped_.assign(verts.begin(), verts.end());
          // Done on a copy, as verts is a read-only view of ui_.vertices.
          for (ui::UIVertex& fv : flipped_) fv.uv.y = 1 - fv.uv.y;
          out.AddTriangles(flipped_, it->second, clip);
          break;
        }
        if (cmd.sprite.starts_with(ui::PortraitView::kPrefix)) {  // no target this frame: the background
          out.AddTriangles(verts, kWhiteTexture, clip);
          break;
        }
        const AtlasSprite* s = atlas ? atlas->Find(cmd.sprite) : nullptr;
        if (!s) {
          // insert reports true just for a new name, which limits the warning to one per name.
          if (warned_.insert(cmd.sprite).second) LogWarning("UI sprite \"" + cmd.sprite + "\" is unknown; drawn as plain colour");
          out.AddTriangles(verts, kWhiteTexture, clip);
        } else {
          const TextureId texture =
              s->file.empty() ? spriteTexture : ownSpriteTexture ? ownSpriteTexture(*s) : kWhiteTexture;
          if (s->border > 0) {
            const ui::Canvas* canvas = ui_.canvases[static_cast<std::size_t>(cmd.canvas)].canvas;
            const float scale = canvas ? canvas->EffectiveScaleFactor(screen) : 1.0f;
            // Each quad is six vertices; the bound leaves out an incomplete tail.
            for (std::size_t q = 0; q + 6 <= verts.size(); q += 6) AddSliced(&verts[q], *s, texture, scale, clip, out);
          } else {
            out.AddTriangles(verts, texture, clip);
          }
        }
        break;
      }
    }
  }
}

// One quad (top-left, top-right, bottom-right, bottom-right, bottom-left,
// top-left) as nine, the corners keeping their size in pixels.
void SceneFrameBuilder::AddSliced(const ui::UIVertex* quad, const AtlasSprite& s, TextureId texture, float scale,
                                  const std::optional<UiRect>& clip, UiDrawList& out) {
  // Index 4 is the bottom-left corner. Working with edge vectors instead of x and y lets a rotated
  // quad be sliced as well.
  const glm::vec2 tl = quad[0].position, tr = quad[1].position, bl = quad[4].position;
  const glm::vec2 across = tr - tl, down = bl - tl;
  const float w = glm::length(across), h = glm::length(down);
  if (w <= 0 || h <= 0) return;
  const float border = s.border * scale;
  const float fx = std::min(border / w, 0.5f), fy = std::min(border / h, 0.5f);
  // Keep the corner round: both sides shrink together when one runs short.
  const float f = std::min(fx * w, fy * h);
  // A 100 x 20 quad with border 16 gets f = min(16, 10) = 10: cuts at 0.1 and 0.9 across, and both
  // at 0.5 down, so the middle row has no height.
  const float sx[4] = {0, f / w, 1 - f / w, 1}, sy[4] = {0, f / h, 1 - f / h, 1};
  const glm::vec2 uv0 = s.info.uvMin, uv1 = s.info.uvMax;
  // borderUv is a fraction of the width. On a 200 x 100 sprite 0.1 means 20 units, which is 0.2 of
  // the height, hence the width / height factor for v.
  const float bu = s.borderUv * (uv1.x - uv0.x), bv = s.borderUv * (uv1.y - uv0.y) * (s.info.size.x / s.info.size.y);
  const float us[4] = {uv0.x, uv0.x + bu, uv1.x - bu, uv1.x}, vs[4] = {uv0.y, uv0.y + bv, uv1.y - bv, uv1.y};
  const glm::vec4 color = quad[0].color;
  ui::UIVertex v[6];
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      auto at = [&](int a, int b) {
        return ui::UIVertex{tl + across * sx[a] + down * sy[b], {us[a], vs[b]}, color};
      };
      v[0] = at(i, j);
      v[1] = at(i + 1, j);
      v[2] = at(i + 1, j + 1);
      v[3] = v[2];
      v[4] = at(i, j + 1);
      v[5] = v[0];
      out.AddTriangles(v, texture, clip);
    }
  }
}

SceneRenderer::SceneRenderer(Renderer& renderer, std::string assetsDir, SpriteAtlas atlas)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)), atlas_(std::move(atlas)) {
  RegisterSprites(atlas_);
  builder_.spriteTexture = renderer_.CreateTexture(atlas_.image.width, atlas_.image.height, atlas_.image.pixels.data());
  atlas_.image = {};  // on the GPU now
  // The builder now points at atlas_, and the lambdas hold this, so the object must stay where it
  // is.
  builder_.atlas = &atlas_;
  builder_.meshTexture = [this](const std::string& name) { return MeshTexture(name); };
  builder_.ownSpriteTexture = [this](const AtlasSprite& s) { return OwnSpriteTextureId(s); };
  builder_.viewTexture = [this](const std::string& name, int w, int h) { return ViewTarget(name, w, h); };
  renderer_.SetFont(&ui::UiFont());
}

SceneRenderer::~SceneRenderer() {
  // The renderer is held by reference and must still be alive here to take back the font and the
  // textures.
  renderer_.SetFont(nullptr);
  for (auto& [name, id] : textures_) renderer_.DestroyTexture(id);
  for (auto& [sprite, id] : spriteTextures_) renderer_.DestroyTexture(id);
  for (auto& [name, t] : targets_) renderer_.DestroyTexture(t.id);
  renderer_.DestroyTexture(builder_.spriteTexture);
}

TextureId SceneRenderer::OwnSpriteTextureId(const AtlasSprite& sprite) {
  // Keyed by address, so atlas_.sprites must not grow or be reordered once sprites have been
  // looked up.
  if (auto it = spriteTextures_.find(&sprite); it != spriteTextures_.end()) return it->second;
  const RgbaImage img = OwnSpriteTexture(sprite);
  const TextureId id = img.empty() ? kWhiteTexture : renderer_.CreateTexture(img.width, img.height, img.pixels.data());
  // A failed load is stored as well, so the file is not read again on each frame.
  spriteTextures_.emplace(&sprite, id);
  return id;
}

TextureId SceneRenderer::ViewTarget(const std::string& name, int width, int height) {
  Target& t = targets_[name];
  // A new size replaces the texture under the same name, so callers must use the id returned now
  // and not one kept from before.
  if (t.id != kWhiteTexture && (t.width != width || t.height != height)) {
    renderer_.DestroyTexture(t.id);
    t = {};
  }
  if (t.id == kWhiteTexture) t = {renderer_.CreateRenderTarget(width, height), width, height};
  return t.id;
}

TextureId SceneRenderer::MeshTexture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const TextureOptions repeat{.smooth = true, .repeat = true, .mipmaps = true};
  TextureId id = kWhiteTexture;
  // A painted surface comes first: a Road.png in the folder would not be read.
  if (RgbaImage img = MakeSurfaceTexture(name); !img.empty()) {
    id = renderer_.CreateTexture(img.width, img.height, img.pixels.data(), repeat);
  } else {
    const std::string path = assetsDir_ + "/textures/" + name + ".png";
    int w = 0, h = 0, n = 0;
    // The final 4 asks stb_image for RGBA whatever the file holds; n receives the file's own
    // channel count and is not used.
    stbi_uc* px = std::filesystem::exists(path) ? stbi_load(path.c_str(), &w, &h, &n, 4) : nullptr;
    if (px) {
      id = renderer_.CreateTexture(w, h, px, repeat);
      stbi_image_free(px);
    } else {
      LogWarning("texture \"" + name + "\" is neither painted nor in " + assetsDir_ + "/textures; drawn as plain colour");
    }
  }
  textures_.emplace(name, id);
  return id;
}

}  // namespace engine::render
