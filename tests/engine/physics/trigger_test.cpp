/*
 * Steps a physics world and checks which trigger events pairs of colliders raise as bodies,
 * characters and static shapes meet, part or get switched off. Most tests build a scene, let Trace
 * step it and turn the events of each step into one letter, then compare the string with a literal
 * or with the pattern from Expected. The event queue is shared by the whole world and taken whole,
 * so a read for one pair drops the events of others, and whatever is still waiting counts towards
 * the next read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics_test_world.h"

namespace rl::test {
namespace {

// Trigger events for one pair as one letter per step: E enter, S stay, X exit, '.' none,
// '!' more than one event in a step.
class TriggerTest : public PhysicsTest {
 protected:
  // Reads the whole queue but keeps only this pair, and only with the trigger as the event's first
  // collider. A kind other than the three trigger ones shows as 'C'.
  char TakeLetter(ColliderId trigger, ColliderId other) {
    char letter = '.';
    for (const ContactEvent& e : world->TakeEvents()) {
      if (e.a != trigger || e.b != other) continue;
      char now = e.kind == ContactKind::TriggerEnter  ? 'E'
                 : e.kind == ContactKind::TriggerStay ? 'S'
                 : e.kind == ContactKind::TriggerExit ? 'X'
                                                      : 'C';
      // A second event turns the letter into '!', and it stays so however many follow, since it is
      // then no longer '.'.
      letter = letter == '.' ? now : '!';
    }
    return letter;
  }
  // Events already waiting when this is called fall into the first letter, so take them beforehand
  // if they should be judged separately.
  std::string Trace(
      ColliderId trigger, ColliderId other, int steps,
      const std::function<void()>& beforeStep = [] {}) {
    std::string trace;
    for (int i = 0; i < steps; ++i) {
      beforeStep();
      world->Step(kStep);
      trace += TakeLetter(trigger, other);
    }
    return trace;
  }
  bool AnyEventNames(const std::vector<ContactEvent>& events, ColliderId id) {
    for (const ContactEvent& e : events) {
      if (e.a == id || e.b == id) return true;
    }
    return false;
  }
  // Expected(2, 3, 1) is "..ESSSX.". The length is before + stays + after + 2, which has to equal
  // the number of steps traced.
  static std::string Expected(int before, int stays, int after) {
    return std::string(static_cast<std::size_t>(before), '.') + "E" +
           std::string(static_cast<std::size_t>(stays), 'S') + "X" +
           std::string(static_cast<std::size_t>(after), '.');
  }
};

TEST_F(TriggerTest, BodyPassingThroughGetsEnterThenOneStayPerStepThenExit) {
  ColliderId trigger = Box({0, 0, 0}, {1, 1, 1}, 0, 50, /*trigger=*/true);
  BodyId ball = Ball({-3.05f, 0, 0}, 0.5f, 0, 60, /*gravity=*/false);
  world->SetVelocity(ball, {5.0f, 0, 0});  // 0.1 m per step; touches while |x| < 1.5
  ColliderId ballCollider = world->BodyColliders(ball)[0];
  // After n steps x = -3.05 + 0.1n. Step 16 is the first inside (-1.45) and step 45 the last
  // (1.45), so 15 quiet steps, an enter, 29 stays, an exit and 4 quiet ones make 50.
  EXPECT_EQ(Trace(trigger, ballCollider, 50), Expected(15, 29, 4));
  EXPECT_NEAR(world->BodyPose(ball).position.x, 1.95f, 1e-3f);  // the trigger did not block it
}

TEST_F(TriggerTest, CharacterPassingThroughGetsTheSameSequence) {
  ColliderId trigger = Box({0, 0, 0}, {1, 1, 1}, 0, 50, /*trigger=*/true);
  CharacterDesc d;
  d.radius = 0.4f;
  d.height = 1.8f;
  d.position = {-3.05f, 0, 0};
  CharacterId hero = world->CreateCharacter(d);
  ColliderId capsule = world->CharacterCollider(hero);
  // Touches while |x| < 1.4: moves 17 to 44.
  std::string trace = Trace(trigger, capsule, 50, [&] {
    // The same 0.1 m per step as the ball, but by an explicit move before each step. The smaller
    // radius makes the run inside two steps shorter.
    world->MoveCharacter(hero, {0.1f, 0, 0});
  });
  EXPECT_EQ(trace, Expected(16, 27, 5));
  EXPECT_NEAR(world->CharacterPosition(hero).x, 1.95f, 1e-3f);
}

TEST_F(TriggerTest, OverlapIsExactNotBoundingBoxes) {
  ColliderId trigger = Box({0, 0, 0}, {1, 1, 1}, 0, 50, true);
  BodyId ball = Ball({5, 0, 0}, 0.5f, 0, 60, false);
  ColliderId ballCollider = world->BodyColliders(ball)[0];
  // From the box's corner (1, 1) a ball at (1.4, 1.4) is 0.4 * sqrt(2) = 0.57 away, more than its
  // radius of 0.5, while at (1.3, 1.3) it is only 0.42 away.
  struct Case {
    glm::vec3 at;
    bool inside;
  };
  // Near the box's edge the ball's bounds overlap the box's long before the ball does.
  for (Case c : {Case{{1.4f, 1.4f, 0}, false}, Case{{1.3f, 1.3f, 0}, true},
                 Case{{1.45f, 0, 0}, true}, Case{{1.55f, 0, 0}, false}}) {
    world->SetBodyPose(ball, At(c.at));
    world->Step(kStep);
    bool overlapping = false;
    for (const ContactEvent& e : world->TakeEvents()) {
      // Enter and stay both mean overlap: the third case starts from inside and so stays, and the
      // exit raised by the last one must not count.
      if (e.a == trigger && e.b == ballCollider && e.kind != ContactKind::TriggerExit)
        overlapping = true;
    }
    EXPECT_EQ(overlapping, c.inside) << "ball at " << c.at.x << ", " << c.at.y;
  }
}

TEST_F(TriggerTest, DisablingEitherSideRaisesExitAtOnceAndEnablingEntersAgain) {
  enum class Side { Body, BodyCollider, Trigger };
  for (Side side : {Side::Body, Side::BodyCollider, Side::Trigger}) {
    world = CreateBulletPhysics();
    ColliderId trigger = Box({0, 0, 0}, {1, 1, 1}, 0, 50, true);
    BodyId ball = Ball({0, 0, 0}, 0.5f, 0, 60, false);
    ColliderId ballCollider = world->BodyColliders(ball)[0];
    auto setEnabled = [&](bool on) {
      if (side == Side::Body) world->SetBodyEnabled(ball, on);
      if (side == Side::BodyCollider) world->SetColliderEnabled(ballCollider, on);
      if (side == Side::Trigger) world->SetColliderEnabled(trigger, on);
    };
    int caseNo = static_cast<int>(side);
    ASSERT_EQ(Trace(trigger, ballCollider, 2), "ES") << "case " << caseNo;

    setEnabled(false);
    // Read without a step in between, so the disabling call itself must have queued the exit. Left
    // there, it would show up as the first letter of the trace below.
    EXPECT_EQ(TakeLetter(trigger, ballCollider), 'X') << "case " << caseNo;
    EXPECT_EQ(Trace(trigger, ballCollider, 3), "...") << "case " << caseNo;
    setEnabled(true);
    EXPECT_EQ(Trace(trigger, ballCollider, 2), "ES") << "case " << caseNo;
  }
}

TEST_F(TriggerTest, DestroyedBodyIsNeverNamedAgain) {
  Box({0, 0, 0}, {1, 1, 1}, 0, 50, true);
  BodyId ball = Ball({0, 0, 0}, 0.5f, 0, 60, false);
  // Reaches into the trigger but not the first ball: the centres are 0.85 apart and the radii add
  // up to 0.8.
  BodyId other = Ball({0, 0, 0.85f}, 0.3f, 0, 61, false);
  ColliderId ballCollider = world->BodyColliders(ball)[0];
  world->Step(kStep);  // its TriggerEnter is raised but not taken yet
  world->DestroyBody(ball);
  std::vector<ContactEvent> events = world->TakeEvents();
  EXPECT_FALSE(AnyEventNames(events, ballCollider));
  EXPECT_TRUE(AnyEventNames(events, world->BodyColliders(other)[0]));  // others keep theirs
  for (int i = 0; i < 3; ++i) {
    world->Step(kStep);
    EXPECT_FALSE(AnyEventNames(world->TakeEvents(), ballCollider));
  }
  for (const RayHit& h : world->RaycastAll({0, 0, -5}, {0, 0, 1}, 10.0f)) {
    EXPECT_NE(h.userId, 60u);
  }
}

TEST_F(TriggerTest, StaticCollidersRaiseNoTriggerEventsAmongThemselves) {
  Box({0, 0, 0}, {1, 1, 1}, 0, 50, true);
  Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, 51);
  Box({0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, 52, true);
  Steps(3);
  EXPECT_TRUE(world->TakeEvents().empty());
}

TEST_F(TriggerTest, KinematicTriggerSweepingOverAStandingCharacter) {
  CharacterDesc d;
  d.position = {0, 0, 0};
  CharacterId hero = world->CreateCharacter(d);
  ColliderId capsule = world->CharacterCollider(hero);
  BodyDesc door;
  door.isKinematic = true;
  door.pose = At({-5, 0, 0});
  door.colliders.push_back(BoxDesc({1, 1, 1}, 0, 70, true));
  BodyId body = world->CreateBody(door);
  ColliderId trigger = world->BodyColliders(body)[0];

  EXPECT_EQ(Trace(trigger, capsule, 1), ".");
  world->MoveKinematicBody(body, At({0, 0, 0}));
  // One move order puts the door in place within the next step; the step after finds it still
  // there.
  EXPECT_EQ(Trace(trigger, capsule, 2), "ES");
  world->MoveKinematicBody(body, At({5, 0, 0}));
  EXPECT_EQ(Trace(trigger, capsule, 2), "X.");
}

TEST_F(TriggerTest, TriggerCarriedByABodyEntersStaticGeometry) {
  ColliderId wall = Box({0, 0, 0}, {0.5f, 2, 2}, 0, 80);
  BodyDesc d;
  d.useGravity = false;
  d.pose = At({-2.05f, 0, 0});
  ColliderDesc sensor = SphereDesc(0.5f, 0, 81, true);
  sensor.local.position = {0.5f, 0, 0};  // half a metre ahead of the body
  d.colliders.push_back(sensor);
  BodyId probe = world->CreateBody(d);
  ColliderId sensorId = world->BodyColliders(probe)[0];
  // Inside from step 6 (-0.95) to step 25 (0.95): an enter and 19 stays.
  world->SetVelocity(probe, {5, 0, 0});
  // The sensor's centre runs from -1.55 in 0.1 m steps and touches while |x| < 1.
  EXPECT_EQ(Trace(sensorId, wall, 30), Expected(5, 19, 4));
  EXPECT_NEAR(world->ColliderPose(sensorId).position.x, 1.45f, 1e-3f);
}

TEST_F(TriggerTest, IgnoredLayerPairRaisesNothingUntilAllowedAgain) {
  ColliderId trigger = Box({0, 0, 0}, {1, 1, 1}, 5, 50, true);
  BodyId ball = Ball({0, 0, 0}, 0.5f, 6, 60, false);
  ColliderId ballCollider = world->BodyColliders(ball)[0];
  world->IgnoreLayerCollision(5, 6, true);
  EXPECT_EQ(Trace(trigger, ballCollider, 2), "..");
  // Nothing has moved: allowing the pair is enough for the standing overlap to enter.
  world->IgnoreLayerCollision(5, 6, false);
  EXPECT_EQ(Trace(trigger, ballCollider, 2), "ES");
  // The ball now belongs to layer 7, which is cut off before the next step, so the overlap ends in
  // a lone exit.
  world->SetColliderLayer(ballCollider, 7);
  world->IgnoreLayerCollision(5, 7, true);
  EXPECT_EQ(Trace(trigger, ballCollider, 1), "X");
}

}  // namespace
}  // namespace rl::test
