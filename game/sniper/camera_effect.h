#pragma once
// CameraEffect: the scope's lens over the 3D image while aiming. LenMat is the
// camera's lens post effect (the scene supplies it, usually disabled); this
// switches it on while the camera aims and off when it is at rest.
//
// While the shot runs (SHOING) the lens is left as it was, so the view through
// the scope holds through the recoil and the look at the result, and drops only
// when the camera starts home. Without LenMat the image is never altered.
//
// The switch is made in LateUpdate, after every Update has had its say on the
// operation state, so the frame that raises the scope is already drawn through
// the lens.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/render_components.h"

namespace game {

class Shooter;

class CameraEffect : public engine::Component {
 public:
  engine::Handle<engine::LensEffect> LenMat;
  engine::Handle<Shooter> shooter;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
