/*
 * Checks that the camera's conversions agree with each other and with plain trigonometry.
 * ViewportPointToRay is tested first against known directions and angles; its rays then serve as
 * input for WorldToViewportPoint and for the matrices from ComputeCameraMatrices. Viewport points
 * run from (0, 0) at the bottom left to (1, 1) at the top right, and an unrotated camera looks
 * along +Z. CameraWith builds the cameras and kRotations supplies the orientations, so a mistake
 * in handedness or axis order shows up in at least one of them.
 */
#include "engine/render/camera_math.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace rl {
namespace {

constexpr float kEps = 1e-4f;

// Rounding can push the dot product of two unit vectors slightly past 1, where acos returns NaN;
// the clamp prevents that.
float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
  return glm::degrees(
      std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// The position is away from the origin on all three axes, so a conversion that forgets the
// camera's position fails.
RenderCamera CameraWith(const glm::quat& rotation, float fov = 60.0f,
                        glm::ivec2 viewport = {1280, 720}) {
  RenderCamera c;
  c.position = {3.0f, 1.5f, -2.0f};
  c.rotation = rotation;
  c.fov_y_degrees = fov;
  c.viewport = viewport;
  c.near_plane = 0.3f;
  return c;
}

// glm::quat takes w first, so the first entry is no rotation. The last one mixes all axes and is
// normalized because its raw squared length is 0.87.
const glm::quat kRotations[] = {
    glm::quat(1, 0, 0, 0),
    glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
    glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)),
    glm::normalize(glm::quat(0.3f, -0.5f, 0.7f, 0.2f)),
};

TEST(ViewportPointToRay, CentreRayIsTheCameraForwardFromTheNearPlane) {
  for (const glm::quat& q : kRotations) {
    const RenderCamera camera = CameraWith(q);
    const Ray ray = ViewportPointToRay(camera, {0.5f, 0.5f});
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(ray.direction, forward), 0.0f, kEps);
    // Rays start on the near plane and not at the camera: with these cameras, 0.3 in front of it.
    EXPECT_NEAR(glm::distance(ray.origin, camera.position + forward * camera.near_plane), 0.0f,
                kEps);
  }
}

TEST(ViewportPointToRay, FrustumEdgesMakeHalfTheFieldOfView) {
  struct Case {
    float fov;
    glm::ivec2 viewport;
  };
  for (const Case& c :
       {Case{30.0f, {800, 600}}, Case{60.0f, {1280, 720}}, Case{90.0f, {500, 500}}}) {
    const RenderCamera camera = CameraWith(glm::quat(1, 0, 0, 0), c.fov, c.viewport);
    const glm::vec3 forward(0, 0, 1);
    const Ray top = ViewportPointToRay(camera, {0.5f, 1.0f});
    const Ray bottom = ViewportPointToRay(camera, {0.5f, 0.0f});
    EXPECT_NEAR(AngleDegrees(top.direction, forward), c.fov * 0.5f, 1e-2f);
    EXPECT_NEAR(AngleDegrees(bottom.direction, forward), c.fov * 0.5f, 1e-2f);
    EXPECT_GT(top.direction.y, 0.0f) << "the top of the viewport must look up";
    const float aspect = static_cast<float>(c.viewport.x) / static_cast<float>(c.viewport.y);
    // The field of view is vertical, so the horizontal half angle comes from scaling its tangent
    // by the aspect ratio. For 60 degrees at 1280x720: tan 30 = 0.577, times 1.778 is 1.026, which
    // gives about 45.7 degrees.
    const float half_h = glm::degrees(std::atan(std::tan(glm::radians(c.fov * 0.5f)) * aspect));
    const Ray right = ViewportPointToRay(camera, {1.0f, 0.5f});
    EXPECT_NEAR(AngleDegrees(right.direction, forward), half_h, 1e-2f);
    EXPECT_GT(right.direction.x, 0.0f) << "the right of the viewport must look along +X";
  }
}

TEST(WorldToViewportPoint, UndoesViewportPointToRay) {
  for (const glm::quat& q : kRotations) {
    const RenderCamera camera = CameraWith(q, 70.0f);
    for (const glm::vec2 point : {glm::vec2(0.5f), glm::vec2(0.1f, 0.9f), glm::vec2(1.0f, 0.0f)}) {
      const Ray ray = ViewportPointToRay(camera, point);
      // Any point along the ray must land on the viewport point it came from; 25 units is an
      // arbitrary depth in front of the camera.
      const glm::vec3 v = WorldToViewportPoint(camera, ray.origin + ray.direction * 25.0f);
      EXPECT_NEAR(v.x, point.x, kEps);
      EXPECT_NEAR(v.y, point.y, kEps);
      EXPECT_GT(v.z, 0.0f);
    }
  }
  const RenderCamera camera = CameraWith(glm::quat(1, 0, 0, 0));
  // For a point behind the camera the sign of z is what tells, so callers can reject it without
  // relying on x and y.
  EXPECT_LT(WorldToViewportPoint(camera, camera.position - glm::vec3(0, 0, 5)).z, 0.0f);
}

TEST(CameraMatrices, ProjectLikeTheViewportRay) {
  const RenderCamera camera = CameraWith(kRotations[3], 50.0f);
  const CameraMatrices m = ComputeCameraMatrices(camera);
  for (const glm::vec2 point : {glm::vec2(0.5f), glm::vec2(0.2f, 0.7f), glm::vec2(0.95f, 0.05f)}) {
    const Ray ray = ViewportPointToRay(camera, point);
    const glm::vec4 clip = m.view_projection * glm::vec4(ray.origin + ray.direction * 10.0f, 1.0f);
    ASSERT_GT(clip.w, 0.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Viewport coordinates 0 to 1 become -1 to 1 here: the point (0.2, 0.7) must project to (-0.6,
    // 0.4).
    EXPECT_NEAR(ndc.x, point.x * 2 - 1, kEps);
    EXPECT_NEAR(ndc.y, point.y * 2 - 1, kEps);
    // Ten units past the near plane is expected to lie strictly between the near and far planes.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
  // One unit behind the camera w turns negative, so dividing by it would mirror the point back
  // into view.
  const glm::vec4 behind =
      m.view_projection * glm::vec4(camera.position - camera.rotation * glm::vec3(0, 0, 1), 1.0f);
  EXPECT_LT(behind.w, 0.0f);
}

}  // namespace
}  // namespace rl
