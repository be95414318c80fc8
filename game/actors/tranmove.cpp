/*
 * Fixes a direction once in Start and applies it every frame, so a destination that moves later
 * does not change the course.
 */
#include "game/actors/tranmove.h"

#include "engine/platform/log.h"

namespace game {

void Tranmove::Start() {
  if (!destination) return;
  const engine::Vec3 d = destination->transform().position() - transform().position();
  // Normalizing a zero vector would give NaN.
  dir = glm::dot(d, d) > 0 ? glm::normalize(d) * 0.1f : engine::Vec3(0);
}

void Tranmove::Update() {
  if (destination && glm::distance(transform().position(), destination->transform().position()) < 0.1f)
    engine::LogInfo("reach");
  transform().SetPosition(transform().position() + transform().TransformDirection(dir));
}

}  // namespace game
