/*
 * Opens an SDL window with an OpenGL context and passes on its events, sizes and buffer swaps.
 * Create starts the video subsystem, sets the attributes, makes the window and then its context;
 * the destructor undoes this in reverse.
 */
#include "engine/window/window.h"

namespace engine::render {

Result<std::unique_ptr<Window>> Window::Create(const WindowConfig& config) {
  // The message is built before the unfinished window is destroyed, so clean-up cannot change the
  // SDL error it quotes.
  auto fail = [&](const std::string& what) { return MakeError(Errc::Failed, what + ": " + SDL_GetError()); };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");

  // From here on an early return cleans up through the destructor, which also balances the
  // SDL_InitSubSystem above.
  std::unique_ptr<Window> w(new Window);
  w->gles_ = config.gles;
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, config.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The 3D pass has its own depth buffer; the window needs colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  if (!w->window_) return fail("SDL window");
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail(config.gles ? "OpenGL ES 3.0 context" : "OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // The result is ignored: a driver that refuses vsync does not fail Create.
  w->SetVsync(config.vsync);
  return w;
}

Window::~Window() {
  // Either may be null when Create stopped partway.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<SDL_Event> Window::PollEvents() {
  std::vector<SDL_Event> events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The quit event still goes to the caller, and nothing resets the flag.
    if (e.type == SDL_QUIT) quit_ = true;
    events.push_back(e);
  }
  return events;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

glm::ivec2 Window::Size() const {
  glm::ivec2 s{0};
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

// On a screen with scale 2, a 540x960 window gives 1080x1920 here.
glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 s{0};
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

}  // namespace engine::render
