#pragma once
// ShootingState: the shot. On entry: the shot sound, everybody who is startled by
// gunfire is frightened, a 100-unit ray along the view finds the person or prop
// that was hit, which takes the hit, and the impact shows. Then the camera kicks
// up in one half-sine (2 units at 0.2 s, back at 0.4 s), holds the view on the
// result until 1.4 s, and the machine returns to idle; the exit glides the camera
// home, hides the scope and uses up the round.
//
// Promises:
// - Everybody is frightened before the ray is cast, the person hit included.
// - A hit on an object that is both a person and a prop reaches both, person
//   first, and shows its impact once; a miss still costs the round.
// - Execute runs in the frame of the shot too, so with long frames the recoil
//   may be skipped; the state always ends in the first frame past 1.4 s.
#include "engine/base/math.h"
#include "game/sniper/base_statement.h"

namespace game {

class ShootingState : public BaseStatement {
 public:
  static constexpr float kRange = 100;        // world units
  static constexpr float kRecoilSeconds = 0.4f;
  static constexpr float kRecoilHeight = 2;   // world units
  static constexpr float kHoldSeconds = 1.4f;  // from the shot to the return

  float CountAfterShoot = 0;
  float shakeGunPos = 0;
  engine::Vec3 afterShootCamPos{0, 0, 0};

  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  void Fire(engine::Transform& cam);
};

}  // namespace game
