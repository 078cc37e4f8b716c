/*
 * Casts rays into small scenes and checks what they hit, how far away and with which normal. Many
 * of the rays run along x from the origin, so a box's near face, its centre less its half extent,
 * is the expected distance. User ids often repeat the box's place or layer, which makes a wrong
 * hit easy to read in a failure. Most tests never step the world, so the queries must see changes
 * to colliders straight away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics_test_world.h"

namespace rl::test {
namespace {

constexpr glm::vec3 kOrigin{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kAlongX{1.0f, 0.0f, 0.0f};

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, MaxDistanceStopsJustShortOfTheFace) {
  Box({10.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 7);  // near face at x = 10
  struct Case {
    float maxDistance;
    bool hit;
  };
  for (Case c : {Case{9.99f, false}, Case{10.01f, true}, Case{100.0f, true}}) {
    auto hit = world->Raycast(kOrigin, kAlongX, c.maxDistance);
    // The assertion has to come first: after it, the case and the hit agree, and the checks below
    // may read the hit.
    ASSERT_EQ(hit.has_value(), c.hit) << "max distance " << c.maxDistance;
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 10.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit->userId, 7u);
  }
}

// The margins are a few millimetres or less, so a shape grown by a collision margin would turn the
// near misses into hits. The turned box reaches z = sqrt 2 = 1.4142, between the rays at 1.413 and
// 1.416. On the sphere the ray at 10.999 passes 0.999 from the centre and meets the surface at 10
// - 0.045 = 9.955.
TEST_F(RaycastTest, TurnedBoxesAndSpheresAreHitExactlyNearTheirEdges) {
  // A 2 x 2 box turned 45 degrees about Y: its corner points at the rays, at x = 10 - sqrt 2.
  const float corner = 10.0f - std::sqrt(2.0f);
  world->CreateStaticCollider(
      BoxDesc({1, 1, 1}),
      Pose{{10, 0, 0}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))});
  world->CreateStaticCollider(SphereDesc(1.0f), At({10, 0, 10}));
  struct Case {
    glm::vec3 origin;
    bool hit;
    float distance;
  };
  for (Case c : {Case{{0, 0, 0}, true, corner},
                 Case{{0, 0, 0.5f}, true, corner + 0.5f},  // on a face 45 degrees off the ray
                 Case{{0, 1.001f, 0}, false, 0},           // a millimetre above the top face
                 Case{{0, 0.999f, 0}, true, corner},
                 Case{{0, 0, 1.413f}, true, 10.0f - 0.001f},  // grazing the side corner
                 Case{{0, 0, 1.416f}, false, 0},
                 Case{{0, 0, 10.999f}, true, 10.0f - std::sqrt(1.0f - 0.999f * 0.999f)},
                 Case{{0, 0, 11.001f}, false, 0}}) {
    auto hit = world->Raycast(c.origin, kAlongX, 20.0f);
    std::string label = "from z " + std::to_string(c.origin.z) + " y " + std::to_string(c.origin.y);
    ASSERT_EQ(hit.has_value(), c.hit) << label;
    if (hit) {
      EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << label;
    }
  }
}

TEST_F(RaycastTest, LayerMaskChoosesWhatTheRaySees) {
  Box({5.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 3, 3);
  Box({10.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 7, 7);
  struct Case {
    std::uint32_t mask;
    std::uint64_t expectedUser;  // 0: no hit
  };
  // Each box uses its layer number as user id, so the result names the layer seen. With only bit 7
  // set, the ray must pass through the nearer box on layer 3 instead of stopping there.
  for (Case c : {Case{kAllPhysicsLayers, 3}, Case{1u << 3, 3}, Case{1u << 7, 7},
                 Case{(1u << 3) | (1u << 7), 3}, Case{1u << 4, 0}, Case{0u, 0}}) {
    auto hit = world->Raycast(kOrigin, kAlongX, 50.0f, c.mask);
    EXPECT_EQ(hit ? hit->userId : 0u, c.expectedUser) << "mask " << c.mask;
  }
}

TEST_F(RaycastTest, RaycastAllListsEachColliderOnceNearestFirst) {
  // Made out of order; one of them is a two-sided mesh wall (a single quad at x = 6).
  Box({8.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 8);
  Box({2.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 2);
  ColliderDesc quad;
  quad.shape = ShapeKind::Mesh;
  quad.meshVertices = {{6, -1, -1}, {6, 1, -1}, {6, 1, 1}, {6, -1, 1}};
  // The two triangles share the diagonal through y = 0, z = 0, just where the ray passes. Both may
  // be struck, yet the wall must be listed once.
  quad.meshIndices = {0, 1, 2, 0, 2, 3};
  quad.userId = 6;
  world->CreateStaticCollider(quad, At({0, 0, 0}));
  Box({4.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 4);
  Box({20.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 20);  // beyond the ray

  // If the distance were counted in lengths of this direction, 15 would become 45 and the box at x
  // = 20 would be found too.
  auto hits = world->RaycastAll(kOrigin, kAlongX * 3.0f, 15.0f);  // direction need not be unit
  ASSERT_EQ(hits.size(), 4u);
  std::vector<std::uint64_t> users;
  for (const auto& h : hits) users.push_back(h.userId);
  EXPECT_EQ(users, (std::vector<std::uint64_t>{2, 4, 6, 8}));
  EXPECT_NEAR(hits[0].distance, 2.0f, 1e-3f);
  EXPECT_NEAR(hits[2].distance, 6.0f, 1e-3f);
  // The winding of the quad gives a normal along +x, the way the ray travels, so it has to be
  // turned round for the result.
  EXPECT_NEAR(hits[2].normal.x, -1.0f, 1e-4f);  // faces back along the ray
  EXPECT_NEAR(hits[3].distance, 8.0f, 1e-3f);
}

TEST_F(RaycastTest, DisabledColliderIsAbsentUntilEnabledAgain) {
  ColliderId nearBox = Box({2.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 2);
  Box({4.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 4);

  // With the near box gone from queries the ray reaches the one behind it, which shows that the
  // box is skipped and does not merely return an empty hit.
  world->SetColliderEnabled(nearBox, false);
  EXPECT_EQ(world->Raycast(kOrigin, kAlongX, 50.0f)->userId, 4u);
  EXPECT_EQ(world->RaycastAll(kOrigin, kAlongX, 50.0f).size(), 1u);
  world->Step(kStep);  // a step must not bring it back
  EXPECT_EQ(world->Raycast(kOrigin, kAlongX, 50.0f)->userId, 4u);

  world->SetColliderEnabled(nearBox, true);
  auto hit = world->Raycast(kOrigin, kAlongX, 50.0f);
  EXPECT_EQ(hit->collider, nearBox);
  EXPECT_EQ(world->RaycastAll(kOrigin, kAlongX, 50.0f).size(), 2u);
}

// The ray begins at the centre of the first box. Leaving through its far side is no hit, so the
// answer is the second box.
TEST_F(RaycastTest, RayStartingInsideABoxSeesOnlyWhatLiesAhead) {
  Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0, 1);
  Box({5.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 5);
  auto hit = world->Raycast(kOrigin, kAlongX, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userId, 5u);
}

TEST_F(RaycastTest, TriggersAreSeenOnlyWhenAskedFor) {
  // The trigger stands in front of the solid box, so the nearest hit alone tells whether triggers
  // were counted.
  Box({2.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 2, /*trigger=*/true);
  Box({4.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, 0, 4);
  EXPECT_EQ(
      world->Raycast(kOrigin, kAlongX, 50.0f, kAllPhysicsLayers, TriggerQuery::Include)->userId,
      2u);
  EXPECT_EQ(
      world->Raycast(kOrigin, kAlongX, 50.0f, kAllPhysicsLayers, TriggerQuery::Ignore)->userId, 4u);
  EXPECT_EQ(
      world->RaycastAll(kOrigin, kAlongX, 50.0f, kAllPhysicsLayers, TriggerQuery::Ignore).size(),
      1u);
}

TEST_F(RaycastTest, HitOnABodyNamesTheColliderAndItsLayer) {
  BodyDesc d;
  d.useGravity = false;
  d.pose = At({5.0f, 0.0f, 0.0f});
  ColliderDesc head = SphereDesc(0.25f, 9, 100);
  // Collider poses are relative to the body, so the head is at (5, 1, 0). The box ends at y = 0.5,
  // so a ray at y = 1 can meet nothing but the head, at 5 - 0.25 = 4.75.
  head.local.position = {0.0f, 1.0f, 0.0f};
  d.colliders = {BoxDesc({0.3f, 0.5f, 0.3f}, 8, 101), head};
  BodyId body = world->CreateBody(d);
  std::vector<ColliderId> parts = world->BodyColliders(body);
  ASSERT_EQ(parts.size(), 2u);

  auto torso = world->Raycast({0.0f, 0.0f, 0.0f}, kAlongX, 50.0f);
  ASSERT_TRUE(torso);
  EXPECT_EQ(torso->collider, parts[0]);
  EXPECT_EQ(torso->body, body);
  EXPECT_NEAR(torso->distance, 4.7f, 1e-3f);

  auto headHit = world->Raycast({0.0f, 1.0f, 0.0f}, kAlongX, 50.0f);
  ASSERT_TRUE(headHit);
  EXPECT_EQ(headHit->collider, parts[1]);
  EXPECT_EQ(headHit->userId, 100u);
  EXPECT_NEAR(headHit->distance, 4.75f, 1e-3f);
  // Masking out the head's layer leaves the body's other collider visible, but not there.
  EXPECT_FALSE(world->Raycast({0.0f, 1.0f, 0.0f}, kAlongX, 50.0f, 1u << 8));
  EXPECT_TRUE(world->Raycast({0.0f, 0.0f, 0.0f}, kAlongX, 50.0f, 1u << 8));
}

TEST_F(RaycastTest, RaysSeeBodiesWhereTheLastStepLeftThem) {
  BodyId ball = Ball({0.0f, 0.0f, 5.0f}, 0.5f, 0, 9, /*gravity=*/false);
  world->SetVelocity(ball, {0.0f, 0.0f, -50.0f});  // 1 m per step
  // Five steps of 1 m bring the ball from z = 5 to 0. The ray must find it there, with its surface
  // at 5 - 0.5 = 4.5, and the ray through its starting place must find nothing.
  Steps(5);
  ASSERT_NEAR(world->BodyPose(ball).position.z, 0.0f, 1e-3f);
  auto hit = world->Raycast({-5.0f, 0.0f, 0.0f}, kAlongX, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ball);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_FALSE(world->Raycast({-5.0f, 0.0f, 5.0f}, kAlongX, 50.0f));
}

TEST_F(RaycastTest, MovedStaticColliderIsFoundAtItsNewPlace) {
  ColliderId box = Box({5.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
  world->SetColliderPose(box, At({5.0f, 0.0f, 10.0f}));
  // No step comes between the move and the rays, so the query structures have to be updated by the
  // move itself.
  EXPECT_FALSE(world->Raycast({0.0f, 0.0f, 0.0f}, kAlongX, 50.0f));
  EXPECT_TRUE(world->Raycast({0.0f, 0.0f, 10.0f}, kAlongX, 50.0f));
}

TEST_F(RaycastTest, DegenerateRaysHitNothing) {
  Box({2.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f});
  // A direction of zero length cannot be normalised: dividing by its length would give NaN, so it
  // needs a check of its own.
  EXPECT_FALSE(world->Raycast(kOrigin, glm::vec3(0.0f), 50.0f));
  EXPECT_FALSE(world->Raycast(kOrigin, kAlongX, 0.0f));
  EXPECT_FALSE(world->Raycast(kOrigin, kAlongX, -1.0f));
  EXPECT_TRUE(world->RaycastAll(kOrigin, glm::vec3(0.0f), 50.0f).empty());
}

}  // namespace
}  // namespace rl::test
