/*
 * Slides the settings panel and flips the two switches, each handler choosing its action from a
 * flag and then inverting that flag. Start must run first, since it records the height the panel
 * returns to.
 */
#include "game/ui/sandv_setting.h"

#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "game/core/game_manager_sig.h"

namespace game {

void SandVSetting::Start() {
  if (panel) {
    oripos = panel->transform().position();
    oriLocalY_ = panel->transform().localPosition().y;
  }
  isDown = false;
  hasSound = true;
  hasVibration = true;
}

void SandVSetting::OnClickOpen() {
  if (!panel) return;
  // A press during the slide turns it around from where it is.
  drop_.Kill();
  engine::TweenManager& tw = engine::Engine::Current()->tweens();
  engine::Transform& t = panel->transform();
  // isDown still holds the old state here, so a lowered panel is sent back up.
  drop_ = tw.LocalMoveY(t, isDown ? oriLocalY_ : EndValue, kDropSeconds);
  isDown = !isDown;
}

void SandVSetting::OnClickSound() {
  if (imgSound) imgSound->sprite = hasSound ? nonSound : youSound;
  // hasSound is the state before the click: if it was true, the game is muted now.
  GameManagerSig::Instance().SetIsMute(hasSound);
  hasSound = !hasSound;
}

void SandVSetting::OnClickVibration() {
  if (imgVibration) imgVibration->sprite = hasVibration ? nonVibration : youVibration;
  hasVibration = !hasVibration;
}

}  // namespace game
