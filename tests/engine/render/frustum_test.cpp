/*
 * Checks which boxes a camera's frustum keeps, and the axis-aligned box around a transformed one.
 * The fixture derives the frustum from the camera's view-projection matrix, and its tests pass box
 * centres and half extents through it. The transform test needs no camera.
 */
#include "engine/render/frustum.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_math.h"

namespace rl {
namespace {

class FrustumTest : public ::testing::Test {
 protected:
  // Camera at the origin looking along +Z, 60 degrees, 16:9, far plane 100.
  FrustumTest() {
    // Must be set before the matrices are computed, since the frustum is built from them.
    camera_.far_plane = 100.0f;
    frustum_ = Frustum::FromViewProjection(ComputeCameraMatrices(camera_).view_projection);
  }
  bool Visible(const glm::vec3& at, const glm::vec3& half = glm::vec3(0.5f)) const {
    return frustum_.Intersects({at, half});
  }
  RenderCamera camera_;
  Frustum frustum_;
};

TEST_F(FrustumTest, KeepsBoxesInViewAndDropsOthers) {
  EXPECT_TRUE(Visible({0, 0, 10}));
  EXPECT_FALSE(Visible({0, 0, -10})) << "behind the camera";
  EXPECT_FALSE(Visible({0, 0, 150})) << "beyond the far plane";
  EXPECT_FALSE(Visible({40, 0, 10})) << "far off to the right";
  EXPECT_FALSE(Visible({0, 30, 10})) << "far above";
  EXPECT_TRUE(Visible({0, 0, 0}, glm::vec3(5.0f))) << "around the camera";
  // Spans depths 99.3 to 100.3, so part of it is still inside.
  EXPECT_TRUE(Visible({0, 0, 99.8f})) << "straddling the far plane";
}

TEST_F(FrustumTest, BoxesJustOutsideTheSideAreDroppedAndJustInsideKept) {
  // The box's near-left edge at depth 10.5 meets the right plane when its
  // centre is at 10.5 * tan(30 deg) * 16/9 + 0.5 = 11.277.
  EXPECT_TRUE(Visible({11.177f, 0, 10}));
  EXPECT_FALSE(Visible({11.377f, 0, 10}));
}

TEST(TransformAabb, CoversRotatedAndScaledBoxes) {
  const Aabb unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  glm::mat4 m = glm::translate(glm::mat4(1.0f), {1, 2, 3});
  m = glm::rotate(m, glm::radians(45.0f), {0, 1, 0});
  // Applied to the box first: its x and z half extents become 1, and the 45 degree turn then
  // widens each to cos 45 + sin 45 = 1.414.
  m = glm::scale(m, {2, 1, 2});
  const Aabb out = TransformAabb(unit, m);
  EXPECT_NEAR(glm::distance(out.center, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(out.half_extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(out.half_extents.y, 0.5f, 1e-5f);
  EXPECT_NEAR(out.half_extents.z, std::sqrt(2.0f), 1e-5f);
}

}  // namespace
}  // namespace rl
