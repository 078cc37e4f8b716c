// Rigidbody components: transforms follow bodies, kinematic bodies follow transforms,
// forces, colliders changing hands, hiding, layers and scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.h"
#include "scene_fixture.h"

namespace rl::test {
namespace {

using SceneBodyTest = PhysicsScene;

// A kinematic body takes its pose from the transform and shoves dynamic bodies without being
// slowed itself. Moving the transform takes effect on the next step, and MovePosition likewise
// leaves the transform alone until a step has run.
TEST_F(SceneBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Ground(0.0f);
  Rigidbody* ball = Ball("ball", {0, 0.5f, 0}, 0.5f);
  GameObject* pusher = Object("pusher", {-3, 0.5f, 0});
  pusher->AddComponent<BoxCollider>()->size = {1, 1, 2};
  auto* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->isKinematic = true;
  // Settling first means the x drift measured later comes from the pusher and not from the
  // landing.
  Frames(10);  // the ball settles
  EXPECT_NEAR(ball->transform()->position().x, 0.0f, 1e-3f);

  // Forty moves of 0.08 m carry the pusher 3.2 m, from x = -3 to 0.2. The frame inside the loop
  // makes this a continuous push; one big jump would not sweep the ball along.
  for (int i = 0; i < 40; ++i) {  // 4 m/s towards +x
    pusher->transform()->Translate({0.08f, 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 0.2f, 1e-4f);  // it went where it was put
  EXPECT_NEAR(kinematic->position().x, 0.2f, 1e-4f);
  // The pusher's front face ends at 0.2 + 0.5 = 0.7 and the ball's radius adds another 0.5, so its
  // centre must be at 1.2 or beyond, less 0.05 for solver slack.
  EXPECT_GT(ball->transform()->position().x, 0.2f + 0.5f + 0.5f - 0.05f);  // pushed ahead of it

  kinematic->MovePosition({5, 0.5f, 5});
  EXPECT_NEAR(pusher->transform()->position().x, 0.2f, 1e-4f);  // not before the step
  Frames(1);
  EXPECT_NEAR(pusher->transform()->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(pusher->transform()->position().z, 5.0f, 1e-4f);
}

// Writing a dynamic body's transform moves the body there but leaves its velocity untouched, and
// queries find it at the new place.
TEST_F(SceneBodyTest, MovingADynamicBodysTransformTeleportsIt) {
  Rigidbody* ball = Ball("ball", {0, 10, 0});
  Frames(10);
  float speed = ball->velocity().y;
  // Ten steps of 0.02 s under gravity give roughly -2 m/s, so the bound of -1.5 leaves room for
  // damping.
  EXPECT_LT(speed, -1.5f);
  ball->transform()->set_position({20, 10, 0});
  Frames(1);
  EXPECT_NEAR(ball->transform()->position().x, 20.0f, 1e-4f);
  EXPECT_LT(ball->transform()->position().y, 10.0f);
  EXPECT_LT(ball->velocity().y, speed);  // it kept its speed and falls on
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.get(), ball);
}

// Each mode is checked against its own formula. With mass 2, input 10 and a 0.02 s step, Force
// gives 0.1, Acceleration 0.2, Impulse 5 and VelocityChange 10, so a mode that wrongly used mass
// or time would miss its value.
TEST_F(SceneBodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step, mass 2, input 10
  };
  const float dt = static_cast<float>(World::kFixedStep);
  for (Case c :
       {Case{ForceMode::Force, 10.0f / 2.0f * dt}, Case{ForceMode::Acceleration, 10.0f * dt},
        Case{ForceMode::Impulse, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    // Gravity is off and nothing else is in the scene, so the push alone decides the velocity.
    Rigidbody* rb = Ball("ball", {0, 0, 0}, 0.5f, false);
    rb->mass = 2.0f;
    Frames(1);  // the mass reaches the body
    rb->AddForce({10, 0, 0}, c.mode);
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode);
    // A second step without a new push must leave the velocity as it was; a force that was not
    // cleared would add its share again.
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "a force lasts one step only";
    // The next case puts its ball at the same spot, so this one has to be gone first or the two
    // would collide.
    GameObject::Destroy(rb->gameObject());
    Frames(1);
  }
}

TEST_F(SceneBodyTest, FrozenRotationDoesNotSpinFromAnOffCentrePush) {
  for (bool frozen : {false, true}) {
    Rigidbody* rb = Ball("ball", {0, 0, 0}, 0.5f, false);
    rb->freezeRotation = frozen;
    Frames(1);
    // The push along z acts half a metre to the side of the centre, which gives a torque about y
    // of size 0.5 * 5 = 2.5. The same push runs in both passes, so the spin differs only through
    // freezeRotation.
    rb->AddForceAtPosition({0, 0, 5}, {0.5f, 0, 0}, ForceMode::Impulse);
    Frames(5);
    float spin = glm::length(rb->angularVelocity());
    if (frozen) {
      EXPECT_EQ(spin, 0.0f);
      // glm::quat takes w first, so this is the identity, and a dot product of 1 means the ball
      // has not turned at all.
      EXPECT_NEAR(glm::dot(rb->transform()->rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    } else {
      EXPECT_GT(spin, 1.0f);
    }
    // Freezing rotation must not swallow the linear part of the push, so this holds in both
    // passes.
    EXPECT_GT(rb->velocity().z, 1.0f);
    GameObject::Destroy(rb->gameObject());
    Frames(1);
  }
}

// The impulse falls off linearly with the distance from the blast to the body's centre: 10 * (1 -
// 1/5) = 8 for the near ball and 10 * (1 - 3/5) = 4, towards -x, for the far one. The third sits
// at 6, beyond the radius of 5, and gets exactly nothing.
TEST_F(SceneBodyTest, ExplosionPushesAwayAndFadesWithDistance) {
  Rigidbody* nearBall = Ball("near", {1, 0, 0}, 0.25f, false);
  Rigidbody* farBall = Ball("far", {-3, 0, 0}, 0.25f, false);
  Rigidbody* outside = Ball("outside", {0, 0, 6}, 0.25f, false);
  Frames(1);
  for (Rigidbody* rb : {nearBall, farBall, outside}) {
    rb->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
  }
  Frames(1);
  EXPECT_NEAR(nearBall->velocity().x, 10.0f * (1.0f - 1.0f / 5.0f), 1e-3f);
  EXPECT_NEAR(farBall->velocity().x, -10.0f * (1.0f - 3.0f / 5.0f), 1e-3f);
  EXPECT_EQ(outside->velocity(), glm::vec3(0.0f));
}

// Colliders without a body are static; adding a Rigidbody to their object or a parent takes them
// over, and destroying it makes them static again. The crate and its child lid are checked in all
// three states.
TEST_F(SceneBodyTest, CollidersChangeHandsWhenABodyComesAndGoes) {
  Ground(0.0f);
  BoxCollider* box = Box("crate", {0, 5, 0}, {1, 1, 1});
  // The lid is 0.5 high, so centred at 5.75 it rests exactly on the crate's top at 5.5, and its
  // own top is 1 above the crate's centre. The ray heights below follow from that.
  GameObject* lid = Object("lid", {0, 5.75f, 0});
  lid->transform()->SetParent(box->gameObject()->transform());
  lid->AddComponent<BoxCollider>()->size = {1, 0.5f, 1};
  Frames(5);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_NEAR(box->transform()->position().y, 5.0f, 1e-6f);  // static: it stays

  auto* rb = box->gameObject()->AddComponent<Rigidbody>();
  // No frame has run since the body was added: the attachment is already visible, for the child
  // collider too.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(lid->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  Frames(100);  // falls and lands: the lid rides along as part of the body
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  // The hit names the lid, whose collider was struck, while its rigidbody is the one on the parent
  // crate. With the crate at 0.5 the lid's top is at 1.5.
  EXPECT_EQ(hit.gameObject(), lid);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_NEAR(hit.point.y, 1.5f, 0.03f);

  GameObject::Destroy(rb);  // the colliders stay where they are, static again
  Frames(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Lifting the crate to 3 shows that it no longer falls. The lid moves with its parent, so the
  // ray meets it at 3 + 1 = 4.
  box->transform()->set_position({0, 3, 0});
  Frames(20);
  EXPECT_NEAR(box->transform()->position().y, 3.0f, 1e-6f);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

TEST_F(SceneBodyTest, ChildColliderOfABodyFollowsItsLocalPlacement) {
  GameObject* truck = Object("truck", {0, 0, 0});
  auto* body = truck->AddComponent<Rigidbody>();
  body->isKinematic = true;
  GameObject* arm = Object("arm", {0, 0, 5});
  arm->transform()->SetParent(truck->transform());
  arm->AddComponent<BoxCollider>()->size = {1, 1, 1};
  RaycastHit hit;
  // The ray is cast before any frame has run, so new colliders must be open to queries at once.
  // The truck has no collider of its own, which leaves the arm's near face at 5 - 0.5 = 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_EQ(hit.rigidbody.get(), body);
  // The body itself stays put here; the new local offset has to be carried over to the collider's
  // place within the compound. One step later the near face is at 8 - 0.5 = 7.5.
  arm->transform()->localPosition = {0, 0, 8};  // the arm swings out
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 7.5f, 1e-3f);
}

TEST_F(SceneBodyTest, RagdollLimbsFollowTheAnimationThenFallOnTheirOwn) {
  Ground(0.0f);
  // A figure: hips with a body, and a thigh below it with a body of its own.
  GameObject* hips = Object("hips", {0, 2, 0});
  hips->AddComponent<BoxCollider>()->size = {0.4f, 0.3f, 0.3f};
  auto* hipsBody = hips->AddComponent<Rigidbody>();
  GameObject* thigh = Object("thigh", {0, 1.4f, 0});
  thigh->transform()->SetParent(hips->transform());
  thigh->AddComponent<BoxCollider>()->size = {0.2f, 0.6f, 0.2f};
  auto* thighBody = thigh->AddComponent<Rigidbody>();
  for (Rigidbody* rb : {hipsBody, thighBody}) rb->isKinematic = true;
  // A collider belongs to the nearest body upwards, so the thigh's own body wins over the one on
  // the hips.
  EXPECT_EQ(thigh->GetComponent<BoxCollider>()->attachedRigidbody(), thighBody);

  Frames(10);  // animated: they stay where the transforms are
  EXPECT_NEAR(hips->transform()->position().y, 2.0f, 1e-5f);
  thigh->transform()->localPosition = {0.3f, -0.6f, 0};  // the animation moves the leg
  Frames(1);
  EXPECT_NEAR(thighBody->position().x, 0.3f, 1e-4f);

  // No joint links the two bodies, so from here each falls by itself although the thigh's
  // transform is still a child of the hips.
  for (Rigidbody* rb : {hipsBody, thighBody}) rb->isKinematic = false;  // ragdoll
  Frames(100);
  EXPECT_LT(hips->transform()->position().y, 0.5f);  // both lie on the ground now
  EXPECT_LT(thigh->transform()->position().y, 0.5f);
  EXPECT_GT(thigh->transform()->position().y, 0.0f);
  // The parent's movement must not be added on top of the child's: each transform has to match its
  // own body after the step.
  EXPECT_NEAR(thigh->transform()->position().y, thighBody->position().y, 1e-4f);
  EXPECT_NEAR(hips->transform()->position().y, hipsBody->position().y, 1e-4f);
}

TEST_F(SceneBodyTest, HiddenBodyStopsAndComesBackWhereItsTransformIs) {
  Rigidbody* ball = Ball("ball", {0, 10, 0});
  Frames(5);
  ball->gameObject()->SetActive(false);
  // The height is taken after hiding, and the exact comparison below shows that twenty steps do
  // not move a hidden body.
  float y = ball->transform()->position().y;
  Frames(20);
  EXPECT_EQ(ball->transform()->position().y, y);
  EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 30.0f));
  // This move happens while the body is hidden, so showing it must read the transform afresh and
  // not resume at the old place.
  ball->transform()->set_position({4, 10, 0});
  ball->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-4f);
  EXPECT_LT(ball->transform()->position().y, 10.0f);
  EXPECT_TRUE(Physics::Raycast({4, 20, 0}, {0, -1, 0}, 30.0f));
}

// A resting body is no longer simulated once asleep, so a change to its support has to wake it,
// whether the ground is moved away or hidden.
TEST_F(SceneBodyTest, SleepingBodyWakesWhenTheGroundUnderItMovesOrGoes) {
  for (bool hide : {false, true}) {
    BoxCollider* ground = Ground(0.0f);
    Rigidbody* ball = Ball("ball", {0, 0.5f, 0});
    Frames(200);  // four seconds at rest: asleep
    ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    if (hide) {
      ground->gameObject()->SetActive(false);
    } else {
      ground->transform()->Translate({0, -3, 0});
    }
    // Half a second of free fall covers about 1.2 m, taking the ball from 0.5 to below zero. The
    // moved ground now has its top at -3, too low to stop it by then.
    Frames(25);
    EXPECT_LT(ball->transform()->position().y, 0.0f) << (hide ? "hidden" : "moved");
    GameObject::Destroy(ground->gameObject());
    GameObject::Destroy(ball->gameObject());
    Frames(1);
  }
}

TEST_F(SceneBodyTest, LayerMatrixAndLayerChangesApplyToComponents) {
  BoxCollider* ground = Ground(0.0f);
  ground->gameObject()->set_layer(9);
  Rigidbody* ball = Ball("ball", {0, 1, 0});
  ball->gameObject()->set_layer(8);
  Physics::IgnoreLayerCollision(8, 9);
  // The layers are asked for in reverse order, since an ignored pair holds both ways round.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Frames(50);
  EXPECT_LT(ball->transform()->position().y, -1.0f);  // fell through

  Physics::IgnoreLayerCollision(8, 9, false);
  ball->transform()->set_position({0, 1, 0});
  // A teleport keeps the velocity, so the speed gained while falling through has to be cleared for
  // a gentle landing.
  ball->set_velocity(glm::vec3(0.0f));
  Frames(50);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);  // lands

  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::Of(8)));
  ball->gameObject()->set_layer(3);
  // The layer change is given one step to reach the collider before the masks are tried.
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::Of(8)));
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::Of(3)));
}

// Loading a scene removes the colliders of the previous one, except for objects marked to survive.
// Three parallel rays at x = 0, 3 and -3 tell scenery, keeper and newcomer apart.
TEST_F(SceneBodyTest, SceneLoadClearsTheScenesCollidersButNotTheSurvivors) {
  world.RegisterScene("first", [this] {
    Box("scenery", {0, 0, 5}, {1, 1, 1});
    BoxCollider* keeper = Box("keeper", {3, 0, 5}, {1, 1, 1});
    GameObject::KeepAcrossSceneLoads(keeper->gameObject());
  });
  world.RegisterScene("second", [this] { Box("other", {-3, 0, 5}, {1, 1, 1}); });
  log::Capture quiet;  // the loads are logged
  // Scenes are loaded by index in the order they were registered, so 0 is "first".
  world.LoadSceneNow(0);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30.0f));
  world.LoadSceneNow(1);
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30.0f));
  EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 30.0f));
  EXPECT_TRUE(Physics::Raycast({-3, 0, 0}, {0, 0, 1}, 30.0f));
}

}  // namespace
}  // namespace rl::test
