// What a bare SDL window with an OpenGL 3.3 core context costs on this machine:
// the floor under the game's start-up and memory figures. It opens the window
// as the launcher does, clears and presents N frames, and prints the time from
// process start to the first presented frame and the peak RSS. With --shade it
// also draws one triangle through a trivial shader every frame: on software GL
// the first shaded draw brings in the shader compiler and its JIT, a floor no
// program that draws anything can go under.
//
//   build/bench/bench_bare_gl_probe [FRAMES (default 60)] [--shade]
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
const auto kStart = std::chrono::steady_clock::now();
double Ms() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count(); }

// One coloured triangle from a vertex shader without buffers, loaded by name
// so the probe links nothing but SDL.
struct Triangle {
  unsigned program = 0, vao = 0;
  template <class F>
  static F Get(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  }
  bool Build() {
    static const char* const kVertex =
        "#version 330 core\n"
        "void main() { vec2 p[3] = vec2[](vec2(-1, -1), vec2(3, -1), vec2(-1, 3));"
        " gl_Position = vec4(p[gl_VertexID], 0, 1); }\n";
    static const char* const kFragment =
        "#version 330 core\nout vec4 color;\n"
        "void main() { color = vec4(gl_FragCoord.xy / vec2(540, 960), 0.5, 1); }\n";
    auto createShader = Get<unsigned (*)(unsigned)>("glCreateShader");
    auto shaderSource = Get<void (*)(unsigned, int, const char* const*, const int*)>("glShaderSource");
    auto compileShader = Get<void (*)(unsigned)>("glCompileShader");
    auto createProgram = Get<unsigned (*)()>("glCreateProgram");
    auto attachShader = Get<void (*)(unsigned, unsigned)>("glAttachShader");
    auto linkProgram = Get<void (*)(unsigned)>("glLinkProgram");
    auto getProgramiv = Get<void (*)(unsigned, unsigned, int*)>("glGetProgramiv");
    auto genVertexArrays = Get<void (*)(int, unsigned*)>("glGenVertexArrays");
    program = createProgram();
    for (auto [stage, source] : {std::pair{0x8B31u /* GL_VERTEX_SHADER */, kVertex},
                                 std::pair{0x8B30u /* GL_FRAGMENT_SHADER */, kFragment}}) {
      const unsigned s = createShader(stage);
      shaderSource(s, 1, &source, nullptr);
      compileShader(s);
      attachShader(program, s);
    }
    linkProgram(program);
    int ok = 0;
    getProgramiv(program, 0x8B82 /* GL_LINK_STATUS */, &ok);
    genVertexArrays(1, &vao);
    return ok != 0;
  }
  void Draw() const {
    Get<void (*)(unsigned)>("glUseProgram")(program);
    Get<void (*)(unsigned)>("glBindVertexArray")(vao);
    Get<void (*)(unsigned, int, int)>("glDrawArrays")(0x0004 /* GL_TRIANGLES */, 0, 3);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  bool shade = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--shade") == 0)
      shade = true;
    else
      frames = std::atoi(argv[i]);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* w = SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_OPENGL);
  if (!w) return 1;
  const double windowMs = Ms();
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) return 1;
  SDL_GL_SetSwapInterval(0);
  const double contextMs = Ms();
  using Clear = void (*)(unsigned);
  using ClearColor = void (*)(float, float, float, float);
  auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  Triangle triangle;
  if (shade && !triangle.Build()) {
    std::fprintf(stderr, "probe: the triangle's shader did not build\n");
    return 1;
  }
  double firstMs = 0;
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    clearColor(0.2f, 0.3f, 0.4f, 1);
    clear(0x4000 /* GL_COLOR_BUFFER_BIT */);
    if (shade) triangle.Draw();
    SDL_GL_SwapWindow(w);
    if (i == 0) firstMs = Ms();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("bare SDL + GL 3.3 core%s: window %.1f ms, context %.1f ms, first frame presented %.1f ms after start; "
              "peak memory %.1f MB (max RSS)\n",
              shade ? ", one shaded triangle" : "", windowMs, contextMs, firstMs, static_cast<double>(ru.ru_maxrss) / 1024.0);
  if (const char* hold = std::getenv("PROBE_HOLD")) SDL_Delay(static_cast<Uint32>(std::atoi(hold)));
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
