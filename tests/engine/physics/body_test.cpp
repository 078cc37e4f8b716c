/*
 * Drives rigid bodies through the physics world and checks where they end up, how fast they move
 * and which contact events they raise. A test places bodies, runs fixed steps of 0.02 s and
 * compares the result with hand-worked mechanics, so step counts stand for times: 50 steps are one
 * second. Events pile up inside the world until taken, so tests that look at contacts drain them
 * after each step. Loops that compare two settings either build a new world for each pass or
 * destroy the body at its end, so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_world.h"
#include "platform/log.h"

namespace rl::test {
namespace {

class BodyTest : public PhysicsTest {
 protected:
  // The crate's edge is twice `half`, so with the default 0.5 a crate centred at height 0.5 rests
  // exactly on a floor at 0.
  BodyId Crate(glm::vec3 at, float half = 0.5f, int layer = 0, std::uint64_t user = 0) {
    BodyDesc d;
    d.colliders.push_back(BoxDesc(glm::vec3(half), layer, user));
    d.pose = At(at);
    return world->CreateBody(d);
  }
  /// Steps n times and returns the 1-based steps at which a CollisionEnter named both.
  std::vector<int> EnterSteps(int n, ColliderId x, ColliderId y, ContactEvent* first = nullptr) {
    // Taking the events after each step is what ties an event to its step number. The pair is
    // matched in either order, so callers need not know which id the world puts first, and `first`
    // is left untouched if no such event comes.
    std::vector<int> steps;
    for (int i = 1; i <= n; ++i) {
      world->Step(kStep);
      for (const ContactEvent& e : world->TakeEvents()) {
        bool named = (e.a == x && e.b == y) || (e.a == y && e.b == x);
        if (e.kind != ContactKind::CollisionEnter || !named) continue;
        if (first && steps.empty()) *first = e;
        steps.push_back(i);
      }
    }
    return steps;
  }
};

TEST_F(BodyTest, FallingCrateLandsWithOneCollisionEnter) {
  ColliderId ground = Ground(0.0f);
  BodyId crate = Crate({0, 2.5f, 0});  // a 2 m fall: about 0.64 s, step 32
  ColliderId crateCollider = world->BodyColliders(crate)[0];
  ContactEvent landing;
  // 150 steps are 3 s, far beyond the landing, so a crate that bounced or flickered in its contact
  // would add a second entry and fail the size check.
  std::vector<int> steps = EnterSteps(150, ground, crateCollider, &landing);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_GE(steps[0], 30);
  EXPECT_LE(steps[0], 34);
  EXPECT_EQ(landing.a, ground);  // the lower id comes first
  EXPECT_EQ(landing.userA, 1u);
  EXPECT_NEAR(landing.normal.y, -1.0f, 1e-3f);  // from the crate towards the ground
  EXPECT_NEAR(landing.point.y, 0.0f, 0.05f);
  EXPECT_GT(landing.impulse, 0.0f);
  EXPECT_NEAR(world->BodyPose(crate).position.y, 0.5f, 0.02f);
}

// The layer pair is set as (8, 9) and read back as (9, 8), since the matrix must be symmetric.
// When the pair is ignored, 100 steps give 2 s of free fall, about 20 m, so the limit of -5 is
// passed with plenty to spare.
TEST_F(BodyTest, LayerMatrixDecidesWhetherABallLandsOrFallsThrough) {
  for (bool ignore : {false, true}) {
    // A new world drops the ground, the ball and the layer rule of the pass before.
    world = CreateBulletPhysics();
    ColliderId ground = Ground(0.0f, 9);
    BodyId ball = Ball({0, 1, 0}, 0.5f, 8);
    world->IgnoreLayerCollision(8, 9, ignore);
    EXPECT_EQ(world->IsLayerCollisionIgnored(9, 8), ignore);
    std::vector<int> enters = EnterSteps(100, ground, world->BodyColliders(ball)[0]);
    float y = world->BodyPose(ball).position.y;
    if (ignore) {
      EXPECT_TRUE(enters.empty());
      EXPECT_LT(y, -5.0f);
    } else {
      EXPECT_EQ(enters.size(), 1u);
      EXPECT_NEAR(y, 0.5f, 0.02f);
    }
  }
}

TEST_F(BodyTest, IgnoringALayerPairDropsASleepingBodyThroughTheFloor) {
  Ground(0.0f, 9);
  BodyId ball = Ball({0, 0.6f, 0}, 0.5f, 8);
  Steps(200);  // long enough for Bullet to put it to sleep
  ASSERT_NEAR(world->BodyPose(ball).position.y, 0.5f, 0.02f);
  // Bullet does not move sleeping bodies, so changing the matrix has to wake the ball as well.
  // Without that it would hang at 0.5 although nothing holds it any more.
  world->IgnoreLayerCollision(8, 9, true);
  Steps(50);
  EXPECT_LT(world->BodyPose(ball).position.y, -1.0f);
}

TEST_F(BodyTest, DestroyedCrateRaisesNothingAndWhatRestedOnItFalls) {
  Ground(0.0f);
  BodyId bottom = Crate({0, 0.5f, 0}, 0.5f, 0, 10);
  BodyId top = Crate({0, 1.5f, 0}, 0.5f, 0, 11);
  ColliderId bottomCollider = world->BodyColliders(bottom)[0];
  Steps(200);  // both asleep
  ASSERT_NEAR(world->BodyPose(top).position.y, 1.5f, 0.03f);
  // Throws away the landing events, which may rightly name the bottom crate, so that the loop
  // below sees just what comes after its destruction.
  world->TakeEvents();

  world->DestroyBody(bottom);
  // 60 steps are 1.2 s, while the top crate needs about 0.45 s to drop the 1 m to the floor. It
  // must be woken first, as it was asleep on the crate that is now gone.
  for (int i = 0; i < 60; ++i) {
    world->Step(kStep);
    for (const ContactEvent& e : world->TakeEvents()) {
      EXPECT_NE(e.a, bottomCollider);
      EXPECT_NE(e.b, bottomCollider);
    }
  }
  EXPECT_NEAR(world->BodyPose(top).position.y, 0.5f, 0.03f);
  log::Capture quiet;  // asking about a destroyed body is an error, reported in the log
  EXPECT_TRUE(world->BodyColliders(bottom).empty());
  EXPECT_EQ(quiet.Count(log::Level::Error), 1);
}

TEST_F(BodyTest, KinematicBodyHoldsItsPlaceUntilMadeDynamic) {
  BodyDesc d;
  d.isKinematic = true;
  d.pose = At({0, 5, 0});
  d.colliders.push_back(BoxDesc(glm::vec3(0.5f)));
  BodyId body = world->CreateBody(d);
  // Had this impulse been stored up instead of dropped, the body would shoot upwards once it turns
  // dynamic below, and the last check would fail.
  world->AddImpulse(body, {0, 10, 0});  // ignored: the game moves kinematic bodies
  Steps(50);
  EXPECT_NEAR(world->BodyPose(body).position.y, 5.0f, 1e-5f);
  world->SetBodyKinematic(body, false);
  EXPECT_FALSE(world->IsBodyKinematic(body));
  Steps(25);  // half a second of free fall: about 1.2 m
  EXPECT_NEAR(world->BodyPose(body).position.y, 5.0f - 1.25f, 0.1f);
}

// The box face starts at -0.55 and the ball's surface at -0.5, so the first move of 0.05 just
// closes the gap and later ones push. Each move takes 0.02 s, which makes 0.05 / 0.02 = 2.5 m/s.
TEST_F(BodyTest, KinematicMovePushesADynamicBodyButATeleportDoesNot) {
  for (bool teleport : {false, true}) {
    world = CreateBulletPhysics();
    world->SetGravity({0, 0, 0});
    BodyDesc d;
    d.isKinematic = true;
    d.pose = At({-1.05f, 0, 0});
    d.colliders.push_back(BoxDesc(glm::vec3(0.5f)));
    BodyId pusher = world->CreateBody(d);
    BodyId ball = Ball({0, 0, 0}, 0.5f);
    for (int i = 1; i <= 5; ++i) {
      Pose next = At({-1.05f + 0.05f * static_cast<float>(i), 0, 0});
      if (teleport) {
        world->SetBodyPose(pusher, next);
      } else {
        world->MoveKinematicBody(pusher, next);
      }
      world->Step(kStep);
    }
    float speed = world->Velocity(ball).x;
    if (teleport) {
      // The limit is not zero because the box ends with its face at -0.3, inside the place where
      // the ball began, and parting the two may set the ball moving.
      EXPECT_LT(speed, 2.0f) << "a teleport has no speed to hand on";
    } else {
      EXPECT_GT(speed, 2.0f) << "moving at 2.5 m/s, the pusher shoves the ball ahead of it";
    }
  }
}

TEST_F(BodyTest, ImpulseChangesVelocityAtOnceAndForceOverOneStep) {
  world->SetGravity({0, 0, 0});
  struct Case {
    float mass;
    bool impulse;
    float expectedSpeed;
  };
  // An impulse of 10 gives 10 / 2 = 5 m/s or 10 / 0.5 = 20 m/s. A force of 10 acts for 0.02 s and
  // gives 10 * 0.02 / 2 = 0.1 m/s or 0.4 m/s.
  for (Case c : {Case{2.0f, true, 5.0f}, Case{0.5f, true, 20.0f}, Case{2.0f, false, 0.1f},
                 Case{0.5f, false, 0.4f}}) {
    BodyDesc d;
    d.mass = c.mass;
    d.colliders.push_back(SphereDesc(0.5f));
    d.pose = At({0, 0, 0});
    BodyId body = world->CreateBody(d);
    if (c.impulse) {
      world->AddImpulse(body, {10, 0, 0});
      EXPECT_NEAR(world->Velocity(body).x, c.expectedSpeed, 1e-4f);
    } else {
      world->AddForce(body, {10, 0, 0});
      // The force waits for the next step, so the velocity must still be zero here.
      EXPECT_NEAR(world->Velocity(body).x, 0.0f, 1e-6f);
    }
    world->Step(kStep);
    world->Step(kStep);  // a force lasts one step only
    EXPECT_NEAR(world->Velocity(body).x, c.expectedSpeed, 1e-4f) << "mass " << c.mass;
    // The next case starts at the same place, so a body left here would overlap it and spoil its
    // speed.
    world->DestroyBody(body);
  }
}

TEST_F(BodyTest, FrozenRotationIgnoresAnOffCentreImpulse) {
  world->SetGravity({0, 0, 0});
  for (bool frozen : {false, true}) {
    BodyDesc d;
    d.colliders.push_back(BoxDesc(glm::vec3(0.5f)));
    d.freezeRotation = glm::bvec3(frozen);
    BodyId body = world->CreateBody(d);
    // The arm (0.5, 0, 0) crossed with the push (0, 0, 1) gives a turn of -0.5 about y. That is
    // why the spin is read from y and its sign dropped.
    world->AddImpulseAtPoint(body, {0, 0, 1}, {0.5f, 0, 0});
    world->Step(kStep);
    float spin = std::abs(world->AngularVelocity(body).y);
    if (frozen) {
      EXPECT_EQ(spin, 0.0f);
    } else {
      EXPECT_GT(spin, 0.5f);
    }
    world->DestroyBody(body);
  }
}

// The wall fills x 4.95 to 5.05. Steps of 4 m take the ball from 4 to 8 without ever standing in
// the wall, so checking overlaps at the end of each step would miss it and the path between has to
// be swept.
TEST_F(BodyTest, FastSmallBodyDoesNotTunnelThroughAThinWall) {
  world->SetGravity({0, 0, 0});
  Box({5, 0, 0}, {0.05f, 2, 2});
  BodyDesc d;
  d.colliders.push_back(SphereDesc(0.05f));
  d.pose = At({0, 0, 0});
  BodyId bullet = world->CreateBody(d);
  world->SetVelocity(bullet, {200, 0, 0});  // 4 m per step
  Steps(10);
  EXPECT_LT(world->BodyPose(bullet).position.x, 5.0f);
}

TEST_F(BodyTest, BodyWithoutGravityFloatsUntilGravityIsTurnedOn) {
  BodyId ball = Ball({0, 5, 0}, 0.5f, 0, 0, /*gravity=*/false);
  Steps(25);
  EXPECT_NEAR(world->BodyPose(ball).position.y, 5.0f, 1e-5f);
  world->SetUseGravity(ball, true);
  Steps(25);
  // Half a second of falling covers about 1.2 m, which puts the ball near 3.8.
  EXPECT_LT(world->BodyPose(ball).position.y, 4.0f);
}

TEST_F(BodyTest, DisabledBodyIsFrozenOutOfTheWorldAndComesBackWhereItWas) {
  Ground(0.0f);
  BodyId ball = Ball({0, 5, 0}, 0.5f);
  world->SetBodyEnabled(ball, false);
  // An enabled ball would fall nearly 5 m in this second, so an unchanged height shows that the
  // body really was out of the simulation.
  Steps(50);
  EXPECT_NEAR(world->BodyPose(ball).position.y, 5.0f, 1e-5f);
  EXPECT_FALSE(world->Raycast({0, 5, -5}, {0, 0, 1}, 10.0f));
  world->SetBodyEnabled(ball, true);
  EXPECT_TRUE(world->Raycast({0, 5, -5}, {0, 0, 1}, 10.0f));
  Steps(150);
  EXPECT_NEAR(world->BodyPose(ball).position.y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace rl::test
