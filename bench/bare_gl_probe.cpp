// What a bare SDL window with an OpenGL 3.3 core context costs on this machine:
// the floor under the game's start-up and memory figures. It opens the window
// as the launcher does, clears and presents N frames, and prints the time from
// process start to the first presented frame and the peak RSS.
//
//   build/bench/bench_bare_gl_probe [FRAMES (default 60)]
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
const auto kStart = std::chrono::steady_clock::now();
double Ms() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count(); }
}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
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
  double firstMs = 0;
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    clearColor(0.2f, 0.3f, 0.4f, 1);
    clear(0x4000 /* GL_COLOR_BUFFER_BIT */);
    SDL_GL_SwapWindow(w);
    if (i == 0) firstMs = Ms();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("bare SDL + GL 3.3 core: window %.1f ms, context %.1f ms, first frame presented %.1f ms after start; "
              "peak memory %.1f MB (max RSS)\n",
              windowMs, contextMs, firstMs, static_cast<double>(ru.ru_maxrss) / 1024.0);
  if (const char* hold = std::getenv("PROBE_HOLD")) SDL_Delay(static_cast<Uint32>(std::atoi(hold)));
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
