#pragma once
// AmingState: the scope raised. On entry the camera glides in 0.4 s forward along
// its view (the zoom is a dolly move, not a change of field of view) and toward
// the touched point; once it has arrived, finger movement steers it in its own
// image plane inside a rectangle around the zoomed position, with a slow sway.
//
// Promises:
// - The limits are centred on camAfterScale (straight ahead of the rest pose), so
//   the first glide (0.9 of the limits toward the touch) always lands inside them.
// - The aiming rectangle spans world y (up) and world z (across); the depth world
//   x follows the height along a slope set by the camera's pitch. Scenes point the
//   camera along world +X or -X.
// - Until the camera has come within 0.2 units of the glide's target, finger
//   movement is ignored and lifting the finger aborts (the Shooter decides).
// - The sway is added once per frame, unscaled by the frame time.
#include "engine/base/math.h"
#include "game/sniper/base_statement.h"

namespace game {

class AmingState : public BaseStatement {
 public:
  engine::Vec3 camAfterScale{0, 0, 0};
  engine::Vec3 camAfterScale_delta{0, 0, 0};
  float minside = 0;

  void Enter() override;
  void Execute() override;
  void Exit() override;

  // The limits taken on entry from the main camera's Shooter.
  float horLimit() const { return hor_; }
  float verLimitTop() const { return top_; }
  float verLimitBottom() const { return bottom_; }

 private:
  float hor_ = 0, top_ = 0, bottom_ = 0;
};

}  // namespace game
