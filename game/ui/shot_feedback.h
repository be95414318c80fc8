#pragma once
// ShotFeedback: what a shot tells the player at once, over everything else on the
// canvas: a hit marker at the centre of the scope (red on a person, white on
// anything else) for a moment, and "TARGET DOWN" when a death counts toward the
// mission. Built in code on the canvas it is added to (UIManager adds it), so no
// layout file has to carry it.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

namespace game {

class ShotFeedback : public engine::Component {
 public:
  static constexpr float kMarkerSeconds = 0.35f;
  static constexpr float kConfirmSeconds = 1.2f;

  // The one on the current canvas, or nullptr.
  static ShotFeedback* Instance();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Hit(bool person);
  void Confirm();

  bool markerShown() const;
  bool confirmShown() const;

 private:
  void Show(engine::Object* o, bool on);

  engine::Handle<engine::Object> marker_, confirm_;
  float markerLeft_ = 0, confirmLeft_ = 0;
};

}  // namespace game
