/*
 * Turns the engine's pause notices into shown or hidden reports for the game. Init stores the
 * visibility callback, hooks a single pause listener to the current engine even when called again,
 * then runs the completion; from then on a pause of true reaches the callback as shown = false.
 */
#include "game/ads/social_service.h"

#include <memory>

#include "engine/platform/log.h"
#include "engine/root/engine.h"

namespace game {
namespace {
std::unique_ptr<SocialService>& Slot() {
  static std::unique_ptr<SocialService> s;
  return s;
}
}  // namespace

SocialService& SocialService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<SocialService>();
  return *s;
}

void SocialService::ResetForTests() { Slot().reset(); }

// The listener captures this, so it must not outlive the service. Its id is valid only for
// engine_, so a different current engine is left alone.
SocialService::~SocialService() {
  engine::Engine* eng = engine::Engine::Current();
  if (pauseListener_ && eng && eng == engine_) eng->RemovePauseListener(pauseListener_);
}

void SocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
  onHide_ = std::move(onHideUnity);
  initialized_ = true;
  engine::LogInfo("social service: initialised");
  if (engine::Engine* eng = engine::Engine::Current(); eng && !pauseListener_) {
    engine_ = eng;
    pauseListener_ = eng->AddPauseListener([this](bool paused) { NotifyGameShown(!paused); });
  }
  if (onInitComplete) onInitComplete();
}

void SocialService::ActivateApp() {
  ++activations_;
  engine::LogInfo("social service: app activated");
}

void SocialService::NotifyGameShown(bool shown) {
  engine::LogInfo(shown ? "social service: game shown" : "social service: game hidden");
  if (onHide_) onHide_(shown);
}

}  // namespace game
