// The CharacterController component: moves, steps, walls, teleports, resizing, triggers.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace rl::test {
namespace {

class SceneCharacterTest : public PhysicsScene {
 protected:
  /// A 1.8 m player whose transform stands at its feet.
  CharacterController* Player(glm::vec3 feet) {
    GameObject* go = Object("Player_Controller", feet);
    auto* cc = go->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    cc->stepOffset = 0.35f;
    return cc;
  }
  /// Walks `frames` frames at `speed` (units per second) with a little gravity.
  CollisionFlags Walk(CharacterController* cc, glm::vec3 speed, int frames) {
    CollisionFlags flags = kCollidedNone;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      flags = cc->Move((speed + glm::vec3(0, -2.5f, 0)) * static_cast<float>(kFrame));
    }
    return flags;
  }
};

TEST_F(SceneCharacterTest, WalksUpAStepAndIsStoppedByAWall) {
  Ground(0.0f);
  Box("step", {4, 0.15f, 0}, {4, 0.3f, 10});  // top at 0.3, near face at x = 2
  Box("wall", {7, 1.5f, 0}, {2, 3, 10});      // face at x = 6
  CharacterController* cc = Player({0, 0.02f, 0});
  Walk(cc, {5, 0, 0}, 30);  // 3 m: up the step
  glm::vec3 at = cc->transform()->position();
  EXPECT_NEAR(at.x, 3.0f, 0.02f);
  EXPECT_NEAR(at.y, 0.3f + cc->skinWidth, 0.03f);  // the transform stands on the step
  EXPECT_TRUE(cc->isGrounded());

  CollisionFlags flags = Walk(cc, {5, 0, 0}, 30);  // on into the wall
  at = cc->transform()->position();
  EXPECT_LE(at.x, 6.0f - cc->radius + 1e-3f);
  EXPECT_GE(at.x, 6.0f - cc->radius - 0.05f);
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_TRUE(flags & kCollidedBelow);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->velocity().x, 0.0f, 0.5f);  // standing against it
}

TEST_F(SceneCharacterTest, DisabledOrHiddenControllerDoesNotMoveAndIsNotHit) {
  Ground(0.0f);
  CharacterController* cc = Player({0, 0.02f, 0});
  auto hits = [] { return Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.0f); };
  ASSERT_TRUE(hits());
  cc->gameObject()->SetActive(false);
  EXPECT_EQ(cc->Move({1, 0, 0}), kCollidedNone);
  EXPECT_FALSE(hits());
  cc->gameObject()->SetActive(true);
  cc->set_enabled(false);
  EXPECT_EQ(cc->Move({1, 0, 0}), kCollidedNone);
  EXPECT_EQ(cc->transform()->position().x, 0.0f);
  cc->set_enabled(true);
  EXPECT_TRUE(hits());
}

TEST_F(SceneCharacterTest, PlacingTheTransformTeleportsTheCapsule) {
  Ground(0.0f);
  Box("wall", {2, 1.5f, 0}, {1, 3, 10});  // between x = 1.5 and 2.5
  CharacterController* cc = Player({0, 0.02f, 0});
  cc->transform()->set_position({4, 0.02f, 0});  // past the wall, with no sweep on the way
  Walk(cc, {5, 0, 0}, 10);
  EXPECT_NEAR(cc->transform()->position().x, 5.0f, 0.02f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 1, -5}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.gameObject(), cc->gameObject());
  EXPECT_EQ(hit.collider.get(), cc);
}

TEST_F(SceneCharacterTest, CrouchingShrinksTheCapsuleAtOnce) {
  Ground(0.0f);
  CharacterController* cc = Player({0, 0.02f, 0});
  Walk(cc, glm::vec3(0.0f), 2);
  auto headHit = [] { return Physics::Raycast({0, 1.6f, -5}, {0, 0, 1}, 10.0f); };
  EXPECT_TRUE(headHit());
  cc->height = 1.0f;
  cc->center = {0, 0.5f, 0};
  Walk(cc, glm::vec3(0.0f), 2);
  EXPECT_FALSE(headHit());
  EXPECT_TRUE(Physics::Raycast({0, 0.5f, -5}, {0, 0, 1}, 10.0f));
  EXPECT_NEAR(cc->transform()->position().y, 0.02f, 0.03f);  // still standing on the floor
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(SceneCharacterTest, SimpleMoveFallsUnderGravityAndLands) {
  Ground(0.0f);
  CharacterController* cc = Player({0, 3, 0});
  cc->SimpleMove({1, 5, 0});  // the upward part is ignored
  EXPECT_FALSE(cc->isGrounded());
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    cc->SimpleMove({1, 0, 0});
  }
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.05f);
  EXPECT_NEAR(cc->transform()->position().x, 61.0f * static_cast<float>(kFrame), 0.05f);
}

TEST_F(SceneCharacterTest, WalkingIntoATriggerIsReportedWithTheControllersObject) {
  Ground(0.0f);
  BoxCollider* zone = Box("zone", {3, 1, 0}, {2, 2, 2}, 0, true);
  auto* log = zone->gameObject()->AddComponent<ContactLog>();
  CharacterController* cc = Player({0, 0.02f, 0});
  auto* mine = cc->gameObject()->AddComponent<ContactLog>();
  Walk(cc, {5, 0, 0}, 20);  // the capsule (radius 0.4) reaches the zone (x > 2) at x = 1.7
  std::vector<std::string> seen = log->Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "enter:Player_Controller");
  EXPECT_EQ(mine->seen.front(), "enter:zone");
  EXPECT_FALSE(cc->isTrigger);
}

}  // namespace
}  // namespace rl::test
