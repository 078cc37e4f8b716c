/*
 * Moves a capsule character by explicit displacements and checks where it stops, which sides it
 * reports as touched and whether it counts as grounded. Characters advance when they are told to
 * move, so these tests never step the world. The expected places come from the capsule's radius,
 * its half height of 0.9 and the skin, a thin gap the character keeps from what it touches. Loops
 * over obstacles rebuild the world for each case, so that one obstacle cannot stand in the way of
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_world.h"

namespace rl::test {
namespace {

constexpr float kRadius = 0.4f;
constexpr float kSkin = 0.02f;
constexpr float kStanding = 0.9f + kSkin;  // centre height of a 1.8 m capsule on the floor

class CharacterTest : public PhysicsTest {
 protected:
  // The floor belongs to the world made with the fixture. A test that replaces `world` has to lay
  // the floor again, or its character falls.
  void SetUp() override { Ground(0.0f); }

  CharacterId Hero(glm::vec3 at, int layer = 0) {
    CharacterDesc d;
    d.radius = kRadius;
    d.height = 1.8f;
    d.stepOffset = 0.35f;
    d.skinWidth = kSkin;
    d.position = at;
    d.layer = layer;
    // The id sets a hit on the character apart from one on the floor, which has user id 1.
    d.userId = 99;
    return world->CreateCharacter(d);
  }
  /// Moves n times by `move` (with a little gravity); returns the flags of the last move.
  CharacterCollisionFlags Walk(CharacterId hero, glm::vec3 move, int n) {
    // The 0.05 downwards in each move keeps the capsule pressed to the floor, and brings it back
    // down after a step. With n of 0 no move is made and the flags stay 0.
    CharacterCollisionFlags flags = 0;
    for (int i = 0; i < n; ++i) flags = world->MoveCharacter(hero, move + glm::vec3(0, -0.05f, 0));
    return flags;
  }
};

TEST_F(CharacterTest, GroundedOnTheFloorAndNotInTheAir) {
  struct Case {
    float startHeight;
    glm::vec3 move;
    bool grounded;
  };
  for (Case c : {Case{kStanding + 0.3f, {0, -0.5f, 0}, true},  // lands during the move
                 Case{kStanding, {0.1f, 0, 0}, true},          // walks level: still on the floor
                 Case{5.0f, {0, -0.1f, 0}, false},             // falling
                 Case{kStanding, {0, 0.5f, 0}, false}}) {      // jumping off
    CharacterId hero = Hero({0, c.startHeight, 0});
    // In the first case this drop takes 0.05 of the 0.3 m gap, so the tested move of 0.5 has to
    // cover the remaining 0.25 and land part-way.
    world->MoveCharacter(hero, {0, -0.05f, 0});  // settle: lands or keeps falling
    CharacterCollisionFlags flags = world->MoveCharacter(hero, c.move);
    EXPECT_EQ(world->IsGrounded(hero), c.grounded) << "start " << c.startHeight;
    // The flag of the last move and the grounded state must tell the same story.
    EXPECT_EQ((flags & kCharacterCollidedBelow) != 0, c.grounded);
    if (c.grounded) {
      EXPECT_NEAR(world->CharacterPosition(hero).y, kStanding, 0.025f);
    }
    world->DestroyCharacter(hero);
  }
}

// Twenty moves of 0.2 ask for 4 m along both x and z. The wall stops x near 1.5 - 0.4 = 1.1, while
// z must still reach 4. The wall runs 20 m to either side, so the character cannot slip round its
// end.
TEST_F(CharacterTest, SlidesAlongAWallInsteadOfPassingThrough) {
  Box({2.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 20.0f});  // face at x = 1.5
  CharacterId hero = Hero({0, kStanding, 0});
  CharacterCollisionFlags flags = Walk(hero, {0.2f, 0, 0.2f}, 20);
  glm::vec3 at = world->CharacterPosition(hero);
  EXPECT_LE(at.x, 1.5f - kRadius + 1e-3f);
  EXPECT_GE(at.x, 1.5f - kRadius - 0.05f);
  EXPECT_NEAR(at.z, 4.0f, 0.05f);  // the part along the wall is kept whole
  EXPECT_NEAR(at.y, kStanding, 0.025f);
  EXPECT_TRUE(flags & kCharacterCollidedSides);
  EXPECT_TRUE(world->IsGrounded(hero));
}

TEST_F(CharacterTest, ClimbsLowStepsButNotHigherLedges) {
  struct Case {
    float height;
    bool climbs;
  };
  // The step offset is 0.35, so 0.34 is just low enough to climb and 0.5 is too high.
  for (Case c : {Case{0.25f, true}, Case{0.34f, true}, Case{0.5f, false}, Case{1.0f, false}}) {
    world = CreateBulletPhysics();
    Ground(0.0f);
    Box({4.0f, c.height / 2, 0.0f}, {2.5f, c.height / 2, 5.0f});  // near face at x = 1.5
    CharacterId hero = Hero({0, kStanding, 0});
    Walk(hero, {0.1f, 0, 0}, 40);
    glm::vec3 at = world->CharacterPosition(hero);
    if (c.climbs) {
      // 40 moves of 0.1 add up to 4 m, so climbing must not cost any of the way forward. The box
      // reaches x = 6.5, so the character ends on top of it.
      EXPECT_NEAR(at.x, 4.0f, 0.05f) << "step " << c.height;
      EXPECT_NEAR(at.y, c.height + kStanding, 0.025f) << "step " << c.height;
    } else {
      EXPECT_LE(at.x, 1.5f - kRadius + 1e-3f) << "ledge " << c.height;
      EXPECT_NEAR(at.y, kStanding, 0.025f) << "ledge " << c.height;
    }
    EXPECT_TRUE(world->IsGrounded(hero));
  }
}

TEST_F(CharacterTest, WalksUpAGentleRampButNotASteepOne) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{30.0f, true}, Case{60.0f, false}}) {
    world = CreateBulletPhysics();
    Ground(0.0f);
    // A long slab whose top face rises from the floor at x = 1.
    float a = glm::radians(c.degrees);
    glm::vec3 along(std::cos(a), std::sin(a), 0);
    glm::vec3 up(-std::sin(a), std::cos(a), 0);
    // Going 5 up the slope and half a metre back from the surface puts the lower edge of the
    // slab's top face exactly at x = 1, y = 0, where it meets the floor.
    glm::vec3 centre = glm::vec3(1, 0, 0) + along * 5.0f - up * 0.5f;
    world->CreateStaticCollider(BoxDesc({5.0f, 0.5f, 5.0f}),
                                Pose{centre, glm::angleAxis(a, glm::vec3(0, 0, 1))});
    CharacterId hero = Hero({0, kStanding, 0});
    Walk(hero, {0.1f, 0, 0}, 40);
    glm::vec3 at = world->CharacterPosition(hero);
    if (c.climbs) {
      EXPECT_NEAR(at.x, 4.0f, 0.05f);
      // On the slope the capsule's centre is r / cos(a) + (h/2 - r) above the surface.
      float surface = (at.x - 1.0f) * std::tan(a);
      // For 30 degrees at x = 4 the surface is 3 * tan 30 = 1.73 high, and the centre is 0.46 +
      // 0.5 above it, at about 2.69. The tolerance takes in the skin.
      EXPECT_NEAR(at.y, surface + kRadius / std::cos(a) + 0.5f, 0.05f);
      EXPECT_TRUE(world->IsGrounded(hero));
    } else {
      // These limits allow a small overlap with the foot of the ramp but no progress up it: 4 m
      // were asked for.
      EXPECT_LT(at.x, 1.5f);
      EXPECT_LT(at.y, kStanding + 0.4f);
    }
  }
}

TEST_F(CharacterTest, JumpIntoACeilingStopsBelowItAndReportsAbove) {
  Box({0, 2.7f, 0}, {2, 0.5f, 2});  // underside at 2.2
  CharacterId hero = Hero({0, kStanding, 0});
  // The capsule's top starts at 1.82, so just 0.38 of the 1 m asked for is free under the ceiling,
  // less the skin.
  CharacterCollisionFlags flags = world->MoveCharacter(hero, {0, 1.0f, 0});
  EXPECT_TRUE(flags & kCharacterCollidedAbove);
  EXPECT_FALSE(world->IsGrounded(hero));
  EXPECT_NEAR(world->CharacterPosition(hero).y, 2.2f - 0.9f - kSkin, 1e-3f);
}

TEST_F(CharacterTest, IsFoundByRaysAndWalksThroughLayersItIgnores) {
  Box({2.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 5.0f}, 3);
  CharacterId hero = Hero({0, kStanding, 0}, 4);
  auto hit = world->Raycast({0, 1, -5}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->character, hero);
  EXPECT_EQ(hit->collider, world->CharacterCollider(hero));
  EXPECT_EQ(hit->userId, 99u);

  // The floor stays on layer 0, which the rule does not name, so the character still has ground to
  // walk on while it passes through the box.
  world->IgnoreLayerCollision(3, 4, true);
  Walk(hero, {0.2f, 0, 0}, 20);
  EXPECT_NEAR(world->CharacterPosition(hero).x, 4.0f, 1e-3f);
}

TEST_F(CharacterTest, PlacedIntoAWallItIsPushedOutOnTheNextMove) {
  Box({0.7f, 1.0f, 0.0f}, {0.5f, 1.0f, 5.0f});  // spans x 0.2 .. 1.2
  CharacterId hero = Hero({0, kStanding, 0});
  // The move has no sideways part, so any change in x comes from pushing the capsule out. It
  // reaches 0.2 into the wall and must end near x = 0.2 - 0.4 = -0.2.
  world->MoveCharacter(hero, {0, -0.05f, 0});
  EXPECT_LE(world->CharacterPosition(hero).x, 0.2f - kRadius + 1e-3f);
  EXPECT_GE(world->CharacterPosition(hero).x, 0.2f - kRadius - 0.01f);
  EXPECT_TRUE(world->IsGrounded(hero));
}

TEST_F(CharacterTest, DisabledCharacterNeitherMovesNorIsHit) {
  CharacterId hero = Hero({0, kStanding, 0});
  world->SetColliderEnabled(world->CharacterCollider(hero), false);
  // A disabled character reports no contact at all, although it stands on the floor.
  EXPECT_EQ(world->MoveCharacter(hero, {1, 0, 0}), kCharacterCollidedNone);
  EXPECT_NEAR(world->CharacterPosition(hero).x, 0.0f, 1e-6f);
  EXPECT_FALSE(world->Raycast({0, 1, -5}, {0, 0, 1}, 10.0f));
  world->SetColliderEnabled(world->CharacterCollider(hero), true);
  EXPECT_TRUE(world->Raycast({0, 1, -5}, {0, 0, 1}, 10.0f));
}

}  // namespace
}  // namespace rl::test
