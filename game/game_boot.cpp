#include "game/game_boot.h"

#include "game/actors/actors_boot.h"
#include "game/ads/ads_boot.h"
#include "game/ads/analytics_service.h"
#include "game/ads/attribution_service.h"
#include "game/ads/services_config.h"
#include "game/ads/social_service.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/audio_boot.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "game/devtools/devtools_boot.h"
#include "game/director/director_boot.h"
#include "game/sniper/sniper_boot.h"
#include "game/ui/ui_boot.h"
#include "game/workshop/workshop_boot.h"

// Each module registers its own component types and snapshot sections in its
// <module>_boot.cpp; this file only calls them. Sections are independent, so the
// order below is the order of the snapshot's members only.
namespace game {

void RegisterGameComponents() {
  RegisterWorkshopComponents();
  RegisterDirectorComponents();
  RegisterSniperComponents();
  RegisterSoundComponents();
  RegisterMenuComponents();
  RegisterActorComponents();
  RegisterAdsComponents();
  RegisterDevtoolsComponents();
}

void InstallGameSections() {
  InstallSniperSection();
  InstallActorSections();
  InstallDirectorSections();
  InstallMenuSections();
  InstallSoundSections();
  InstallAdsSections();
  InstallWorkshopSections();
  InstallDevtoolsSections();
}

void ResetGameForTests() {
  GameManagerSig::ResetForTests();
  UIManagerSig::ResetForTests();
  SocialService::ResetForTests();
  AnalyticsService::ResetForTests();
  AttributionService::ResetForTests();
  ResetServicesConfigForTests();
  SoundManager::ResetForTests();
}

}  // namespace game
