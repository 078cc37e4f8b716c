// Baking: what becomes walkable, what does not, and how bad input is handled.
#include <gtest/gtest.h>

#include "nav_fixtures.h"

namespace rl::navtest {
namespace {

// Half the length of the cross product of two edges. The length drops the sign, so winding does
// not matter.
float TriangleArea(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  return 0.5f * glm::length(glm::cross(b - a, c - a));
}

TEST(NavBake, FloorIsWalkableButNoObstacleFootprintOrTopIs) {
  const NavBuildInput in = WalledRoom();
  auto world = CreateRecastNavigation();
  log::Capture logs;
  const NavBuildReport report = world->Build(in);
  ASSERT_TRUE(report.ok);
  EXPECT_TRUE(world->HasMesh());
  EXPECT_GT(report.polygons, 0);
  EXPECT_TRUE(logs.Contains("navigation bake:")) << "the bake logs its time";

  const std::vector<glm::vec3> tris = world->DebugTriangles();
  ASSERT_EQ(tris.size() % 3, 0u);
  float area = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    const glm::vec3 centroid = (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
    // The lowest box, the crate, is 1 m high, so mesh on top of any box fails this, while small
    // height errors from voxel rounding pass.
    EXPECT_LT(std::fabs(centroid.y), 0.3f) << "mesh above the floor: on top of a box";
    for (size_t b = 0; b < in.obstacles.size(); ++b)
      EXPECT_FALSE(InsideFootprint(in.obstacles[b], centroid))
          << "mesh inside obstacle " << b << " at " << centroid.x << ", " << centroid.z;
    area += TriangleArea(tris[i], tris[i + 1], tris[i + 2]);
  }
  // 40 x 40 less a radius along the edges (39 x 39 = 1521), the boxes with their
  // clearance, and the room walls; the room's own floor stays.
  EXPECT_GT(area, 1300.0f);
  // With 0.5 m of clearance the cut-outs come to roughly 16 for the pillar, 9 for the crate, 14
  // for the turned wall, 49 for the bunker and 36 for the room's walls. That is 124 in all and
  // leaves about 1397, between the two bounds with room for voxel rounding.
  EXPECT_LT(area, 1521.0f);
}

TEST(NavBake, SlopesSteeperThanTheLimitAreNotWalkable) {
  struct Case {
    float rampDegrees;
    bool walkable;
  };
  for (const Case c : {Case{20, true}, Case{60, false}}) {
    NavBuildInput in;
    AddFloor(in, -10, -10, 0, 10);
    // A ramp rising along +x from the floor's edge to 3 m.
    const float run = 3.0f / std::tan(glm::radians(c.rampDegrees));
    const auto base = static_cast<std::uint32_t>(in.vertices.size());
    in.vertices.push_back({0, 0, -10});
    in.vertices.push_back({0, 0, 10});
    in.vertices.push_back({run, 3, 10});
    in.vertices.push_back({run, 3, -10});
    // The same index order as in AddFloor, which makes both normals point up. Adding base, 4 here,
    // skips the floor's own vertices.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) in.indices.push_back(base + i);
    auto world = Baked(in);
    // The probe sits on the middle of the ramp, 1.5 m above the floor, so with a reach of 0.3 only
    // the ramp can answer. At 60 degrees run is about 1.73 and the probe is at x = 0.87.
    const NavHit onRamp = world->SamplePosition({run * 0.5f, 1.5f, 0}, 0.3f);
    EXPECT_EQ(onRamp.hit, c.walkable) << c.rampDegrees << " degree ramp";
  }
}

TEST(NavBake, SolidsWithAWalkableTopAreWalkedOnTopAndGiveHeadroomBelow) {
  struct Case {
    float bottom;     // of a 10 x 10 platform, 0.5 thick
    bool underneath;  // the ground below it is walkable (2 m of headroom needed)
  };
  for (const Case c : {Case{1.0f, false}, Case{3.0f, true}}) {
    SCOPED_TRACE(testing::Message() << "platform from " << c.bottom);
    NavBuildInput in;
    NavObstacleBox ground = StandingBox(0, 0, 20, 20, 1);
    ground.center.y = -0.5f;  // a slab whose top is the ground
    ground.walkableTop = true;
    NavObstacleBox platform = StandingBox(0, 0, 5, 5, 0.5f, 20);
    platform.center.y = c.bottom + 0.25f;
    platform.walkableTop = true;
    in.obstacles = {ground, platform};
    auto world = Baked(in);
    const NavHit top = world->SamplePosition({0, c.bottom + 0.6f, 0}, 0.3f);
    ASSERT_TRUE(top.hit);
    EXPECT_NEAR(top.position.y, c.bottom + 0.5f, 0.15f);
    // The probe is 5 m from the platform's nearest edge, so open ground beside it cannot answer.
    // Undersides at 1 m and 3 m fall on either side of the 2 m of headroom.
    EXPECT_EQ(world->SamplePosition({0, 0.1f, 0}, 0.3f).hit, c.underneath);
    EXPECT_TRUE(world->SamplePosition({0, 0.1f, -15}, 0.3f).hit) << "the slab's top";
    EXPECT_FALSE(world->SamplePosition({0, -1.0f, -15}, 0.3f).hit) << "nothing under the slab";
  }
}

TEST(NavBake, WithoutGeometryTheBakeFailsAndKeepsTheOldMesh) {
  auto world = Baked(OpenFloor());
  // Opened after the first bake, so the warnings counted below come from the empty build alone.
  log::Capture logs;
  const NavBuildReport report = world->Build(NavBuildInput{});
  EXPECT_FALSE(report.ok);
  EXPECT_GE(logs.Count(log::Level::Warning), 1);
  EXPECT_TRUE(world->HasMesh());
  EXPECT_TRUE(world->SamplePosition({0, 0, -15}, 0.5f).hit);
}

TEST(NavBake, BadTrianglesAndBoxesAreSkippedWithAWarningEach) {
  NavBuildInput in;
  AddFloor(in, -10, -10, 10, 10);
  in.vertices.push_back({NAN, 0, 0});
  const auto nan = static_cast<std::uint32_t>(in.vertices.size() - 1);
  // AddFloor made vertices 0 to 3 and triangles 0 and 1, and the NaN vertex is number 4. These
  // indices therefore form triangle 2, where 99 is past the end, and triangle 3, which uses the
  // NaN vertex: the numbers the log must name.
  for (std::uint32_t i : {0u, 1u, 99u, 0u, 1u, nan}) in.indices.push_back(i);
  in.obstacles.push_back(StandingBox(0, 0, 0, 1, 1));  // no width
  auto world = CreateRecastNavigation();
  log::Capture logs;
  EXPECT_TRUE(world->Build(in).ok);
  EXPECT_TRUE(logs.Contains("triangle 2 has a vertex index past"));
  EXPECT_TRUE(logs.Contains("triangle 3 has a non-finite vertex"));
  EXPECT_TRUE(logs.Contains("obstacle box 0"));
  EXPECT_TRUE(world->SamplePosition({0, 0, 0}, 0.2f).hit) << "the zero-width box blocks nothing";
}

TEST(NavBake, SmallTilesJoinIntoOneMesh) {
  NavBuildInput in;
  AddFloor(in, -30, -30, 30, 30);
  in.tileSize = 7.0f;
  auto world = CreateRecastNavigation();
  log::Capture quiet;
  const NavBuildReport report = world->Build(in);
  ASSERT_TRUE(report.ok);
  // 60 m at 7 m a tile is about 9 tiles a side, some 81 in all. The path below runs from corner to
  // corner, so it is complete only if neighbouring tiles are linked.
  EXPECT_GT(report.tiles, 50);
  NavPath path;
  EXPECT_EQ(world->CalculatePath({-28, 0, -28}, {28, 0, 27}, path), NavPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u) << "an open floor is crossed in a straight line";
}

TEST(NavBake, ReBakingKeepsAgentsAndTheirDestinations) {
  auto world = Baked(OpenFloor());
  const NavAgentId id = world->AddAgent({-15, 0, 15}, {});
  ASSERT_NE(id, kNoNavAgent);
  ASSERT_TRUE(world->SetDestination(id, {15, 0, 15}));
  Simulate(*world, 1.0f);
  NavBuildInput changed = OpenFloor();
  // Spans x from -1 to 1 and z from 12 to 18, right on the agent's straight line along z = 15, so
  // the old route no longer works.
  changed.obstacles.push_back(StandingBox(0, 15, 1, 3, 2));  // a new crate across the way
  {
    log::Capture quiet;
    ASSERT_TRUE(world->Build(changed).ok);
  }
  EXPECT_EQ(world->AgentCount(), 1);
  EXPECT_TRUE(world->HasPath(id));
  Simulate(*world, 15.0f, [&](int) {
    EXPECT_FALSE(InsideFootprint(changed.obstacles.back(), world->Position(id)));
  });
  EXPECT_LT(Flat(world->Position(id), {15, 0, 15}), 0.2f);
}

}  // namespace
}  // namespace rl::navtest
