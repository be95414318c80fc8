// Window: the SDL2 window and its OpenGL context.
//
// Promises: one window with a current GL context, OpenGL 3.3 core by default
// or OpenGL ES 3.0 on request; portrait 540x960 and resizable unless told
// otherwise. PollEvents() hands every SDL event to the caller (the launcher
// turns them into input) and remembers only quit requests. Sizes in window
// units and in drawable pixels differ on high-density screens; the renderer
// draws in drawable pixels. Never created in headless runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>

#include "engine/base/result.h"

namespace engine::render {

struct WindowConfig {
  std::string title = "SniperForge";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool gles = false;   // OpenGL ES 3.0 instead of OpenGL 3.3 core
  bool vsync = true;
};

class Window {
 public:
  // Fails when SDL, the window or the context does.
  static Result<std::unique_ptr<Window>> Create(const WindowConfig& config);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  std::vector<SDL_Event> PollEvents();
  bool QuitRequested() const { return quit_; }
  void Swap();
  bool SetVsync(bool on);

  glm::ivec2 Size() const;
  glm::ivec2 DrawableSize() const;
  bool IsGles() const { return gles_; }
  SDL_Window* sdl_window() const { return window_; }
  SDL_GLContext gl_context() const { return context_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool quit_ = false;
};

}  // namespace engine::render
