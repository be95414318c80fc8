#include "game/workshop/workshop_links.h"

#include "engine/root/engine.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/director.h"

namespace game {

void PlayWorkshopEffect(PARTICALSET effect, float delay) {
  // While the workshop is open its camera carries the main-camera tag, so the ad
  // service is told the director, found by type, before it looks on the main camera.
  UIManagerSig& ads = UIManagerSig::Instance();
  if (!ads.gamemana)
    if (engine::Engine* eng = engine::Engine::Current()) ads.gamemana = eng->world().FindObjectOfType<Director>();
  ads.PlayPar(effect, delay);
}

}  // namespace game
