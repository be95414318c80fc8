/*
 * Keeps one lazily created record of the attribution settings and logs each as it arrives. The
 * setters may be called in either order, and initSDK then fixes the receiver and marks the launch
 * as started.
 */
#include "game/ads/attribution_service.h"

#include <memory>

#include "engine/platform/log.h"
#include "game/ads/services_config.h"

namespace game {
namespace {
std::unique_ptr<AttributionService>& Slot() {
  static std::unique_ptr<AttributionService> s;
  return s;
}
}  // namespace

AttributionService& AttributionService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<AttributionService>();
  return *s;
}

void AttributionService::ResetForTests() { Slot().reset(); }

std::string AttributionService::maskedKey() const { return MaskedKey(key_); }

void AttributionService::setAppsFlyerKey(const std::string& key) {
  key_ = key;
  engine::LogInfo("attribution: developer key " + maskedKey());
}

void AttributionService::setAppID(const std::string& appId) {
  appId_ = appId;
  engine::LogInfo("attribution: application " + appId);
}

void AttributionService::initSDK(const std::string& key, const std::string& callbackReceiver) {
  // Leaving here keeps the key, receiver and start count of the first call; ResetForTests clears
  // the way for another start by dropping the instance.
  if (started_) {
    engine::LogWarning("attribution: already started in this launch");
    return;
  }
  if (key != key_) key_ = key;
  receiver_ = callbackReceiver;
  started_ = true;
  ++starts_;
  engine::LogInfo("attribution: started with key " + maskedKey() + ", callbacks to \"" + receiver_ + "\"");
}

}  // namespace game
