/*
 * Keeps one service, created on first use, that works without any network call. NotifyGameShown
 * reaches the callback from the latest Init and does nothing before that.
 */
#include "game/ads/social_service.h"

#include <memory>

#include "engine/platform/log.h"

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

// References obtained from Instance dangle after this.
void SocialService::ResetForTests() { Slot().reset(); }

void SocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
  onHide_ = std::move(onHideUnity);
  // Set before the callback runs, so onInitComplete already sees IsInitialized return true.
  initialized_ = true;
  engine::LogInfo("social service: initialised");
  if (onInitComplete) onInitComplete();
}

void SocialService::ActivateApp() {
  ++activations_;
  engine::LogInfo("social service: app activated");
}

void SocialService::NotifyGameShown(bool shown) {
  if (onHide_) onHide_(shown);
}

}  // namespace game
