// GLSL sources of the renderer, written once in the GLSL ES 3.00 dialect that
// GLSL 3.30 core also accepts; ShaderPrefix() puts the right #version on top at
// load time. Internal to engine/render.
#pragma once

namespace engine::render::shaders {

inline const char* ShaderPrefix(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec2 i_uv_scale;
uniform mat4 u_view_proj;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
out vec3 v_world;
out vec3 v_light;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
  v_world = world.xyz;
  // Lambert with a sky/ground tinted ambient, per vertex: the shapes are flat
  // faces and smooth low-poly solids, where it looks the same as per pixel.
  vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
  float diffuse = max(dot(n, -u_light_dir), 0.0);
  v_light = u_ambient * mix(0.72, 1.12, n.y * 0.5 + 0.5) + u_light_color * diffuse;
  v_uv = a_uv * i_uv_scale;
  v_color = i_color;
  gl_Position = u_view_proj * world;
}
)";

// The lit texture, then linear distance fog (per pixel: a large ground face
// spans the whole fog range).
inline constexpr const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_light;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec3 u_camera;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform float u_fog_on;
out vec4 o_color;
void main() {
  vec4 base = v_color * texture(u_texture, v_uv);
  vec3 lit = base.rgb * v_light;
  float dist = length(v_world - u_camera);
  float fog = u_fog_on * clamp((dist - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  o_color = vec4(mix(lit, u_fog_color, fog), base.a);
}
)";

inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// One triangle covering the screen, no vertex buffer needed.
inline constexpr const char* kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The same triangle at the far plane: the sky drawn after the opaque meshes
// passes the depth test only where nothing was drawn.
inline constexpr const char* kSkyVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky behind the 3D pass: each pixel's view ray from the inverse view-projection.
inline constexpr const char* kSkyFragment = R"(
in vec2 v_uv;
uniform mat4 u_inv_view_proj;
uniform vec3 u_eye;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_skyline_color;
uniform float u_clouds;
uniform float u_skyline;
out vec4 o_color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float fbm(vec2 p) {
  float v = 0.0, a = 0.5;
  for (int k = 0; k < 5; ++k) {
    v += a * noise(p);
    p = p * 2.03 + vec2(1.7, 9.2);
    a *= 0.5;
  }
  return v;
}
void main() {
  vec4 w = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(w.xyz / w.w - u_eye);
  float e = dir.y;
  vec3 col = mix(u_horizon, u_zenith, pow(clamp(e / 0.55, 0.0, 1.0), 0.65));
  if (e > 0.015 && u_clouds > 0.0) {
    vec2 p = dir.xz / e * 0.9;
    float c = fbm(p * 0.45 + vec2(3.1, 7.7));
    float cover = smoothstep(0.66 - 0.3 * u_clouds, 0.84 - 0.3 * u_clouds, c) * smoothstep(0.015, 0.08, e);
    col = mix(col, mix(vec3(1.0), u_horizon, 0.25 * (1.0 - c)), cover * 0.9);
  }
  if (u_skyline > 0.0) {
    // Blocks of the far city, a few narrow towers among them; the nearer row darker.
    float az = atan(dir.z, dir.x);
    for (int row = 0; row < 2; ++row) {
      float width = row == 0 ? 55.0 : 90.0;
      float cell = floor(az * width);
      float r = hash(vec2(cell, float(row) * 17.0 + 3.0));
      float h = u_skyline * (row == 0 ? 0.35 + 0.65 * r : 0.2 + 0.45 * r);
      if (hash(vec2(cell, 41.0 + float(row))) > 0.86) h *= 1.6;
      if (e < h && e > -0.08) col = mix(u_skyline_color, u_horizon, row == 0 ? 0.45 : 0.15);
    }
  }
  o_color = vec4(col, 1.0);
}
)";

inline constexpr const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() { o_color = vec4(texture(u_scene, v_uv).rgb, 1.0); }
)";

// The scope's lens. The sampling radius grows as r * (1 - k + k r^2): the
// centre is magnified, the corners stay put, nothing is sampled off-image.
inline constexpr const char* kLensFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform float u_vignette;
uniform float u_distortion;
uniform float u_aspect;
out vec4 o_color;
void main() {
  vec2 c = v_uv - 0.5;
  vec2 shaped = c * vec2(u_aspect, 1.0);
  float r = length(shaped) / length(vec2(u_aspect, 1.0) * 0.5);
  vec2 uv = 0.5 + c * (1.0 - u_distortion + u_distortion * r * r);
  vec3 color = texture(u_scene, uv).rgb;
  float shade = 1.0 - u_vignette * smoothstep(0.2, 1.0, r);
  o_color = vec4(color * shade, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Single-channel textures (the font atlas) are coverage; the rest are RGBA.
inline constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (u_coverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  o_color = v_color * t;
}
)";

}  // namespace engine::render::shaders
