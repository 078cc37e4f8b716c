// How the scene pass orders and groups instances before drawing (no GL needed).
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/gl/scene_pass.h"

namespace rl {
namespace {

MeshInstance At(float z, MeshKind mesh = MeshKind::Box, float alpha = 1.0f) {
  MeshInstance i;
  i.mesh = mesh;
  i.material.color.a = alpha;
  i.world = glm::translate(glm::mat4(1.0f), {0, 0, z});
  return i;
}

TEST(PlanBatches, OpaqueGroupsNearToFarThenBlendedFarToNear) {
  RenderCamera camera;  // at the origin, looking along +Z
  // Listed out of order; one box behind the camera; one invisible.
  const std::vector<MeshInstance> instances = {
      At(30),  At(10, MeshKind::Sphere),   At(5),  At(20, MeshKind::Box, 0.5f),
      At(-20), At(8, MeshKind::Box, 0.5f), At(12), At(15, MeshKind::Box, 0.0f)};
  BatchPlan plan;
  PlanBatches(instances, ComputeCameraMatrices(camera), camera.position, plan);

  // Boxes near to far (hidden pixels then skip shading), the sphere, then the
  // blended ones far to near so that they cover each other correctly.
  EXPECT_EQ(plan.order, (std::vector<int>{2, 6, 0, 1, 3, 5}));
  ASSERT_EQ(plan.runs.size(), 3u);
  EXPECT_EQ(plan.runs[0].mesh, MeshKind::Box);
  EXPECT_EQ(plan.runs[0].count, 3);
  EXPECT_EQ(plan.runs[1].mesh, MeshKind::Sphere);
  EXPECT_TRUE(plan.runs[2].blended);
  EXPECT_EQ(plan.runs[2].count, 2);
}

TEST(FogFactor, MapsViewDepthToFogAmount) {
  const glm::vec2 f = FogFactor({true, glm::vec3(0.0f), 10.0f, 30.0f});
  const auto amount = [&](float depth) { return glm::clamp(depth * f.x + f.y, 0.0f, 1.0f); };
  EXPECT_FLOAT_EQ(amount(10.0f), 0.0f);
  EXPECT_FLOAT_EQ(amount(20.0f), 0.5f);
  EXPECT_FLOAT_EQ(amount(40.0f), 1.0f);
  EXPECT_EQ(FogFactor({false, glm::vec3(0.0f), 10.0f, 30.0f}), glm::vec2(0.0f));
  // Start and end together: no fog before, all fog from there on.
  const glm::vec2 wall = FogFactor({true, glm::vec3(0.0f), 10.0f, 10.0f});
  EXPECT_EQ(glm::clamp(9.99f * wall.x + wall.y, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(glm::clamp(10.01f * wall.x + wall.y, 0.0f, 1.0f), 1.0f);
}

}  // namespace
}  // namespace rl
