// sniperforge-render-demo: draws a small street through the renderer backend
// alone (no scene, no game), saves a screenshot and prints frame statistics.
// It proves the window, the GL and GLES paths, the 3D/post/UI/ImGui passes and
// gives the renderer's timing figures.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace {

using engine::render::MeshDraw;
using engine::render::Primitive;
using engine::render::RenderFrame;
using engine::render::TextureId;
using engine::render::UiDrawList;
using engine::render::UiRect;
using Clock = std::chrono::steady_clock;

// Unpacks a 0xRRGGBB value by shifting each byte down and dividing by 255, so 0xE8B894 gives about
// 0.91, 0.72, 0.58. Alpha is a separate argument because the hex value carries none.
glm::vec4 Rgb(int hex, float a = 1) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}

// Queues one mesh in the frame. The matrix is translate, then rotate, then scale, so a vertex is
// scaled along the mesh's own axes first, turned about y next and moved last; another order would
// shear turned boxes or swing them around the origin. Yaw is in degrees.
void Add(RenderFrame& f, Primitive p, glm::vec3 pos, glm::vec3 scale, glm::vec4 color, float yaw = 0,
         TextureId tex = engine::render::kWhiteTexture, glm::vec2 uvScale = {1, 1}) {
  glm::mat4 m = glm::translate(glm::mat4(1), pos);
  if (yaw != 0) m = glm::rotate(m, glm::radians(yaw), {0, 1, 0});
  f.meshes.push_back({p, glm::scale(m, scale), color, tex, uvScale});
}

// A soft dark disc under something standing on the ground.
void BlobShadow(RenderFrame& f, glm::vec3 at, float radius) {
  // The x and z scales are widths across the disc, hence twice the radius.
  Add(f, Primitive::Cylinder, {at.x, 0.02f, at.z}, {radius * 2, 0.01f, radius * 2}, {0.05f, 0.06f, 0.1f, 0.28f});
}

// Builds a figure whose origin is at the feet. Yaw is in degrees, like the scene's other angles,
// but stride goes straight to glm::rotate and is in radians.
void Person(RenderFrame& f, glm::vec3 at, float yaw, glm::vec4 shirt, glm::vec4 trousers, float stride) {
  const glm::vec4 skin = Rgb(0xE8B894);
  // The shared base carries position and heading, so the parts below are placed in the figure's
  // own space and turn together as one body.
  glm::mat4 base = glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(yaw), {0, 1, 0});
  auto part = [&](Primitive p, glm::vec3 local, glm::vec3 scale, glm::vec4 color, float swing = 0) {
    glm::mat4 m = glm::translate(base, local);
    // The swing is applied after the move to the part's place, so a limb tilts about its own
    // centre and not about the feet.
    if (swing != 0) m = glm::rotate(m, swing, {1, 0, 0});
    f.meshes.push_back({p, glm::scale(m, scale), color, engine::render::kWhiteTexture, {1, 1}});
  };
  // Legs get opposite signs, and each arm further down gets the opposite sign of the leg on its
  // side, which gives the usual walking gait.
  part(Primitive::Capsule, {-0.12f, 0.42f, 0}, {0.15f, 0.22f, 0.15f}, trousers, stride);
  part(Primitive::Capsule, {0.12f, 0.42f, 0}, {0.15f, 0.22f, 0.15f}, trousers, -stride);
  part(Primitive::Capsule, {0, 1.1f, 0}, {0.46f, 0.3f, 0.3f}, shirt);
  part(Primitive::Capsule, {-0.3f, 1.1f, 0}, {0.12f, 0.2f, 0.12f}, shirt, -stride);
  part(Primitive::Capsule, {0.3f, 1.1f, 0}, {0.12f, 0.2f, 0.12f}, shirt, stride);
  part(Primitive::Sphere, {0, 1.62f, 0}, {0.3f, 0.32f, 0.3f}, skin);
  BlobShadow(f, at, 0.35f);
}

// The origin is on the ground midway between the wheels. The car has no yaw: its length runs along
// z and the light strip is on the +z end.
void Car(RenderFrame& f, glm::vec3 at, glm::vec4 paint) {
  Add(f, Primitive::Box, at + glm::vec3(0, 0.65f, 0), {1.9f, 0.7f, 4.2f}, paint);
  Add(f, Primitive::Box, at + glm::vec3(0, 1.25f, -0.2f), {1.6f, 0.55f, 2.2f}, Rgb(0x9FC6E0));
  Add(f, Primitive::Box, at + glm::vec3(0, 1.55f, -0.2f), {1.62f, 0.06f, 2.22f}, paint);
  for (float x : {-0.95f, 0.95f}) {
    for (float z : {-1.35f, 1.35f}) {
      glm::mat4 m = glm::translate(glm::mat4(1), at + glm::vec3(x, 0.36f, z));
      // A quarter turn about z lays the cylinder's axis along x, like an axle. Scaling comes first
      // in the mesh's own space, so 0.14 is applied along the axle and 0.72 across the wheel.
      m = glm::rotate(m, glm::radians(90.0f), {0, 0, 1});
      f.meshes.push_back({Primitive::Cylinder, glm::scale(m, {0.72f, 0.14f, 0.72f}), Rgb(0x26262B), engine::render::kWhiteTexture, {1, 1}});
    }
  }
  // The body ends at z 2.1, half of 4.2; centring this thin strip at 2.12 leaves most of it in
  // front of the body, where it stays visible.
  Add(f, Primitive::Box, at + glm::vec3(0, 0.7f, 2.12f), {1.5f, 0.18f, 0.05f}, Rgb(0xFFF4C0));
  BlobShadow(f, at, 2.2f);
}

// Here base is the centre of the footprint at ground level, so the walls are lifted by half the
// height. The flag tells which x side faces the street and so gets the windows and door.
void Building(RenderFrame& f, glm::vec3 base, glm::vec3 size, glm::vec4 wall, bool faces_plus_x) {
  Add(f, Primitive::Box, base + glm::vec3(0, size.y / 2, 0), size, wall);
  // The roof slab overhangs the walls by 0.15 on each side. Darkening by 0.82 also scales alpha,
  // so 0.18 is added back to keep an opaque wall colour at alpha 1.
  Add(f, Primitive::Box, base + glm::vec3(0, size.y + 0.25f, 0), {size.x + 0.3f, 0.5f, size.z + 0.3f}, wall * 0.82f + glm::vec4(0, 0, 0, 0.18f));
  // Windows on the facade that looks onto the street.
  const float face_x = base.x + (faces_plus_x ? size.x / 2 : -size.x / 2);
  // The 2.5 keeps the height of the street level out of the division, and the cast drops a partial
  // floor: a height of 9 gives 6.5 / 3.2, so 2 floors, and 13 gives 3.
  const int floors = static_cast<int>((size.y - 2.5f) / 3.2f);
  // At least one column, so a narrow house still gets windows and the division by columns below is
  // never by zero.
  const int columns = std::max(1, static_cast<int>(size.z / 3.0f));
  for (int fl = 0; fl < floors; ++fl) {
    for (int c = 0; c < columns; ++c) {
      // Centres each window in an equal share of the facade: with a depth of 6.4 and 2 columns,
      // the windows sit 1.6 either side of the middle.
      const float z = base.z - size.z / 2 + (c + 0.5f) * size.z / columns;
      const float y = 2.6f + fl * 3.2f;
      // A fixed arithmetic pattern instead of a random one, so the same windows are lit in every
      // frame and every run. The house's z varies the pattern along the street.
      const bool lit = ((fl * 7 + c * 3 + static_cast<int>(base.z)) % 5) == 0;
      Add(f, Primitive::Box, {face_x, y, z}, {0.16f, 1.6f, 1.3f}, lit ? Rgb(0xFFE6A8) : Rgb(0x3B5470));
      // The sill's centre is 0.86 below the window's: 0.8 for half the window plus 0.06 for half
      // the sill, so the two just touch. The x offset pushes it out towards the street.
      Add(f, Primitive::Box, {face_x + (faces_plus_x ? 0.12f : -0.12f), y - 0.86f, z}, {0.3f, 0.12f, 1.5f}, Rgb(0xE9E4DA));
    }
  }
  // Shop door at street level.
  Add(f, Primitive::Box, {face_x, 1.1f, base.z}, {0.14f, 2.2f, 1.4f}, Rgb(0x5A3B2A));
}

// Heights and crown sizes are shares of h, so one number resizes the tree; the trunk's thickness
// and the small crown's sideways offset stay fixed.
void Tree(RenderFrame& f, glm::vec3 at, float h) {
  Add(f, Primitive::Cylinder, at + glm::vec3(0, h * 0.3f, 0), {0.28f, h * 0.3f, 0.28f}, Rgb(0x6B4A32));
  Add(f, Primitive::Sphere, at + glm::vec3(0, h * 0.75f, 0), {h * 0.55f, h * 0.5f, h * 0.55f}, Rgb(0x4F9A4A));
  Add(f, Primitive::Sphere, at + glm::vec3(0.3f, h * 0.95f, 0.2f), {h * 0.35f, h * 0.32f, h * 0.35f}, Rgb(0x62B257));
  BlobShadow(f, at, h * 0.3f);
}

// Refills the frame's meshes and lines for time t in seconds. Everything that moves is computed
// from t alone, with no state kept between calls, so equal times give equal scenes.
void BuildStreet(RenderFrame& f, float t, TextureId road) {
  // The caller reuses one frame object, so without clearing, each call would add another whole
  // street to the last.
  f.meshes.clear();
  Add(f, Primitive::Plane, {0, 0, 60}, {30, 1, 30}, Rgb(0x8DB26E), 0);
  // The box's top is 0.02 above the ground plane, which keeps the two surfaces from flickering
  // through each other. Repeating the texture 60 times over a length of 300 makes one dash and gap
  // take 5 units.
  Add(f, Primitive::Box, {0, 0.01f, 60}, {9, 0.02f, 300}, Rgb(0xFFFFFF), 0, road, {1, 60});
  for (float side : {-1.0f, 1.0f}) {
    Add(f, Primitive::Box, {side * 6.5f, 0.1f, 60}, {4, 0.2f, 300}, Rgb(0xB3ADA3));
    Add(f, Primitive::Box, {side * 4.55f, 0.13f, 60}, {0.1f, 0.26f, 300}, Rgb(0xA9A39A));
  }
  const glm::vec4 walls[] = {Rgb(0xE8B27D), Rgb(0xD98C7A), Rgb(0xF2D49B), Rgb(0xA8C3B0), Rgb(0xC9B8D9), Rgb(0xE3E0D3), Rgb(0x9DB7CF)};
  float z = -8;
  // The house index drives the sizes: depths cycle through 7, 8.5, 10 and 11.5, and heights
  // through 9, 17, 25, 13 and 21. The loop stops on z, not on a count, because the depths differ.
  for (int i = 0; z < 170; ++i) {
    const float depth = 7 + (i * 5 % 4) * 1.5f;
    const float height = 9 + ((i * 7) % 5) * 4.0f;
    const float width = 9;
    // Moving the centre out by half the width puts the facade at x = -8.5, the outer edge of the
    // pavement. Taking 0.6 off the depth leaves a gap before the next house.
    Building(f, {-8.5f - width / 2, 0, z + depth / 2}, {width, height, depth - 0.6f}, walls[i % 7], true);
    // The right side is shifted by 2 along z, gets extra height and starts three colours further
    // on, so the two rows do not mirror each other.
    Building(f, {8.5f + width / 2, 0, z + depth / 2 + 2}, {width, height + ((i * 3) % 4) * 2.0f, depth - 0.6f}, walls[(i + 3) % 7], false);
    z += depth;
  }
  for (int i = 0; i < 10; ++i) {
    Tree(f, {-5.4f, 0.2f, 4.0f + i * 14}, 3.6f + (i % 3) * 0.5f);
    Tree(f, {5.4f, 0.2f, 11.0f + i * 14}, 3.4f + (i % 2) * 0.6f);
    Add(f, Primitive::Cylinder, {5.0f, 2.4f, 4.0f + i * 14}, {0.12f, 2.2f, 0.12f}, Rgb(0x3F4652));
    Add(f, Primitive::Sphere, {5.0f, 4.7f, 4.0f + i * 14}, {0.45f, 0.3f, 0.45f}, Rgb(0xFFF1C4));
  }
  const glm::vec4 shirts[] = {Rgb(0xE0474C), Rgb(0x3E7CC9), Rgb(0xF2C14E), Rgb(0x5BB07A), Rgb(0x9B6BD1), Rgb(0xF28C3B)};
  for (int i = 0; i < 8; ++i) {
    const float side = (i % 2) ? 1.0f : -1.0f;
    // Each walker has its own speed and starting phase. The distance wraps at 60 and is scaled by
    // 0.3 below, so a walker covers 18 units and then jumps back to its start.
    const float walk = std::fmod(t * (1.1f + 0.1f * i) + i * 9.0f, 60.0f);
    const float pz = 6 + i * 7 + (side > 0 ? walk : -walk) * 0.3f;
    const float stride = 0.5f * std::sin(t * 6 + i);
    // Odd walkers are on the +x pavement heading towards +z with yaw 0; even ones are on the other
    // side, heading the opposite way and turned by 180 degrees. The y of 0.2 is the pavement's
    // top.
    Person(f, {side * (6.0f + (i % 3) * 0.5f), 0.2f, pz}, side > 0 ? 0.0f : 180.0f, shirts[i % 6], Rgb(0x2E3A55), stride);
  }
  const glm::vec3 red_car{-2.2f, 0, 16 + std::fmod(t * 6, 40.0f)};
  Car(f, red_car, Rgb(0xD6363B));
  // Debug overlay: a bounding box on the moving car and a sight line to it.
  f.lines.clear();
  const glm::vec3 lo = red_car + glm::vec3(-1.05f, 0, -2.2f), hi = red_car + glm::vec3(1.05f, 1.7f, 2.2f);
  // These are ground-plane corners in ring order: the second component, read as .y below, holds
  // world z.
  const glm::vec2 corners[] = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
  const glm::vec4 green{0.2f, 1, 0.4f, 1};
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
    // Each turn adds a bottom edge, a top edge and one upright, so four turns give the box's 12
    // edges. The modulo above closes the ring from the last corner to the first.
    for (float y : {lo.y, hi.y}) f.lines.push_back({{a.x, y, a.y}, {b.x, y, b.y}, green});
    f.lines.push_back({{a.x, lo.y, a.y}, {a.x, hi.y, a.y}, green});
  }
  f.lines.push_back({{-6, 12, -14}, red_car + glm::vec3(0, 1, 0), {1, 0.25f, 0.2f, 0.8f}});
  Car(f, {2.2f, 0, 44 - std::fmod(t * 4, 30.0f)}, Rgb(0x2F6FB5));
  Car(f, {2.2f, 0, 70}, Rgb(0xF0F0F0));
}

// A rounded-rectangle sprite, drawn in nine slices so the corners keep their shape.
std::vector<std::uint8_t> RoundedSprite(int n, float radius) {
  // All bytes start at 255, so the sprite is white and only alpha is written below; the colour
  // given when drawing then tints it.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Finds the nearest point of the inner core, which is the square shrunk by radius on each
      // side. std::clamp needs its low bound no higher than its high one, so radius must not
      // exceed n / 2.
      const float cx = std::clamp(x + 0.5f, radius, n - radius), cy = std::clamp(y + 0.5f, radius, n - radius);
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Coverage falls from 1 to 0 across one pixel at the rim, which smooths the edge. With n 64
      // and radius 30, the corner pixel is about 41.7 from the core and gets 0, while a pixel
      // midway along an edge is 29.5 away and gets 255.
      px[(static_cast<std::size_t>(y) * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * 255);
    }
  }
  return px;
}

// Splits r into a 3 by 3 grid whose corners are border pixels square at any panel size. The border
// should be at most half the width and height, or the middle slices get a negative size.
void NineSlice(UiDrawList& ui, TextureId tex, UiRect r, float border, glm::vec4 color) {
  const float xs[] = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
  const float ys[] = {r.y + r.height, r.y + r.height - border, r.y + border, r.y};  // top down
  // Both middle entries are 0.5, so the middle slices stretch the sprite's centre line and each
  // corner takes a full quarter of it. The same values serve for v, with 0 at the top to match ys.
  const float us[] = {0, 0.5f, 0.5f, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      ui.AddQuad({xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]}, color, tex, std::nullopt, {us[i], us[j]}, {us[i + 1], us[j + 1]});
    }
  }
}

void Label(UiDrawList& ui, engine::text::Font& font, const std::string& utf8, UiRect r, float size, glm::vec4 color,
           engine::text::HorizontalAlign h, std::optional<UiRect> clip = std::nullopt, bool shadow = true) {
  engine::text::TextStyle style;
  style.size = size;
  style.horizontal = h;
  style.vertical = engine::text::VerticalAlign::Middle;
  style.wrap = false;
  const std::u32string text = engine::text::DecodeUtf8(utf8);
  if (shadow) {
    // The shadow fades with the text's own alpha. It is added before the text so that the text
    // covers it, and y points up, so subtracting 2 moves it down.
    style.color = {0, 0, 0, 0.45f * color.a};
    ui.AddText(engine::text::LayoutText(font, text, {}, style, {r.x + 2, r.y - 2, r.width, r.height}), clip);
  }
  style.color = color;
  ui.AddText(engine::text::LayoutText(font, text, {}, style, {r.x, r.y, r.width, r.height}), clip);
}

// Rebuilds the whole interface for time t in pixels with the origin at the bottom left. Sizes
// scale with the window's height alone, while width only affects placement and the panel's
// stretch: at 960 high s is 1, at 1920 it is 2.
void BuildUi(UiDrawList& ui, engine::text::Font& font, TextureId rounded, glm::ivec2 size, float t, bool lens) {
  using engine::text::HorizontalAlign;
  ui.Clear();
  const float s = static_cast<float>(size.y) / 960.0f;  // designed for 540x960
  const float w = static_cast<float>(size.x);
  const float top = static_cast<float>(size.y);

  if (lens) {
    // Reticle: thin lines with a gap in the middle.
    const float cx = w / 2, cy = top / 2, len = 140 * s, gap = 18 * s, th = std::max(1.0f, 2 * s);
    const glm::vec4 ink{0.05f, 0.05f, 0.05f, 0.9f};
    ui.AddQuad({cx - len, cy - th / 2, len - gap, th}, ink);
    ui.AddQuad({cx + gap, cy - th / 2, len - gap, th}, ink);
    ui.AddQuad({cx - th / 2, cy - len, th, len - gap}, ink);
    ui.AddQuad({cx - th / 2, cy + gap, th, len - gap}, ink);
    ui.AddQuad({cx - 3 * s, cy - 3 * s, 6 * s, 6 * s}, {0.85f, 0.1f, 0.1f, 1});
  }

  // Title panel.
  const UiRect panel{20 * s, top - 150 * s, w - 40 * s, 130 * s};
  NineSlice(ui, rounded, panel, 16 * s, {0.08f, 0.1f, 0.16f, 0.72f});
  Label(ui, font, "SniperForge 狙击", {panel.x, panel.y + 58 * s, panel.width, 60 * s}, 44 * s, {1, 1, 1, 1}, HorizontalAlign::Center);
  // A ticker clipped to the panel's inner strip shows the scissor at work.
  const UiRect strip{panel.x + 16 * s, panel.y + 14 * s, panel.width - 32 * s, 40 * s};
  ui.AddQuad(strip, {1, 1, 1, 0.08f});
  // This is how far the text's left edge has moved in from the strip's right edge. The 330 head
  // start puts text in view at t = 0, so a short run shows it too. At s = 1 the strip is 468 wide,
  // so the scroll wraps at 1068, by when the text has moved 600 past the left edge.
  const float scroll = std::fmod((t * 60 + 330) * s, strip.width + 600 * s);
  Label(ui, font, "任务 1: Street sweep — 3 targets, 5 bullets", {strip.x + strip.width - scroll, strip.y, 700 * s, strip.height},
        22 * s, {1.0f, 0.86f, 0.45f, 1}, HorizontalAlign::Left, strip, false);

  // Money badge.
  const UiRect badge{w - 190 * s, top - 215 * s, 170 * s, 50 * s};
  NineSlice(ui, rounded, badge, 14 * s, {0.99f, 0.78f, 0.18f, 0.95f});
  Label(ui, font, "$ 12,480", badge, 28 * s, {0.2f, 0.13f, 0.02f, 1}, HorizontalAlign::Center, std::nullopt, false);

  // The big button.
  const float pulse = 1 + 0.03f * std::sin(t * 4);
  const float bw = 300 * s * pulse, bh = 96 * s * pulse;
  // Half the growth is taken off x and y, so the button pulses about a fixed centre, 158 * s above
  // the bottom edge.
  const UiRect button{(w - bw) / 2, 110 * s - (bh - 96 * s) / 2, bw, bh};
  // A darker copy 6 * s lower is drawn first and shows as a lip under the button.
  NineSlice(ui, rounded, {button.x, button.y - 6 * s, button.width, button.height}, 28 * s, {0.55f, 0.24f, 0.05f, 1});
  NineSlice(ui, rounded, button, 28 * s, {1.0f, 0.55f, 0.16f, 1});
  Label(ui, font, "开始 PLAY", button, 40 * s, {1, 1, 1, 1}, HorizontalAlign::Center);
}

// Takes the vector by value because it sorts, which leaves the caller's samples in frame order. An
// empty list gives 0, as after a run of one frame.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Picks the nearest rank without interpolating: adding 0.5 before the cast rounds. With 59
  // samples, p 0.95 gives 55.1 + 0.5, so index 55. The upper clamp matters at p = 1, where
  // rounding would stay at the last index only by the cast.
  const auto i = static_cast<std::size_t>(std::clamp(p * static_cast<double>(v.size() - 1) + 0.5, 0.0, static_cast<double>(v.size() - 1)));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else, so the first-frame figure includes option parsing, window and
  // renderer creation, font loading and texture building.
  const auto start = Clock::now();
  CLI::App app{"Draws a small street through the renderer, saves a screenshot, prints frame statistics."};
  engine::render::WindowConfig wc;
  int frames = 60;
  int msaa = 4;
  std::string screenshot;
  bool no_vsync = false, lens = false, no_imgui = false;
  app.add_flag("--gles", wc.gles, "OpenGL ES 3.0 context instead of OpenGL 3.3 core");
  app.add_option("--width", wc.width, "window width")->check(CLI::PositiveNumber);
  app.add_option("--height", wc.height, "window height")->check(CLI::PositiveNumber);
  app.add_option("--frames", frames, "frames to draw before exiting (0: until the window closes)")->check(CLI::NonNegativeNumber);
  app.add_option("--screenshot", screenshot, "PNG of the last frame");
  app.add_option("--msaa", msaa, "samples of the 3D pass")->check(CLI::Range(0, 16));
  app.add_flag("--no-vsync", no_vsync, "do not wait for the display");
  app.add_flag("--lens", lens, "view through the scope's lens");
  app.add_flag("--no-imgui", no_imgui, "leave out the Dear ImGui window");
  app.add_flag("--fullscreen", wc.fullscreen, "fullscreen window");
  CLI11_PARSE(app, argc, argv);
  // Set only after parsing, since the flag is phrased as a negative and has its value only then.
  wc.vsync = !no_vsync;
  wc.title = "SniperForge render demo";

  auto opened = engine::render::Window::Create(wc);
  if (!opened) {
    std::fprintf(stderr, "render-demo: %s\n", opened.error().message.c_str());
    return 1;
  }
  auto window = std::move(opened).value();
  engine::render::RendererConfig rc;
  rc.msaaSamples = msaa;
  auto made = engine::render::Renderer::Create(*window, rc);
  if (!made) {
    std::fprintf(stderr, "render-demo: %s\n", made.error().message.c_str());
    return 1;
  }
  auto renderer = std::move(made).value();
  std::printf("render-demo: %s (%s)\n", renderer->Describe().c_str(), wc.gles ? "GLES 3.0" : "GL 3.3 core");

  engine::text::Font font;
  engine::text::FontOptions fo = engine::text::DefaultFontOptions();
  fo.prebakeSizes = {};
  if (auto loaded = font.Load(fo); !loaded) {
    std::fprintf(stderr, "render-demo: %s\n", loaded.error().message.c_str());
    return 1;
  }
  renderer->SetFont(&font);

  // Road: asphalt with a dashed centre line, repeated along the street.
  std::vector<std::uint8_t> road(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool line = x >= 30 && x < 34 && y < 40;
      // Gives a repeatable speckle from -6 to 6, so the asphalt's grey stays between 78 and 90 and
      // the blue channel, 8 higher, cannot overflow a byte.
      const int grain = ((x * 37 + y * 91) % 13) - 6;
      const int g = line ? 236 : 84 + grain;
      std::uint8_t* p = &road[(static_cast<std::size_t>(y) * 64 + x) * 4];
      p[0] = static_cast<std::uint8_t>(g);
      p[1] = static_cast<std::uint8_t>(g + (line ? 0 : 2));
      p[2] = static_cast<std::uint8_t>(line ? 200 : g + 8);
      p[3] = 255;
    }
  }
  const TextureId road_tex = renderer->CreateTexture(64, 64, road.data(), {true, true, true});
  const auto rounded_px = RoundedSprite(64, 30);
  const TextureId rounded = renderer->CreateTexture(64, 64, rounded_px.data());

  // One frame object serves the whole run: sky, fog, light and post settings are set once here,
  // and the loop replaces only the meshes, lines, camera and interface.
  RenderFrame frame;
  frame.skyColor = glm::vec3(Rgb(0x9CC8EC));
  frame.fog.color = glm::vec3(Rgb(0xC9DDEE));
  frame.fog.start = 35;
  frame.fog.end = 170;
  frame.light.direction = {-0.55f, -0.8f, 0.35f};
  frame.light.color = {0.95f, 0.88f, 0.78f};
  frame.ambient = {0.42f, 0.47f, 0.57f};
  frame.post.enabled = lens;

  std::vector<double> frame_ms;
  double first_frame_ms = 0;
  auto last = Clock::now();
  engine::render::FrameStats stats;
  for (int i = 0; frames == 0 || i < frames; ++i) {
    for (const SDL_Event& e : window->PollEvents()) renderer->HandleEvent(e);
    if (window->QuitRequested()) break;
    const float t = static_cast<float>(i) / 60.0f;  // fixed step: every run draws the same frames
    BuildStreet(frame, t, road_tex);
    const float sway = 0.6f * std::sin(t * 0.7f);
    if (lens) {
      frame.camera = engine::render::Camera::LookAt({-7 + sway * 0.2f, 14, -12}, {0.5f, 1.2f, 38}, 14);
    } else {
      frame.camera = engine::render::Camera::LookAt({-6 + sway, 13, -14}, {1, 1, 32}, 52);
    }
    BuildUi(frame.ui, font, rounded, window->DrawableSize(), t, lens);
    if (!no_imgui) {
      // The callback holds stats by reference and i by value. As stats is refreshed only after
      // Render, a window drawn during Render shows the previous frame's counts, and zero or
      // default ones on the first frame.
      frame.imgui = [&stats, i] {
        ImGui::SetNextWindowPos({12, 250}, ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.75f);
        ImGui::Begin("Renderer", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        ImGui::Text("frame %d", i);
        ImGui::Text("draw calls %d, triangles %lld", stats.drawCalls, static_cast<long long>(stats.triangles));
        ImGui::Text("instances %d", stats.meshInstances);
        ImGui::TextColored({1, 0.8f, 0.3f, 1}, "调试标签: 正常");
        ImGui::End();
      };
    }
    renderer->Render(frame);
    stats = renderer->stats();
    const bool last_frame = frames != 0 && i == frames - 1;
    if (last_frame && !screenshot.empty()) {
      // The capture comes before Present because the back buffer's contents are not guaranteed to
      // survive a swap.
      if (auto shot = renderer->Screenshot(screenshot); !shot) {
        std::fprintf(stderr, "render-demo: %s\n", shot.error().message.c_str());
        return 1;
      }
    }
    renderer->Present();
    const auto now = Clock::now();
    // The first frame is timed from program start and kept out of the list, so start-up cost does
    // not distort the percentiles. Later frames run from one Present to the next and so include
    // event handling, scene building and any wait for the display.
    if (i == 0) {
      first_frame_ms = std::chrono::duration<double, std::milli>(now - start).count();
    } else {
      frame_ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    }
    last = now;
  }

  const glm::ivec2 d = window->DrawableSize();
  std::printf("render-demo: %dx%d, %zu frames, first frame %.1f ms after start\n", d.x, d.y, frame_ms.size() + 1, first_frame_ms);
  std::printf("render-demo: frame ms p50 %.2f p95 %.2f p99 %.2f\n", Percentile(frame_ms, 0.5), Percentile(frame_ms, 0.95),
              Percentile(frame_ms, 0.99));
  std::printf("render-demo: last frame %d draw calls, %lld triangles, %d mesh instances, %d lines, %d UI vertices\n",
              stats.drawCalls, static_cast<long long>(stats.triangles), stats.meshInstances, stats.lines, stats.uiVertices);
  if (!screenshot.empty()) std::printf("render-demo: screenshot %s\n", screenshot.c_str());
  // The font is declared after the renderer, so at scope exit it would be destroyed first, while
  // the renderer that was given its address still existed.
  renderer.reset();  // before the window: it needs the GL context
  return 0;
}
