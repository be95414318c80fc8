#pragma once
// SandVSetting: the main menu's drop-down settings panel. The settings control
// drops the panel to local y 21 in 0.6 s and lifts it back to where it started;
// the sound switch mutes and unmutes the game, the vibration switch only changes
// its picture (the game never vibrates). Both start on with every app start.
// The way back is to the start's local height: an overlay canvas's world units
// are screen pixels, so a world height kept from start-up goes stale when the
// window changes size (and the canvas may not have laid out yet at start).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/registry.h"
#include "engine/scene/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

class SandVSetting : public engine::Component {
 public:
  static constexpr float kDropSeconds = 0.6f;

  engine::Handle<engine::ui::RectTransform> panel;
  engine::Vec3 oripos{0, 0, 0};
  float EndValue = 21;
  bool isDown = false;
  bool hasSound = true;
  bool hasVibration = true;
  engine::ResourceName youSound, nonSound;
  engine::Handle<engine::ui::Image> imgSound;
  engine::ResourceName youVibration, nonVibration;
  engine::Handle<engine::ui::Image> imgVibration;

  void Start() override;
  void OnClickOpen();
  void OnClickSound();
  void OnClickVibration();

 private:
  engine::Tween drop_;
  float oriLocalY_ = 0;
};

}  // namespace game
