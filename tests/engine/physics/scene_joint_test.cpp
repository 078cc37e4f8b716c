// Ball joints between bodies: a body hung on the world swings at a fixed distance, two jointed
// bodies fall together, and a joint lets go when its body goes or the joint is disabled.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "scene_fixture.h"

namespace rl::test {
namespace {

class SceneJointTest : public PhysicsScene {};

TEST_F(SceneJointTest, BodyHungOnTheWorldSwingsAtItsDistanceFromTheAnchor) {
  Rigidbody* bob = Ball("bob", {1.5f, 5, 0}, 0.5f);
  auto* joint = bob->gameObject()->AddComponent<CharacterJoint>();
  joint->anchor = {-1.5f, 0, 0};  // the pivot at (0, 5, 0)
  Frames(1);
  EXPECT_TRUE(joint->isActive());
  float lowest = 5.0f;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    const glm::vec3 p = bob->transform()->position();
    EXPECT_NEAR(glm::distance(p, glm::vec3(0, 5, 0)), 1.5f, 0.05f) << "step " << i;
    lowest = std::min(lowest, p.y);
  }
  EXPECT_LT(lowest, 3.6f) << "it swung down through the bottom of its arc";
}

TEST_F(SceneJointTest, JointedBodiesFallTogetherAndLetGoWhenTheJointIsDisabled) {
  Rigidbody* upper = Ball("upper", {0, 10, 0}, 0.2f);
  Rigidbody* lower = Ball("lower", {0, 9, 0}, 0.2f);
  upper->set_velocity({3, 0, 0});  // a sideways kick to the upper body only
  auto* joint = lower->gameObject()->AddComponent<CharacterJoint>();
  joint->connectedBody = upper;
  joint->anchor = {0, 0.5f, 0};
  Frames(30);
  ASSERT_TRUE(joint->isActive());
  EXPECT_NEAR(glm::distance(upper->position(), lower->position()), 1.0f, 0.05f);
  EXPECT_GT(lower->position().x, 0.2f) << "the kick carried the lower body along";

  joint->set_enabled(false);
  EXPECT_FALSE(joint->isActive());
  upper->set_velocity({0, 10, 0});
  Frames(20);
  EXPECT_GT(glm::distance(upper->position(), lower->position()), 2.0f) << "no longer held";
}

TEST_F(SceneJointTest, JointWithoutItsConnectedBodyHoldsNothing) {
  Rigidbody* upper = Ball("upper", {0, 10, 0}, 0.2f, /*gravity=*/false);
  Rigidbody* lower = Ball("lower", {0, 9, 0}, 0.2f);
  auto* joint = lower->gameObject()->AddComponent<CharacterJoint>();
  joint->connectedBody = upper;
  Frames(2);
  ASSERT_TRUE(joint->isActive());
  GameObject::Destroy(upper->gameObject());
  Frames(1);
  EXPECT_FALSE(joint->isActive());
  Frames(30);
  EXPECT_LT(lower->position().y, 8.0f) << "it falls freely";
}

}  // namespace
}  // namespace rl::test
