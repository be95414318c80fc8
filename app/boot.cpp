/*
 * Prepares an engine to run the game: one function fills the component registry with the engine's,
 * the game's and the demo street's types, the other adds the run's services to a given engine. The
 * launcher calls them in that order, so the types are known before a scene is loaded.
 */
#include "app/boot.h"

#include <memory>

#include "app/demo_street.h"
#include "engine/anim/register.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/fx/register.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register.h"
#include "engine/scene/debug_draw.h"
#include "engine/root/engine.h"
#include "engine/scene/register_core.h"
#include "engine/scene/registry.h"
#include "engine/ui/register.h"
#include "game/devtools/debug_overlays.h"
#include "game/game_boot.h"

namespace app {

void RegisterAllComponents() {
  // The flag lives for the whole process, so a second call, say from another test, returns at once
  // instead of registering the types twice.
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreComponents();
  engine::RegisterAnimComponents();
  engine::RegisterFxComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterAudioComponents();
  engine::RegisterUiComponents();
  game::RegisterGameComponents();
  // The demo street's own three.
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  // Each component is tied to a name, and its lambda lists the members reachable by name; a public
  // member left out here is not made known by this call.
  RegisterComponent<StreetWalker>("StreetWalker", [](TypeBuilder<StreetWalker>& t) {
    t.Field("speed", &StreetWalker::speed)
        .Field("minX", &StreetWalker::minX)
        .Field("maxX", &StreetWalker::maxX)
        .Field("turnTime", &StreetWalker::turnTime);
  });
  RegisterComponent<StreetCar>("StreetCar", [](TypeBuilder<StreetCar>& t) {
    t.Field("speed", &StreetCar::speed).Field("minX", &StreetCar::minX).Field("maxX", &StreetCar::maxX);
  });
  RegisterComponent<StreetScope>("StreetScope", [](TypeBuilder<StreetScope>& t) {
    t.Field("zoomFov", &StreetScope::zoomFov)
        .Field("zoomTime", &StreetScope::zoomTime)
        .Field("degreesPerScreen", &StreetScope::degreesPerScreen)
        .Field("overlay", &StreetScope::overlay);
  });
}

void InstallSubsystems(engine::Engine& engine, bool headless, int screenWidth, int screenHeight) {
  // Ownership of each service passes to the engine with the unique_ptr.
  engine.AddSubsystem(std::make_unique<engine::Input>(screenWidth, screenHeight));
  engine.AddSubsystem(std::make_unique<engine::DebugDraw>());
  // After the input: F9 stands in for a shake; overlays draw after the frame's handlers.
  engine.AddSubsystem(std::make_unique<game::DevToolsSystem>(/*forced=*/false));
  engine.AddSubsystem(std::make_unique<engine::PhysicsSystem>());
  // Headless runs hear nothing: the null output records what would have played.
  engine.AddSubsystem(std::make_unique<engine::AudioSystem>(/*wantDevice=*/!headless));
}

}  // namespace app
