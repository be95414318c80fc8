// The GL renderer. Sections, in file order:
//   helpers          Program, LazyProgram, CompileStage, BuildProgram, StreamBuffer (anonymous namespace)
//   draw data        Instance, PrimitiveBuffers, Texture, LineVertex, Batch
//   Renderer::Impl   Init (programs, buffers, ImGui), primitives (CreatePrimitive, PointInstances),
//                    textures (MakeTexture, UploadMips, SyncFont, TextureFor), render targets
//                    (EnsureTargets, DestroyTargets), meshes (MakeInstance, DetailFor,
//                    BuildBatches, DrawMeshes), DrawLines, DrawPost (lens effect), DrawUi,
//                    Dear ImGui (EnsureImGui, DrawImGui, AddImGuiCjkFont), Render (the frame's
//                    passes in order), Screenshot
//   Renderer         Create, SetFont, textures, Present, HandleEvent, Describe
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include "engine/platform/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shaders.h"

namespace engine::render {

namespace {

// Copies share the GL name, which ~Impl deletes. Uniform returns -1 for a name the linked program
// does not use, and GL ignores a set call on -1, so callers need no check.
struct Program {
  GLuint id = 0;
  GLint Uniform(const char* name) const { return gl::GetUniformLocation(id, name); }
};

// A program that most runs never draw with (debug lines, the scope's lens):
// linked the first time it is wanted, as each link costs the start-up a few
// milliseconds and software GL a megabyte.
struct LazyProgram {
  const char* vs;
  const char* fs;
  Program program;
  bool tried = false;
};

// Compiles one stage; the caller owns the returned shader. On failure it is deleted here and the
// driver's log goes into the error.
Result<GLuint> CompileStage(GLenum stage, const char* prefix, const char* body) {
  const GLuint s = gl::CreateShader(stage);
  // GL joins the strings in order, so the prefix comes before the first line of the body.
  const char* parts[] = {prefix, body};
  gl::ShaderSource(s, 2, parts, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    gl::DeleteShader(s);
    return MakeError(Errc::Invalid, std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
  }
  return s;
}

// Links both stages into a program the caller owns. Each early return first deletes what was
// already made: a failed fragment stage deletes the vertex shader, a failed link the program.
Result<Program> BuildProgram(bool gles, const char* vs, const char* fs) {
  const char* prefix = shaders::ShaderPrefix(gles);
  const auto v = CompileStage(GL_VERTEX_SHADER, prefix, vs);
  if (!v) return v.error();
  const auto f = CompileStage(GL_FRAGMENT_SHADER, prefix, fs);
  if (!f) {
    gl::DeleteShader(*v);
    return f.error();
  }
  Program p;
  p.id = gl::CreateProgram();
  gl::AttachShader(p.id, *v);
  gl::AttachShader(p.id, *f);
  gl::LinkProgram(p.id);
  // Deleting an attached shader only marks it: GL frees it together with the program.
  gl::DeleteShader(*v);
  gl::DeleteShader(*f);
  GLint ok = 0;
  gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    gl::DeleteProgram(p.id);
    return MakeError(Errc::Invalid, std::string("shader link: ") + log);
  }
  return p;
}

// Per-instance data of a mesh draw, as the mesh shader's i_* attributes read it.
struct Instance {
  // Four columns of a mat4, then three of a mat3. PointInstances reads them in steps of 16 and 12
  // bytes, so they must stay tightly packed.
  float model[16];
  float normal[9];
  float color[4];
  float uvScale[2];
};
// 16 + 9 + 4 + 2 = 31 floats, 124 bytes. A new field has to be added here, in MakeInstance and in
// PointInstances together.
static_assert(sizeof(Instance) == 31 * sizeof(float));

struct PrimitiveBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// A non-zero fbo marks a render target, and DrawView refuses to draw into anything else. Copies
// share the GL names, so only the entry in the textures map is to be deleted.
struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
  bool coverage = false;  // single channel
  bool mipmaps = false;
  GLuint fbo = 0, depth = 0;  // a render target's
};

struct LineVertex {
  glm::vec3 position;
  glm::vec4 color;
};

// A run of instances drawn with one call.
struct Batch {
  Primitive primitive;
  int detail;
  TextureId texture;
  bool mirrored;  // negative scale flips the winding
  std::size_t first, count;
};

// With a buffer bound, GL reads the pointer argument of VertexAttribPointer as a byte offset into
// that buffer; this cast makes one.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Replaces the buffer's contents and leaves it bound. capacity belongs to this one buffer and only
// grows: with 1000 bytes held and 1500 needed it becomes 2000, with 5000 needed it becomes 5000.
// Attribute pointers set earlier stay valid, since the buffer keeps its name.
void StreamBuffer(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  gl::BindBuffer(target, buffer);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  // Orphaning each frame lets the driver hand out fresh storage instead of
  // stalling until the GPU is done with last frame's data.
  gl::BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) gl::BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Holds the renderer's GL state. Init runs once; after that each Render draws the offscreen views,
// the 3D pass, the lens or a plain copy, the UI and ImGui, in that order. The GL context must be
// current for Init, for drawing and for the destructor.
struct Renderer::Impl {
  // A reference, so the window and its GL context must outlive the renderer.
  Window& window;
  RendererConfig config;
  bool gles = false;

  Program mesh, copy, ui, sky;
  LazyProgram line{shaders::kLineVertex, shaders::kLineFragment, {}, false};
  LazyProgram lens{shaders::kFullscreenVertex, shaders::kLensFragment, {}, false};
  // Indexed by Buffers(). Shapes without detail levels repeat their level 0 names in the other
  // slots.
  std::array<PrimitiveBuffers, kPrimitiveCount * kPrimitiveDetails> primitives{};
  // emptyVao has no attributes: the core profile refuses to draw without a bound vertex array,
  // even for full-screen triangles that read no buffer.
  GLuint instanceVbo = 0, lineVao = 0, lineVbo = 0, uiVao = 0, uiVbo = 0, emptyVao = 0;
  std::size_t instanceCapacity = 0, lineCapacity = 0, uiCapacity = 0;

  std::unordered_map<TextureId, Texture> textures;
  // Ids count up and are not handed out again, so a stale id misses in TextureFor and shows white
  // rather than a newer picture.
  TextureId nextTexture = kFontTexture + 1;
  const text::Font* font = nullptr;
  std::uint64_t fontVersion = 0;

  // Offscreen targets of the 3D pass.
  glm::ivec2 targetSize{0};
  glm::ivec2 drawnSize{0};  // the window's size at the last Render
  // 0 means the scene is drawn straight into sceneFbo; above 0 it goes to msaaFbo and is resolved
  // into sceneFbo. EnsureTargets may lower it to 0 for good.
  int samples = 0;
  GLuint msaaFbo = 0, msaaColor = 0, depthRb = 0;
  GLuint sceneFbo = 0, sceneTexture = 0;

  // False until the first frame with an imgui callback; until then there is no ImGui context for
  // HandleEvent or the destructor to touch.
  bool imguiReady = false;
  bool imguiCjkPending = false;
  FrameStats stats;
  // True between a completed Render and Present, when Screenshot can read the back buffer.
  bool framePending = false;

  // Scratch kept between frames to avoid reallocating.
  std::vector<std::size_t> order;
  // details and distances are indexed like frame.meshes, instances by position in order.
  std::vector<int> details;
  std::vector<float> distances;
  std::vector<Instance> instances;
  std::vector<Batch> batches;
  std::vector<LineVertex> lineVertices;
  RenderFrame viewFrame;  // an offscreen view's meshes, as DrawMeshes reads them

  Impl(Window& w, const RendererConfig& c) : window(w), config(c), gles(w.IsGles()) {}

  ~Impl() {
    // The backends go first and the context last, because their shutdown still uses it.
    if (imguiReady) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    // GL ignores the name 0 in delete calls, so this also works for an Impl whose Init stopped
    // halfway.
    DestroyTargets();
    for (auto& [id, t] : textures) DeleteTexture(t);
    for (int i = 0; i < kPrimitiveCount; ++i) {
      for (int d = 0; d < kPrimitiveDetails; ++d) {
        if (d > 0 && !HasDetailLevels(static_cast<Primitive>(i))) continue;
        PrimitiveBuffers& p = Buffers(static_cast<Primitive>(i), d);
        gl::DeleteVertexArrays(1, &p.vao);
        gl::DeleteBuffers(1, &p.vbo);
        gl::DeleteBuffers(1, &p.ibo);
      }
    }
    const GLuint buffers[] = {instanceVbo, lineVbo, uiVbo};
    gl::DeleteBuffers(3, buffers);
    const GLuint vaos[] = {lineVao, uiVao, emptyVao};
    gl::DeleteVertexArrays(3, vaos);
    for (Program* p : {&mesh, &line.program, &copy, &lens.program, &ui, &sky}) gl::DeleteProgram(p->id);
  }

  // Needs gl::Load done. On an error the caller drops the Impl, and the destructor frees what
  // exists by then.
  Result<void> Init() {
    const struct {
      Program& program;
      const char* vertex;
      const char* fragment;
    } programs[] = {{mesh, shaders::kMeshVertex, shaders::kMeshFragment},
                    {copy, shaders::kFullscreenVertex, shaders::kCopyFragment},
                    {ui, shaders::kUiVertex, shaders::kUiFragment},
                    {sky, shaders::kSkyVertex, shaders::kSkyFragment}};
    for (const auto& p : programs) {
      auto built = BuildProgram(gles, p.vertex, p.fragment);
      if (!built) return built.error();
      p.program = *built;
    }
    gl::GenBuffers(1, &instanceVbo);
    // Level 0 has to come before the others, since CreatePrimitive copies it for shapes without
    // detail levels.
    for (int i = 0; i < kPrimitiveCount; ++i)
      for (int d = 0; d < kPrimitiveDetails; ++d) CreatePrimitive(static_cast<Primitive>(i), d);

    gl::GenVertexArrays(1, &lineVao);
    gl::GenBuffers(1, &lineVbo);
    gl::BindVertexArray(lineVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo);
    gl::EnableVertexAttribArray(0);
    // VertexAttribPointer records the buffer bound at that moment into the bound vertex array.
    // That is why both are bound first, and why later draws only bind lineVao.
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, color)));

    gl::GenVertexArrays(1, &uiVao);
    gl::GenBuffers(1, &uiVbo);
    gl::BindVertexArray(uiVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));

    gl::GenVertexArrays(1, &emptyVao);
    gl::BindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Has to exist before any draw: TextureFor falls back on this entry with at(), which throws
    // when it is missing.
    textures[kWhiteTexture] = MakeTexture(1, 1, white, false, {false, true, false});
    GLint maxSamples = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 where the driver's maximum is 4 gives 4; a negative request gives 0. One sample
    // smooths nothing, so it becomes 0 and saves the separate target and resolve.
    samples = std::clamp(config.msaaSamples, 0, std::max(0, static_cast<int>(maxSamples)));
    if (samples == 1) samples = 0;
    if (const GLenum e = gl::GetError(); e != GL_NO_ERROR)
      return MakeError(Errc::Failed, "OpenGL error " + std::to_string(e) + " while setting up the renderer");
    return {};
  }

  // Row by shape, column by detail: with 3 levels, Capsule (2) at detail 1 is slot 2 * 3 + 1 = 7.
  // Neither argument is checked.
  PrimitiveBuffers& Buffers(Primitive kind, int detail) {
    return primitives[static_cast<std::size_t>(static_cast<int>(kind) * kPrimitiveDetails + detail)];
  }

  void CreatePrimitive(Primitive kind, int detail) {
    if (detail > 0 && !HasDetailLevels(kind)) {
      Buffers(kind, detail) = Buffers(kind, 0);  // shared, deleted once
      return;
    }
    const MeshData data = BuildPrimitive(kind, detail);
    PrimitiveBuffers& p = Buffers(kind, detail);
    p.indexCount = static_cast<GLsizei>(data.indices.size());
    gl::GenVertexArrays(1, &p.vao);
    gl::GenBuffers(1, &p.vbo);
    gl::GenBuffers(1, &p.ibo);
    gl::BindVertexArray(p.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, p.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                   GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array, so p.vao has to stay bound here.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    // Attributes 3 to 6 are the model matrix, 7 to 9 the normal matrix, 10 the colour and 11 the
    // uv scale. A divisor of 1 advances them once per instance instead of per vertex.
    // PointInstances sets their pointers before each draw.
    for (GLuint a = 3; a <= 11; ++a) {
      gl::EnableVertexAttribArray(a);
      gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);
  }

  // Points the instance attributes of the bound VAO at instance `first`.
  void PointInstances(std::size_t first) {
    // GL 3.3 and ES 3.0 have no draw call with a base instance, so the start of a batch goes into
    // the offsets: with first = 10, base is 10 * 124 = 1240 bytes. A matrix takes one attribute
    // per column.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
      gl::VertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, normal) + c * 12));
    gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
    gl::VertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, uvScale)));
  }

  Texture MakeTexture(int w, int h, const std::uint8_t* pixels, bool coverage, const TextureOptions& o) {
    Texture t;
    t.width = w;
    t.height = h;
    t.coverage = coverage;
    t.mipmaps = o.mipmaps;
    gl::GenTextures(1, &t.id);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    // GL's default alignment of 4 would expect padded rows: a coverage row 5 pixels wide would be
    // read as 8 bytes.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverage) {
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    const GLint mag = o.smooth ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter without the smaller levels would leave the texture incomplete, and it would
    // sample as black.
    const GLint min = o.mipmaps ? (o.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (o.mipmaps) UploadMips(t, pixels);
    return t;
  }

  // Mip levels averaged here rather than by glGenerateMipmap: on software GL its
  // first call builds a blit pipeline, a tenth of a second of start-up.
  static void UploadMips(const Texture& t, const std::uint8_t* pixels) {
    // The averaging below expects four bytes per pixel, so single-channel textures use GL's own
    // generator.
    if (t.coverage) {
      gl::GenerateMipmap(GL_TEXTURE_2D);
      return;
    }
    std::vector<std::uint8_t> level(pixels, pixels + static_cast<std::size_t>(t.width) * t.height * 4), next;
    int w = t.width, h = t.height;
    for (GLint n = 1; w > 1 || h > 1; ++n) {
      // Each level halves both sides, rounding down and stopping at 1, as GL expects: 8x2 gives
      // 4x1, 2x1, 1x1.
      const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
      next.assign(static_cast<std::size_t>(nw) * nh * 4, 0);
      for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
          for (int c = 0; c < 4; ++c) {
            // Averages a 2x2 block per channel. The min() clamps matter once a side is down to 1,
            // where the block reads the same row or column twice. Adding 2 before dividing rounds
            // to nearest: 10, 10, 10, 12 sum to 42 and give 11.
            unsigned sum = 0;
            for (int dy = 0; dy < 2; ++dy)
              for (int dx = 0; dx < 2; ++dx)
                sum += level[(static_cast<std::size_t>(std::min(2 * y + dy, h - 1)) * w + std::min(2 * x + dx, w - 1)) * 4 + c];
            next[(static_cast<std::size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
          }
        }
      }
      gl::TexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
      level.swap(next);
      w = nw;
      h = nh;
    }
  }

  // Brings the font texture up to date before the UI is drawn. While the version matches nothing
  // happens; otherwise an atlas of unchanged size is overwritten in place, and one of a new size
  // gets a new texture, since TexSubImage2D cannot resize.
  void SyncFont() {
    if (!font || !font->Loaded()) return;
    if (font->Version() == fontVersion && textures.count(kFontTexture)) return;
    auto it = textures.find(kFontTexture);
    if (it != textures.end() && (it->second.width != font->AtlasWidth() || it->second.height != font->AtlasHeight())) {
      gl::DeleteTextures(1, &it->second.id);
      textures.erase(it);
      it = textures.end();
    }
    if (it == textures.end()) {
      textures[kFontTexture] = MakeTexture(font->AtlasWidth(), font->AtlasHeight(), font->AtlasPixels(), true, {});
    } else {
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindTexture(GL_TEXTURE_2D, it->second.id);
      gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font->AtlasWidth(), font->AtlasHeight(), GL_RED, GL_UNSIGNED_BYTE,
                        font->AtlasPixels());
    }
    fontVersion = font->Version();
  }

  static void DeleteTexture(Texture& t) {
    gl::DeleteTextures(1, &t.id);
    if (t.fbo) gl::DeleteFramebuffers(1, &t.fbo);
    if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
    t = {};
  }

  Texture MakeRenderTarget(int w, int h) {
    Texture t;
    t.width = w;
    t.height = h;
    gl::GenTextures(1, &t.id);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &t.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    gl::GenRenderbuffers(1, &t.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // A sample count of 0 gives plain storage, so this one entry point serves single-sampled and
    // multisampled buffers alike.
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
  }

  // One offscreen view into its target: the meshes alone, lit plainly, no fog or sky.
  void DrawView(const OffscreenView& v) {
    const auto it = textures.find(v.target);
    if (it == textures.end() || !it->second.fbo) return;
    const Texture& t = it->second;
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::Viewport(0, 0, t.width, t.height);
    gl::ClearColor(v.background.r, v.background.g, v.background.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // viewFrame is reused so that its mesh vector keeps its memory. Fog is on by default in
    // RenderFrame, so it must be turned off here. DrawMeshes gets the target's own height, so that
    // detail suits the small picture.
    viewFrame.camera = v.camera;
    viewFrame.meshes = v.meshes;
    viewFrame.light = v.light;
    viewFrame.ambient = v.ambient;
    viewFrame.fog.enabled = false;
    viewFrame.sky.enabled = false;
    const glm::mat4 view = v.camera.ViewMatrix();
    const glm::mat4 viewProj = v.camera.Projection(static_cast<float>(t.width) / static_cast<float>(t.height)) * view;
    DrawMeshes(viewFrame, viewProj, glm::vec3(glm::inverse(view)[3]), static_cast<float>(t.height));
  }

  const Texture& TextureFor(TextureId id) const {
    const auto it = textures.find(id);
    return it != textures.end() ? it->second : textures.at(kWhiteTexture);
  }

  // Zeroing targetSize as well makes the next EnsureTargets rebuild everything.
  void DestroyTargets() {
    const GLuint fbos[] = {msaaFbo, sceneFbo};
    gl::DeleteFramebuffers(2, fbos);
    const GLuint rbs[] = {msaaColor, depthRb};
    gl::DeleteRenderbuffers(2, rbs);
    gl::DeleteTextures(1, &sceneTexture);
    msaaFbo = sceneFbo = msaaColor = depthRb = sceneTexture = 0;
    targetSize = {0, 0};
  }

  void EnsureTargets(glm::ivec2 size) {
    if (size == targetSize) return;
    DestroyTargets();
    targetSize = size;
    gl::GenTextures(1, &sceneTexture);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, sceneTexture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &sceneFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture, 0);

    gl::GenRenderbuffers(1, &depthRb);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depthRb);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    if (samples > 0) {
      gl::GenRenderbuffers(1, &msaaColor);
      gl::BindRenderbuffer(GL_RENDERBUFFER, msaaColor);
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
      gl::GenFramebuffers(1, &msaaFbo);
      gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    }
    // Attaches depth to whichever framebuffer is still bound: msaaFbo when multisampling,
    // otherwise sceneFbo. Depth and colour must share one sample count, or the framebuffer is
    // incomplete.
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && samples > 0) {
      // Some drivers refuse this sample count for these formats: go without.
      samples = 0;
      // DestroyTargets clears targetSize, otherwise the nested call would return at once. With
      // samples now 0 it cannot come back here, so the recursion goes one level deep.
      DestroyTargets();
      EnsureTargets(size);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  static Instance MakeInstance(const MeshDraw& d) {
    Instance in{};
    std::memcpy(in.model, glm::value_ptr(d.model), sizeof in.model);
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: for scale (2,
    // 1, 1) a normal's x is multiplied by 0.5 while y and z stay.
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(d.model));
    std::memcpy(in.normal, glm::value_ptr(n), sizeof in.normal);
    std::memcpy(in.color, glm::value_ptr(d.color), sizeof in.color);
    in.uvScale[0] = d.uvScale.x;
    in.uvScale[1] = d.uvScale.y;
    return in;
  }

  // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1 and is
  // mirrored, (-1, -1, 1) gives 1 and is not.
  static bool Mirrored(const MeshDraw& d) { return glm::determinant(glm::mat3(d.model)) < 0; }

  // Coarser round shapes where they are small on screen: a few pixels of
  // radius cannot show sixteen segments, and vertices are what a software or
  // phone GPU runs short of.
  static int DetailFor(const MeshDraw& d, float distance, float pixelsPerUnitAt1m) {
    if (!HasDetailLevels(d.primitive)) return 0;
    // The radius of the round part: the segments shape the cross-section, the
    // rings a sphere's or a capsule's cap (half a unit tall before scaling).
    const glm::mat3 m(d.model);
    const float across = std::max(glm::length(m[0]), glm::length(m[2]));
    // The lengths of the matrix columns are the scales along the local axes. A cylinder leaves out
    // its Y scale, as a longer one has no rounder outline; for the others the largest axis counts.
    const float r = 0.5f * (d.primitive == Primitive::Cylinder ? across : std::max(across, glm::length(m[1])));
    // The eye may be inside the shape; this also keeps a distance of 0 out of the division.
    if (distance <= r) return 0;
    const float pixels = r / distance * pixelsPerUnitAt1m;
    // For a unit sphere in a view 720 pixels high at 60 degrees, pixelsPerUnitAt1m is 360 /
    // tan(30) = 624. At distance 10 the radius is 31 pixels, detail 0; at 20 it is 16, detail 1;
    // at 50 it is 6, detail 2.
    return pixels >= 24 ? 0 : pixels >= 8 ? 1 : 2;
  }

  // Opaque draws grouped by state, nearest first inside each group so the depth
  // test rejects hidden pixels early; blended ones after them, farthest first.
  void BuildBatches(const RenderFrame& frame, float viewportHeight, std::size_t& opaqueBatches) {
    const auto& meshes = frame.meshes;
    // Taken from the view matrix, not camera.position, which is ignored when camera.view is set.
    const glm::vec3 eye = glm::vec3(glm::inverse(frame.camera.ViewMatrix())[3]);
    const float pixelsPerUnit = viewportHeight * 0.5f / std::tan(glm::radians(frame.camera.fovDegrees) * 0.5f);
    distances.resize(meshes.size());
    details.resize(meshes.size());
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      distances[i] = glm::length(glm::vec3(meshes[i].model[3]) - eye);
      details[i] = DetailFor(meshes[i], distances[i], pixelsPerUnit);
    }
    order.resize(meshes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Unstable partition and sorts with the index as the last key: the same order
    // as stable ones, without their temporary buffers.
    const auto opaqueEnd = std::partition(order.begin(), order.end(), [&](std::size_t i) { return meshes[i].color.a >= 1.0f; });
    // State first, then distance, so that draws which can share a batch end up next to each other.
    // The index makes each key unique, so equal draws keep the order of frame.meshes.
    auto key = [&](std::size_t i) {
      const MeshDraw& d = meshes[i];
      return std::tuple(static_cast<int>(d.primitive), details[i], d.texture, Mirrored(d), distances[i], i);
    };
    std::sort(order.begin(), opaqueEnd, [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    // Blending depends on order, so distance alone decides here, at the price of more state
    // changes.
    std::sort(opaqueEnd, order.end(), [&](std::size_t a, std::size_t b) {
      return distances[a] != distances[b] ? distances[a] > distances[b] : a < b;
    });

    instances.clear();
    batches.clear();
    const std::size_t nOpaque = static_cast<std::size_t>(opaqueEnd - order.begin());
    opaqueBatches = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const MeshDraw& d = meshes[order[k]];
      const int detail = details[order[k]];
      // Pushed for every k, so instance k belongs to order[k] and a batch can use k as its first.
      instances.push_back(MakeInstance(d));
      const bool mirrored = Mirrored(d);
      // A blended run may not continue across the opaque boundary. Blended draws
      // come in distance order, so their runs take the finest detail among them
      // rather than break at every change.
      const bool blended = k >= nOpaque;
      // Two opaque boxes, one opaque sphere and one blended box of the same texture give the
      // batches 0-1, 2 and 3, with opaqueBatches at 2. The test k != nOpaque keeps a blended box
      // from joining an opaque one just before it.
      const bool joins = !batches.empty() && k != nOpaque && batches.back().primitive == d.primitive &&
                         (blended || batches.back().detail == detail) && batches.back().texture == d.texture &&
                         batches.back().mirrored == mirrored;
      if (joins) {
        ++batches.back().count;
        batches.back().detail = std::min(batches.back().detail, detail);
      } else {
        batches.push_back({d.primitive, detail, d.texture, mirrored, k, 1});
        if (k < nOpaque) ++opaqueBatches;
      }
    }
  }

  // Draws meshes and sky into the bound framebuffer, which the caller has cleared. Opaque batches
  // come first, then the sky, then the blended ones, so that these mix with the sky behind them.
  // Used by both Render and DrawView.
  void DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProj, const glm::vec3& eye, float viewportHeight) {
    std::size_t opaqueBatches = 0;
    BuildBatches(frame, viewportHeight, opaqueBatches);
    if (batches.empty()) {
      if (frame.sky.enabled) DrawSky(frame.sky, viewProj, eye);
      return;
    }
    StreamBuffer(GL_ARRAY_BUFFER, instanceVbo, instanceCapacity, instances.data(), instances.size() * sizeof(Instance));

    gl::UseProgram(mesh.id);
    gl::UniformMatrix4fv(mesh.Uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // normalize on a zero vector gives NaN, so a light without a direction shines straight down.
    const glm::vec3 dir = glm::length(frame.light.direction) > 0 ? glm::normalize(frame.light.direction) : glm::vec3(0, -1, 0);
    gl::Uniform3f(mesh.Uniform("u_light_dir"), dir.x, dir.y, dir.z);
    gl::Uniform3f(mesh.Uniform("u_light_color"), frame.light.color.r, frame.light.color.g, frame.light.color.b);
    gl::Uniform3f(mesh.Uniform("u_ambient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    gl::Uniform3f(mesh.Uniform("u_camera"), eye.x, eye.y, eye.z);
    gl::Uniform3f(mesh.Uniform("u_fog_color"), frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
    gl::Uniform2f(mesh.Uniform("u_fog_range"), frame.fog.start, frame.fog.end);
    gl::Uniform1f(mesh.Uniform("u_fog_on"), frame.fog.enabled ? 1.0f : 0.0f);
    gl::Uniform1i(mesh.Uniform("u_texture"), 0);
    gl::ActiveTexture(GL_TEXTURE0);

    for (std::size_t b = 0; b < batches.size(); ++b) {
      const Batch& batch = batches[b];
      // The first blended batch. The sky has to come before blending is switched on and before
      // depth writes go off, because DrawSky itself ends with depth writes on.
      if (b == opaqueBatches) {
        if (frame.sky.enabled) {
          DrawSky(frame.sky, viewProj, eye);
          // DrawSky left its own program current; the mesh uniforms are stored in the mesh program
          // and need no second upload.
          gl::UseProgram(mesh.id);
        }
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by nearer opaque ones, but do not hide each other.
        gl::DepthMask(GL_FALSE);
      }
      const PrimitiveBuffers& p = Buffers(batch.primitive, batch.detail);
      gl::BindVertexArray(p.vao);
      PointInstances(batch.first);
      gl::BindTexture(GL_TEXTURE_2D, TextureFor(batch.texture).id);
      // A mirrored model turns counter-clockwise triangles clockwise; without the switch, culling
      // would remove their front sides.
      gl::FrontFace(batch.mirrored ? GL_CW : GL_CCW);
      gl::DrawElementsInstanced(GL_TRIANGLES, p.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(batch.count));
      ++stats.drawCalls;
      stats.triangles += static_cast<std::int64_t>(p.indexCount / 3) * static_cast<std::int64_t>(batch.count);
    }
    // Without any blended batch the loop never reached the sky step, so it is drawn here.
    if (opaqueBatches == batches.size() && frame.sky.enabled) DrawSky(frame.sky, viewProj, eye);
    stats.meshInstances = static_cast<int>(instances.size());
    gl::FrontFace(GL_CCW);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
  }

  // Null if it does not link (the sources are the game's own, so only a broken
  // driver): what it would draw is left out, said once.
  const Program* Use(LazyProgram& p) {
    if (!p.tried) {
      // Set before building, so that neither a failed build nor its warning is repeated each
      // frame.
      p.tried = true;
      if (auto built = BuildProgram(gles, p.vs, p.fs))
        p.program = *built;
      else
        LogWarning("renderer: " + built.error().message + "; drawn without it");
    }
    return p.program.id ? &p.program : nullptr;
  }

  void DrawLines(const RenderFrame& frame, const glm::mat4& viewProj) {
    // Use is called only when there are lines, so runs without any never link the program.
    const Program* lineProgram = frame.lines.empty() ? nullptr : Use(line);
    if (!lineProgram) return;
    lineVertices.clear();
    for (const DebugLine& l : frame.lines) {
      lineVertices.push_back({l.from, l.color});
      lineVertices.push_back({l.to, l.color});
    }
    gl::UseProgram(lineProgram->id);
    gl::UniformMatrix4fv(lineProgram->Uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::BindVertexArray(lineVao);
    StreamBuffer(GL_ARRAY_BUFFER, lineVbo, lineCapacity, lineVertices.data(), lineVertices.size() * sizeof(LineVertex));
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices.size()));
    gl::Disable(GL_BLEND);
    ++stats.drawCalls;
    stats.lines += static_cast<int>(frame.lines.size());
  }

  // After the opaque meshes, at the far plane behind a depth test: the sky's
  // noise is shaded only where no building covers it.
  void DrawSky(const Sky& s, const glm::mat4& viewProj, const glm::vec3& eye) {
    gl::DepthMask(GL_FALSE);
    // FrontFace may still be GL_CW from a mirrored batch, and culling would then drop the sky's
    // triangle.
    gl::FrontFace(GL_CCW);
    gl::UseProgram(sky.id);
    const glm::mat4 inv = glm::inverse(viewProj);
    gl::UniformMatrix4fv(sky.Uniform("u_inv_view_proj"), 1, GL_FALSE, glm::value_ptr(inv));
    gl::Uniform3f(sky.Uniform("u_eye"), eye.x, eye.y, eye.z);
    gl::Uniform3f(sky.Uniform("u_zenith"), s.zenith.r, s.zenith.g, s.zenith.b);
    gl::Uniform3f(sky.Uniform("u_horizon"), s.horizon.r, s.horizon.g, s.horizon.b);
    gl::Uniform3f(sky.Uniform("u_skyline_color"), s.skylineColor.r, s.skylineColor.g, s.skylineColor.b);
    gl::Uniform1f(sky.Uniform("u_clouds"), std::clamp(s.clouds, 0.0f, 1.0f));
    gl::Uniform1f(sky.Uniform("u_skyline"), std::max(s.skyline, 0.0f));
    gl::BindVertexArray(emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    gl::DepthMask(GL_TRUE);
  }

  // Draws the scene texture over the whole window, through the lens when it is enabled and links,
  // otherwise by the plain copy. A scene smaller than the window is stretched by the texture's
  // linear filter.
  void DrawPost(const RenderFrame& frame, glm::ivec2 size) {
    const Program* lensProgram = frame.post.enabled ? Use(lens) : nullptr;
    const Program& p = lensProgram ? *lensProgram : copy;
    gl::UseProgram(p.id);
    gl::Uniform1i(p.Uniform("u_scene"), 0);
    if (lensProgram) {
      gl::Uniform1f(p.Uniform("u_vignette"), std::clamp(frame.post.vignette, 0.0f, 1.0f));
      // By the formula on PostEffect the centre grows by 1 / (1 - distortion): 0.12 gives about
      // 1.14 and the cap of 0.45 about 1.82. The cap keeps the divisor well away from 0.
      gl::Uniform1f(p.Uniform("u_distortion"), std::clamp(frame.post.distortion, 0.0f, 0.45f));
      gl::Uniform1f(p.Uniform("u_aspect"), static_cast<float>(size.x) / static_cast<float>(size.y));
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, sceneTexture);
    gl::BindVertexArray(emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
  }

  // Uploads all UI vertices once, then draws the commands in list order without a depth test, so
  // later ones cover earlier ones.
  void DrawUi(const UiDrawList& list, glm::ivec2 size) {
    if (list.Empty()) return;
    gl::UseProgram(ui.id);
    gl::Uniform2f(ui.Uniform("u_screen"), static_cast<float>(size.x), static_cast<float>(size.y));
    gl::Uniform1i(ui.Uniform("u_texture"), 0);
    const GLint coverage = ui.Uniform("u_coverage");
    gl::BindVertexArray(uiVao);
    const auto& v = list.vertices();
    StreamBuffer(GL_ARRAY_BUFFER, uiVbo, uiCapacity, v.data(), v.size() * sizeof(UiVertex));
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::ActiveTexture(GL_TEXTURE0);
    // Matches neither value of the bool, so the first drawn command sets the uniform.
    int lastCoverage = -1;
    for (const UiDrawCommand& cmd : list.commands()) {
      if (cmd.vertexCount == 0) continue;
      if (cmd.clip) {
        const UiRect& c = *cmd.clip;
        // Rounded outwards so that partly covered pixels stay: x = 10.4 with width 5.2 gives 10 to
        // 16. UI and scissor share the bottom-left origin, so y needs no flip.
        const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        const int x1 = static_cast<int>(std::ceil(c.x + c.width)), y1 = static_cast<int>(std::ceil(c.y + c.height));
        // GL rejects a negative scissor size and would keep the previous box.
        if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(x0, y0, x1 - x0, y1 - y0);
      } else {
        gl::Disable(GL_SCISSOR_TEST);
      }
      const Texture& t = TextureFor(cmd.texture);
      gl::BindTexture(GL_TEXTURE_2D, t.id);
      if (lastCoverage != static_cast<int>(t.coverage)) {
        lastCoverage = t.coverage;
        gl::Uniform1i(coverage, lastCoverage);
      }
      gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(cmd.firstVertex), static_cast<GLsizei>(cmd.vertexCount));
      ++stats.drawCalls;
      stats.triangles += cmd.vertexCount / 3;
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    stats.uiVertices = static_cast<int>(v.size());
  }

  void EnsureImGui() {
    if (imguiReady) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // debug windows start where the code puts them
    io.LogFilename = nullptr;
    // Latin only for now: the Chinese glyphs cost megabytes and a long bake, and
    // most runs never show a debug window (see DrawImGui).
    if (std::filesystem::exists(config.imguiFont)) io.Fonts->AddFontFromFileTTF(config.imguiFont.c_str(), config.imguiFontSize);
    // Merging adds glyphs to a font already in the atlas, so the Chinese font is pending only if
    // the Latin one loaded.
    imguiCjkPending = !io.Fonts->Fonts.empty() && !config.imguiCjkFont.empty() &&
                        std::filesystem::exists(config.imguiCjkFont);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui_ImplSDL2_InitForOpenGL(window.sdl_window(), window.gl_context());
    ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
    // Baked here for the frames' layout; its texture waits for the first window.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // ImGui::NewFrame requires a built atlas, and asking for its pixels builds it. The pixels
    // themselves are not used here.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    imguiReady = true;
  }

  // The order is fixed: platform NewFrame, ImGui::NewFrame, the callback, ImGui::Render, and only
  // then the draw data.
  void DrawImGui(const RenderFrame& frame) {
    if (!frame.imgui) return;
    EnsureImGui();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    frame.imgui();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Most runs never show a debug window: the backend's program and the font
    // texture are made when one first draws.
    if (data->TotalVtxCount == 0) return;
    // No TexID means the OpenGL backend has not made its objects yet; its NewFrame creates them,
    // which must happen before RenderDrawData.
    if (!ImGui::GetIO().Fonts->TexID) {
      ImGui_ImplOpenGL3_NewFrame();
      // With the Chinese glyphs the atlas is megabytes; once on the GPU the CPU copy is dead weight.
      ImGui::GetIO().Fonts->ClearTexData();
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
    for (int i = 0; i < data->CmdListsCount; ++i) stats.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    stats.triangles += data->TotalIdxCount / 3;
    // The first frame that really draws something brings in the Chinese glyphs;
    // that one frame shows them as boxes, every later one properly.
    if (imguiCjkPending) AddImGuiCjkFont();
  }

  void AddImGuiCjkFont() {
    // Cleared first, so a font that fails to load is not tried again every frame.
    imguiCjkPending = false;
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig merge;
    merge.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(config.imguiCjkFont.c_str(), config.imguiFontSize, &merge,
                                 io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    // The atlas has new glyphs, so its texture is made anew. This must come after ImGui::Render,
    // as the atlas is locked during a frame, and after RenderDrawData, which still used the old
    // texture.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    io.Fonts->ClearTexData();
  }

  void Render(const RenderFrame& frame) {
    // Reset before the early return, so a minimised window reports zeros instead of the last
    // frame's numbers.
    stats = {};
    const glm::ivec2 size = window.DrawableSize();
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    const float scale = std::clamp(config.renderScale, 0.25f, 1.0f);
    // 1920x1080 at scale 0.5 gives a scene of 960x540; the max keeps a side at 1 when a tiny
    // window rounds to 0.
    const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
    EnsureTargets(sceneSize);
    drawnSize = size;
    SyncFont();

    // Set in full rather than taken over from the last frame: scissor and depth mask also limit
    // Clear, and the previous Render turned depth test and culling off.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    // LEQUAL, not LESS: the sky lies at the far plane, equal to the cleared depth of 1, and would
    // fail a strict test.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // The views come before the UI that shows them, and before the scene framebuffer and viewport
    // are set, as each view sets its own.
    for (const OffscreenView& v : frame.views) DrawView(v);

    // 3D pass.
    gl::BindFramebuffer(GL_FRAMEBUFFER, samples > 0 ? msaaFbo : sceneFbo);
    gl::Viewport(0, 0, sceneSize.x, sceneSize.y);
    gl::ClearColor(frame.skyColor.r, frame.skyColor.g, frame.skyColor.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::mat4 view = frame.camera.ViewMatrix();
    // The aspect comes from the window, not the rounded scene size, since the window is where the
    // picture is finally shown.
    const glm::mat4 viewProj = frame.camera.Projection(static_cast<float>(size.x) / static_cast<float>(size.y)) * view;
    const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
    DrawMeshes(frame, viewProj, eye, static_cast<float>(sceneSize.y));
    DrawLines(frame, viewProj);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);

    if (samples > 0) {
      // Resolves the samples into sceneTexture. A multisampled blit needs equal source and target
      // sizes, so any stretching is left to DrawPost. Depth is not copied, as no later pass tests
      // it.
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
      gl::BlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, sceneSize.x, sceneSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }

    // Post effect onto the window, then the 2D passes over it.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, size.x, size.y);
    DrawPost(frame, size);
    DrawUi(frame.ui, size);
    DrawImGui(frame);
    gl::BindVertexArray(0);
    framePending = true;
  }

  Result<void> Screenshot(const std::string& path) {
    // After Present the back buffer's contents are undefined, and after a resize the window no
    // longer matches the drawn frame; both are refused.
    const glm::ivec2 size = window.DrawableSize();
    if (!framePending || size != drawnSize)
      return MakeError(Errc::Failed, "no rendered frame to capture (call between Render and Present)");
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up, PNG rows top-down; alpha of the window means nothing.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.x) * size.y * 3);
    for (int y = 0; y < size.y; ++y) {
      // Takes the rows from last to first: with 3 rows, output row 0 comes from GL row 2.
      const std::uint8_t* src = &rgba[static_cast<std::size_t>(size.y - 1 - y) * size.x * 4];
      std::uint8_t* dst = &rgb[static_cast<std::size_t>(y) * size.x * 3];
      for (int x = 0; x < size.x; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3))
      return MakeError(Errc::Failed, "cannot write " + path);
    return {};
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete: unique_ptr needs the full type to delete it.
Renderer::~Renderer() = default;

// The order is fixed: the context must be current before function addresses are looked up, and
// they must be loaded before Init makes GL calls. If Init fails, the Impl's destructor frees what
// was created.
Result<std::unique_ptr<Renderer>> Renderer::Create(Window& window, const RendererConfig& config) {
  SDL_GL_MakeCurrent(window.sdl_window(), window.gl_context());
  if (auto loaded = gl::Load(SDL_GL_GetProcAddress); !loaded)
    return MakeError(Errc::NotFound, "OpenGL function missing: " + loaded.error().message);
  auto impl = std::make_unique<Impl>(window, config);
  if (auto ready = impl->Init(); !ready) return ready.error();
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Keeps the pointer, so the font must stay alive while it is set; null detaches it and drops the
// texture at once. A new font is uploaded by SyncFont during Render.
void Renderer::SetFont(const text::Font* font) {
  impl_->font = font;
  impl_->fontVersion = 0;
  if (!font) {
    auto it = impl_->textures.find(kFontTexture);
    if (it != impl_->textures.end()) {
      gl::DeleteTextures(1, &it->second.id);
      impl_->textures.erase(it);
    }
  }
}

// rgba must hold width * height * 4 bytes. Bad arguments give the white texture's id, which can be
// drawn like any other.
TextureId Renderer::CreateTexture(int width, int height, const std::uint8_t* rgba, const TextureOptions& options) {
  if (width <= 0 || height <= 0 || !rgba) return kWhiteTexture;
  const TextureId id = impl_->nextTexture++;
  impl_->textures[id] = impl_->MakeTexture(width, height, rgba, false, options);
  return id;
}

// rgba must have the size the texture was created with. Ids up to kFontTexture are the renderer's
// own and refused; the font atlas, for one, has a single channel, not four.
bool Renderer::UpdateTexture(TextureId id, const std::uint8_t* rgba) {
  auto it = impl_->textures.find(id);
  if (id <= kFontTexture || it == impl_->textures.end() || !rgba) return false;
  const Texture& t = it->second;
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Otherwise the smaller levels would still show the old picture.
  if (t.mipmaps) Impl::UploadMips(t, rgba);
  return true;
}

// Also frees the framebuffer and depth buffer of a render target. Unknown ids are ignored, so
// destroying twice does nothing.
void Renderer::DestroyTexture(TextureId id) {
  auto it = impl_->textures.find(id);
  if (id <= kFontTexture || it == impl_->textures.end()) return;
  Impl::DeleteTexture(it->second);
  impl_->textures.erase(it);
}

// Sizes outside 1 to 4096 give the white id; DrawView finds no framebuffer under it and skips the
// view.
TextureId Renderer::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return kWhiteTexture;
  const TextureId id = impl_->nextTexture++;
  impl_->textures[id] = impl_->MakeRenderTarget(width, height);
  return id;
}

void Renderer::Render(const RenderFrame& frame) { impl_->Render(frame); }

void Renderer::Present() {
  impl_->window.Swap();
  impl_->framePending = false;
}

Result<void> Renderer::Screenshot(const std::string& path) { return impl_->Screenshot(path); }

// Returns true when ImGui wants the event, so that the caller can leave it alone. Once ready,
// ImGui is shown each event even when the answer is false, as it has to follow the mouse and keys
// to know what it wants.
bool Renderer::HandleEvent(const SDL_Event& event) {
  if (!impl_->imguiReady) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

// A reference to live numbers: the next Render resets them.
const FrameStats& Renderer::stats() const { return impl_->stats; }

std::string Renderer::Describe() const {
  auto str = [](GLenum name) {
    // GetString returns null on an error, and building a std::string from null is undefined, hence
    // the question mark.
    const auto* s = reinterpret_cast<const char*>(gl::GetString(name));
    return std::string(s ? s : "?");
  };
  return str(GL_VENDOR) + " | " + str(GL_RENDERER) + " | " + str(GL_VERSION);
}

}  // namespace engine::render
