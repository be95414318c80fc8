/*
 * Moves the demo street's walkers and cars and works the sniper scope on its camera. Each
 * component advances its own state in Update from the frame's time and writes the result to its
 * transform; Start, where there is one, reads the heading, field of view or rotation that the
 * scene gave it.
 */
#include "app/demo_street.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/scene/render_components.h"
#include "engine/root/engine.h"
#include "engine/scene/object.h"

namespace app {

namespace {
// Yaw (degrees) of a body facing along +X (heading +1) or -X (-1).
float YawFor(float heading) { return heading > 0 ? 90.0f : 270.0f; }

void SetBlend(engine::Object* o, float speed) {
  if (auto* a = o->GetComponent<engine::Animator>()) a->SetFloat(engine::Animator::kBlend, std::clamp(speed / 2.2f, 0.0f, 1.0f));
}
}  // namespace

void StreetWalker::Start() {
  heading_ = transform().forward().x >= 0 ? 1.0f : -1.0f;
  transform().SetEulerAngles({0, YawFor(heading_), 0});
  SetBlend(gameObject(), speed);
}

void StreetWalker::Update() {
  const float dt = engine::Time().deltaTime;
  engine::Transform& t = transform();
  if (turning_ >= 0) {
    turning_ += dt;
    const float k = std::min(1.0f, turning_ / std::max(turnTime, 1e-3f));
    // heading_ was already reversed when the turn began, so its negative is the old direction.
    // From +X the yaw goes from 90 to 270, from -X it goes from 270 to 450, which is 90 again.
    const float from = YawFor(-heading_);
    t.SetEulerAngles({0, from + 180.0f * k, 0});
    if (k >= 1) {
      turning_ = -1;
      SetBlend(gameObject(), speed);
    }
    return;
  }
  engine::Vec3 p = t.position();
  p.x += heading_ * speed * dt;
  if ((heading_ > 0 && p.x >= maxX) || (heading_ < 0 && p.x <= minX)) {
    p.x = std::clamp(p.x, minX, maxX);
    heading_ = -heading_;
    turning_ = 0;
    SetBlend(gameObject(), 0.3f);
  }
  t.SetPosition(p);
}

void StreetCar::Update() {
  engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  p.x += speed * engine::Time().deltaTime;
  const float span = maxX - minX;
  if (span > 0) {
    // Moving by the whole span keeps the overshoot: with the defaults, 121 becomes -39, not -40.
    if (p.x > maxX) p.x -= span;
    if (p.x < minX) p.x += span;
  }
  t.SetPosition(p);
}

void StreetScope::Start() {
  if (auto* cam = gameObject()->GetComponent<engine::Camera>()) wideFov_ = cam->fieldOfView;
  baseEuler_ = transform().localEulerAngles();
  if (overlay) overlay->SetActive(false);
}

void StreetScope::Update() {
  engine::Input* in = engine::Input::Get();
  if (in && in->GetKeyDown(engine::KeyCode::S)) raised_ = !raised_;
  const float dt = engine::Time().unscaledDeltaTime;
  blend_ = std::clamp(blend_ + (raised_ ? dt : -dt) / std::max(zoomTime, 1e-3f), 0.0f, 1.0f);
  const float fov = wideFov_ + (zoomFov - wideFov_) * blend_;
  if (auto* cam = gameObject()->GetComponent<engine::Camera>()) cam->fieldOfView = fov;
  if (auto* lens = gameObject()->GetComponent<engine::LensEffect>()) lens->SetEnabled(blend_ > 0.5f);
  if (overlay) overlay->SetActive(blend_ > 0.5f);
  if (raised_ && in && in->touchCount() > 0) {
    const engine::Vec2 d = in->GetTouch(0).deltaPosition;
    // Scaling by the current field of view makes aiming finer as the scope zooms in: with
    // degreesPerScreen at 1 and a view of 14 degrees, a drag of the full screen height turns the
    // camera by 14 degrees.
    const float perPixel = degreesPerScreen * fov / static_cast<float>(std::max(1, in->screenHeight()));
    aim_.x = std::clamp(aim_.x + d.x * perPixel, -25.0f, 25.0f);
    aim_.y = std::clamp(aim_.y - d.y * perPixel, -15.0f, 15.0f);
  }
  // The aim is kept until the scope is fully down, so the view does not jump while lowering.
  if (!raised_ && blend_ == 0) aim_ = {0, 0};
  transform().SetLocalEulerAngles(baseEuler_ + engine::Vec3(aim_.y, aim_.x, 0));
}

}  // namespace app
