#include "app/boot.h"

#include <memory>

#include "engine/anim/register.h"
#include "engine/fx/register.h"
#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/register_core.h"
#include "game/game_boot.h"

namespace app {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreComponents();
  engine::RegisterCameraComponent();
  engine::RegisterAnimComponents();
  engine::RegisterFxComponents();
  game::RegisterGameComponents();
}

void InstallSubsystems(engine::Engine& engine, bool /*headless*/, int screenWidth, int screenHeight) {
  engine.AddSubsystem(std::make_unique<engine::Input>(screenWidth, screenHeight));
}

}  // namespace app
