// Nearest-point and path queries, including the ways they must refuse.
#include <gtest/gtest.h>

#include "nav_fixtures.h"

namespace rl::navtest {
namespace {

// The level is baked once and its world shared by the suite, so tests here must only ask
// questions: an added agent or a rebuild would reach the tests that run later. level_ comes from
// the same WalledRoom(), so its boxes match the baked ones.
class NavQuery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { world_ = Baked(WalledRoom()).release(); }
  static void TearDownTestSuite() { delete world_; }
  static NavigationWorld* world_;
  const NavBuildInput level_ = WalledRoom();
  // The indices follow the order in which OpenFloor adds its boxes; WalledRoom appends the room's
  // walls after them.
  const NavObstacleBox& pillar() const { return level_.obstacles[0]; }
  const NavObstacleBox& crate() const { return level_.obstacles[1]; }
};
NavigationWorld* NavQuery::world_ = nullptr;

TEST_F(NavQuery, SamplePositionFindsTheNearestPointWithinTheGivenDistanceOnly) {
  struct Case {
    const char* what;
    glm::vec3 point;
    float maxDistance;
    bool hit;
    float distance;  // expected when hit; < 0 means "at least -distance"
  };
  // The distances follow from the 0.5 m clearance. The mesh begins 1.5 m from the crate's centre,
  // so 1.2 misses and 3 hits. Around the bunker it begins 3.5 m out, which from the roof, 3 m up,
  // is about 4.6. The floor's mesh ends at x = 19.5, 40.5 from x = 60.
  const Case cases[] = {
      {"on the floor", {0, 0, -15}, 0.1f, true, 0.0f},
      {"1 m above the floor, 0.5 allowed", {0, 1, -15}, 0.5f, false, 0},
      {"1 m above the floor, 1.5 allowed", {0, 1, -15}, 1.5f, true, 1.0f},
      {"40 m off the level, 5 allowed", {60, 0, 0}, 5.0f, false, 0},
      {"40 m off the level, 100 allowed", {60, 0, 0}, 100.0f, true, 40.5f},
      {"on the pillar's hidden top", {5, 3.05f, 0}, 1.0f, false, 0},
      {"on the crate's top", {-6, 1.0f, 4}, 0.3f, false, 0},
      {"inside the crate, 1.2 allowed", {-6, 0.2f, 4}, 1.2f, false, 0},
      {"inside the crate, 3 allowed", {-6, 0.2f, 4}, 3.0f, true, -1.4f},
      {"in the pillar's middle", {5, 1.5f, 0}, 10.0f, true, -2.0f},
      {"on the bunker's hidden inner floor", {12, 0.1f, -12}, 10.0f, true, -3.4f},
      {"on the bunker's roof", {12, 3.0f, -12}, 10.0f, true, -4.5f},
      {"zero distance off the mesh", {0, 0.5f, -15}, 0.0f, false, 0},
      {"negative distance", {0, 0, -15}, -1.0f, false, 0},
      {"NaN distance", {0, 0, -15}, NAN, false, 0},
      {"NaN point", {NAN, 0, 0}, 5.0f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NavHit hit = world_->SamplePosition(c.point, c.maxDistance);
    ASSERT_EQ(hit.hit, c.hit);
    if (!hit.hit) continue;
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-3f);
    EXPECT_LE(hit.distance, c.maxDistance);
    if (c.distance >= 0)
      EXPECT_NEAR(hit.distance, c.distance, 0.3f);
    else
      EXPECT_GE(hit.distance, -c.distance);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f) << "every walkable point here is on the floor";
    for (const auto& box : level_.obstacles) EXPECT_FALSE(InsideFootprint(box, hit.position));
  }
}

TEST_F(NavQuery, PathAroundThePillarIsCompleteAndKeepsClearOfIt) {
  NavPath path;
  const glm::vec3 from(0, 0, 0), to(10, 0, 0);
  ASSERT_EQ(world_->CalculatePath(from, to, path), NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u) << "the pillar stands on the straight line";
  EXPECT_LT(Flat(path.corners.front(), from), 0.05f);
  EXPECT_LT(Flat(path.corners.back(), to), 0.05f);
  // A copy widened from 1.5 to 1.9 from the centre. The baked clearance puts the mesh's edge at
  // about 2.0, which leaves 0.1 for rounding.
  NavObstacleBox grown = pillar();
  grown.halfExtents += glm::vec3(0.4f, 0, 0.4f);  // nearly an agent radius of clearance
  // The corners could all be clear while a leg between two of them cuts through the box, so each
  // leg is sampled in steps of a twentieth.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i)
    for (float t = 0; t <= 1.0f; t += 0.05f)
      EXPECT_FALSE(InsideFootprint(grown, glm::mix(path.corners[i], path.corners[i + 1], t)));
}

TEST_F(NavQuery, PathIntoTheClosedRoomIsPartialAndEndsOutsideNearItsWall) {
  NavPath path;
  // The goal is the middle of the room, whose floor has mesh of its own, so the answer is Partial
  // and not Invalid.
  ASSERT_EQ(world_->CalculatePath({0, 0, 0}, {11, 0, 11}, path), NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  const glm::vec3 end = path.corners.back();
  // The room's outer faces are at 7.6 and 14.4. The end must lie outside them, yet within the same
  // square grown by 1 m, 6.6 to 15.4.
  EXPECT_FALSE(InsideRoom(end));
  EXPECT_TRUE(InsideRoom(end, 1.0f))
      << "the nearest reachable place is by the wall, at " << end.x << ", " << end.z;
}

TEST_F(NavQuery, PathsWithAnEndOffTheMeshAreInvalid) {
  struct Case {
    const char* what;
    glm::vec3 from, to;
  };
  const Case cases[] = {
      {"start far above", {0, 50, 0}, {10, 0, 10}},
      {"goal far outside", {0, 0, 0}, {500, 0, 500}},
      {"goal far below the floor", {0, 0, 0}, {0, -10, 0}},
      {"NaN start", {NAN, 0, 0}, {10, 0, 10}},
      {"infinite goal", {0, 0, 0}, {INFINITY, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavPath path;
    // A leftover corner, so the checks below show that a refused query empties the path and leaves
    // no old route in it.
    path.corners.push_back({1, 2, 3});
    EXPECT_EQ(world_->CalculatePath(c.from, c.to, path), NavPathStatus::Invalid);
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
  }
}

TEST(NavQueryLimits, ALongerPathThanTheCornerCapIsPartialNotOverrun) {
  NavWorldSettings settings;
  // The route below bends round the pillar and needs at least 3 corners, so a cap of 2 cuts it
  // short.
  settings.maxPathCorners = 2;
  auto world = Baked(OpenFloor(), settings);
  NavPath path;
  EXPECT_EQ(world->CalculatePath({0, 0, 0}, {10, 0, 0}, path), NavPathStatus::Partial);
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavQueryLimits, WithoutAMeshEveryQueryRefuses) {
  // Created without a Build, so there is no mesh and even a reach of 100 must find nothing.
  auto world = CreateRecastNavigation();
  NavPath path;
  EXPECT_FALSE(world->HasMesh());
  EXPECT_EQ(world->CalculatePath({0, 0, 0}, {1, 0, 1}, path), NavPathStatus::Invalid);
  EXPECT_FALSE(world->SamplePosition({0, 0, 0}, 100).hit);
  EXPECT_TRUE(world->DebugTriangles().empty());
  log::Capture logs;
  EXPECT_EQ(world->AddAgent({0, 0, 0}, {}), kNoNavAgent);
  EXPECT_TRUE(logs.Contains("before any mesh"));
}

}  // namespace
}  // namespace rl::navtest
