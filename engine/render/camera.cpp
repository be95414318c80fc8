/*
 * Turns a camera's pose and lens into matrices, and builds a pose from two points.
 */
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render_frame.h"

namespace engine::render {

glm::mat4 Camera::ViewMatrix() const {
  if (view) return *view;
  return glm::inverse(glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation));
}

glm::mat4 Camera::Projection(float aspect) const {
  // A zero or negative aspect counts as square.
  return glm::perspective(glm::radians(fovDegrees), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

Camera Camera::LookAt(const glm::vec3& eye, const glm::vec3& target, float fovDegrees) {
  Camera c;
  c.position = eye;
  c.fovDegrees = fovDegrees;
  // Inverting a view matrix gives the camera's placement, whose rotation is kept.
  c.rotation = glm::quat_cast(glm::inverse(glm::lookAt(eye, target, glm::vec3(0, 1, 0))));
  return c;
}

}  // namespace engine::render
