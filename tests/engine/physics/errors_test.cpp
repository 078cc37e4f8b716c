/*
 * Feeds the physics world bad handles and bad content and checks both what it does and what it
 * logs. Misuse of a handle logs an error and leaves the world as it was, while faulty content logs
 * a warning that names its user id and is repaired. The log capture counts from where it is made,
 * so the place of that line decides which messages a test sees.
 */
#include <gtest/gtest.h>

#include "physics_test_world.h"
#include "platform/log.h"

namespace rl::test {
namespace {

using PhysicsErrorsTest = PhysicsTest;

TEST_F(PhysicsErrorsTest, UnknownHandlesLogAnErrorAndChangeNothing) {
  log::Capture capture;
  ColliderId box = Box({0, 0, 0}, glm::vec3(0.5f));
  world->DestroyCollider(box);
  world->SetColliderEnabled(box, true);
  world->SetVelocity(BodyId{42}, {1, 0, 0});
  EXPECT_EQ(world->MoveCharacter(CharacterId{7}, {1, 0, 0}), kCharacterCollidedNone);
  EXPECT_EQ(world->BodyPose(BodyId{42}).position, glm::vec3(0.0f));
  // Destroying the live box is no error. The four come from enabling it afterwards, from setting a
  // velocity, from moving a character and from asking for a pose, each with a handle that names
  // nothing.
  EXPECT_EQ(capture.Count(log::Level::Error), 4);
  EXPECT_TRUE(capture.Contains("SetVelocity"));
  EXPECT_FALSE(world->Raycast({0, 0, -5}, {0, 0, 1}, 10.0f));
}

TEST_F(PhysicsErrorsTest, OwnedCollidersAreMovedAndDestroyedThroughTheirOwner) {
  BodyDesc d;
  d.colliders.push_back(SphereDesc(0.5f));
  BodyId body = world->CreateBody(d);
  ColliderId part = world->BodyColliders(body)[0];
  log::Capture capture;
  world->DestroyCollider(part);
  world->SetColliderPose(part, At({5, 0, 0}));
  EXPECT_EQ(capture.Count(log::Level::Error), 2);
  // The ray still meets the sphere at the origin, so neither the destroy nor the move took effect.
  EXPECT_TRUE(world->Raycast({0, 0, -5}, {0, 0, 1}, 10.0f));
}

TEST_F(PhysicsErrorsTest, BadContentIsWarnedAboutAndRepaired) {
  log::Capture capture;
  ColliderDesc mesh;
  mesh.shape = ShapeKind::Mesh;
  mesh.userId = 77;
  mesh.meshVertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  mesh.meshIndices = {0, 2, 1, 0, 3, 9, 0};  // one good triangle, one with a bad index, one stray
  ColliderId floor = world->CreateStaticCollider(mesh, At({0, 0, 0}));
  EXPECT_TRUE(capture.Contains("user 77"));
  EXPECT_TRUE(world->Raycast({0.5f, 1, -0.5f}, {0, -1, 0}, 5.0f));   // on the good triangle
  EXPECT_FALSE(world->Raycast({-0.5f, 1, 0.5f}, {0, -1, 0}, 5.0f));  // where the bad one was

  // Two faults in one collider: a negative half extent and a layer beyond the 32 that a mask can
  // hold, which falls back to layer 0.
  ColliderDesc odd = BoxDesc({0.5f, -1.0f, 0.5f}, 40, 78);
  ColliderId box = world->CreateStaticCollider(odd, At({0, 5, 0}));
  EXPECT_EQ(world->ColliderLayer(box), 0);
  EXPECT_TRUE(capture.Contains("user 78"));
  EXPECT_GE(capture.Count(log::Level::Warning), 4);
  EXPECT_EQ(capture.Count(log::Level::Error), 0);

  BodyDesc body;
  // Bullet treats a body of mass 0 as static, so it would hang in the air if the mass were not
  // repaired.
  body.mass = 0.0f;
  body.colliders.push_back(mesh);
  body.colliders.push_back(SphereDesc(0.5f));
  body.pose = At({10, 0, 0});  // clear of the floor, which would push it up
  BodyId id = world->CreateBody(body);
  std::vector<ColliderId> parts = world->BodyColliders(id);
  // The refused mesh keeps its slot, so an index into the result still matches the order of the
  // description.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], ColliderId::None);  // a mesh cannot move
  EXPECT_NE(parts[1], ColliderId::None);
  world->Step(kStep);
  EXPECT_LT(world->BodyPose(id).position.y, 0.0f);  // given mass 1, it falls
  (void)floor;
}

}  // namespace
}  // namespace rl::test
