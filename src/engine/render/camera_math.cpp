/*
 * Builds a camera's matrices and converts between viewport points, 0 to 1 on both axes, and world
 * space. The matrices and both conversions use the same vertical field of view and aspect ratio,
 * so a projected point and the ray cast back through it agree.
 */
#include "engine/render/camera_math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rl {

float AspectRatio(const RenderCamera& camera) {
  if (camera.viewport.x <= 0 || camera.viewport.y <= 0) return 1.0f;
  return static_cast<float>(camera.viewport.x) / static_cast<float>(camera.viewport.y);
}

CameraMatrices ComputeCameraMatrices(const RenderCamera& camera) {
  CameraMatrices m;
  const glm::mat4 world_to_local = glm::mat4_cast(glm::conjugate(camera.rotation)) *
                                   glm::translate(glm::mat4(1.0f), -camera.position);
  // The mirror must come last, on camera-local points: one 5 units ahead has local z = 5 and lands
  // at eye z = -5.
  m.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * world_to_local;
  m.projection = glm::perspective(glm::radians(camera.fov_y_degrees), AspectRatio(camera),
                                  camera.near_plane, camera.far_plane);
  m.view_projection = m.projection * m.view;
  return m;
}

Ray ViewportPointToRay(const RenderCamera& camera, glm::vec2 viewport_point) {
  const float tan_half = std::tan(glm::radians(camera.fov_y_degrees) * 0.5f);
  const glm::vec2 ndc = viewport_point * 2.0f - 1.0f;
  // Because z is 1 here, multiplying by near_plane puts the ray's origin exactly on the near
  // plane.
  const glm::vec3 local(ndc.x * tan_half * AspectRatio(camera), ndc.y * tan_half, 1.0f);
  Ray ray;
  ray.origin = camera.position + camera.rotation * (local * camera.near_plane);
  ray.direction = glm::normalize(camera.rotation * local);
  return ray;
}

glm::vec3 WorldToViewportPoint(const RenderCamera& camera, const glm::vec3& world) {
  const glm::vec3 local = glm::conjugate(camera.rotation) * (world - camera.position);
  const float tan_half = std::tan(glm::radians(camera.fov_y_degrees) * 0.5f);
  float z = local.z;
  // Keeps the divisions finite beside the camera and preserves the sign; the returned z is the
  // unclamped depth, negative behind the camera.
  if (std::abs(z) < 1e-6f) z = z < 0.0f ? -1e-6f : 1e-6f;
  const float x = local.x / (z * tan_half * AspectRatio(camera));
  const float y = local.y / (z * tan_half);
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

}  // namespace rl
