// How the scene pass orders and groups instances before drawing (no GL needed).
#include <limits>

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

TEST(PlanBatches, RoundMeshesTakeTheDetailTheirSizeOnScreenNeeds) {
  RenderCamera camera;  // 60 degrees tall in a 720-pixel window: 623 px per metre at 1 m
  const CameraMatrices matrices = ComputeCameraMatrices(camera);
  const float scale = DetailScale(matrices, camera.viewport.y);
  // A sphere's box reaches 0.87 of its size from its centre, a capsule's 1.22.
  struct Case {
    float z, size;
    MeshKind mesh;
    bool drawn;
    MeshDetail detail;
  };
  const Case cases[] = {
      {10, 1, MeshKind::Sphere, true, MeshDetail::Full},      // 54 px
      {30, 1, MeshKind::Sphere, true, MeshDetail::Reduced},   // 18 px
      {150, 1, MeshKind::Capsule, true, MeshDetail::Low},     // 5 px
      {150, 1, MeshKind::Box, true, MeshDetail::Full},        // boxes have one detail
      {200, 0.1f, MeshKind::Sphere, false, MeshDetail::Low},  // 0.3 px: left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << " m, kind " << static_cast<int>(c.mesh));
    MeshInstance instance = At(c.z, c.mesh);
    instance.world = glm::scale(instance.world, glm::vec3(c.size));
    BatchPlan plan;
    PlanBatches({instance}, matrices, camera.position, plan, std::numeric_limits<float>::infinity(),
                glm::vec3(0, 0, 1), scale);
    ASSERT_EQ(plan.runs.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(plan.runs[0].detail, c.detail);
    }
  }
  // Without a scale (pictures, tests) everything is drawn at full detail.
  BatchPlan plan;
  PlanBatches({At(150, MeshKind::Sphere)}, matrices, camera.position, plan);
  ASSERT_EQ(plan.runs.size(), 1u);
  EXPECT_EQ(plan.runs[0].detail, MeshDetail::Full);
  // A taller window keeps finer detail at the same distance.
  PlanBatches({At(30, MeshKind::Sphere)}, matrices, camera.position, plan,
              std::numeric_limits<float>::infinity(), glm::vec3(0, 0, 1),
              DetailScale(matrices, 2160));
  ASSERT_EQ(plan.runs.size(), 1u);
  EXPECT_EQ(plan.runs[0].detail, MeshDetail::Full);
}

TEST(PlanBatches, OneMeshAtTwoDetailsMakesTwoRuns) {
  RenderCamera camera;
  const CameraMatrices matrices = ComputeCameraMatrices(camera);
  BatchPlan plan;
  PlanBatches({At(3, MeshKind::Sphere), At(150, MeshKind::Sphere), At(4, MeshKind::Sphere)},
              matrices, camera.position, plan, std::numeric_limits<float>::infinity(),
              glm::vec3(0, 0, 1), DetailScale(matrices, camera.viewport.y));
  ASSERT_EQ(plan.runs.size(), 2u);
  EXPECT_EQ(plan.runs[0].count + plan.runs[1].count, 3);
  EXPECT_NE(plan.runs[0].detail, plan.runs[1].detail);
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
