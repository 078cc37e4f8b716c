// Single agents: arriving, unreachable goals, stopping, resetting, speed, warping,
// chasing a moving goal, and refusing bad input.
#include <gtest/gtest.h>

#include "nav_fixtures.h"

namespace rl::navtest {
namespace {

class NavAgent : public ::testing::Test {
 protected:
  // Each test bakes its own world, so agents from one never crowd another.
  void SetUp() override { world_ = Baked(level_); }
  NavAgentId Spawn(const glm::vec3& at, NavAgentParams params = {}) {
    const NavAgentId id = world_->AddAgent(at, params);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void. After a failure the test goes on with the bad handle.
    EXPECT_NE(id, kNoNavAgent);
    return id;
  }
  float Speed(NavAgentId id) const { return glm::length(world_->Velocity(id)); }
  // Kept after baking because a test compares positions with the obstacles' footprints.
  const NavBuildInput level_ = WalledRoom();
  std::unique_ptr<NavigationWorld> world_;
};

TEST_F(NavAgent, WalksToAReachablePointWithShrinkingDistanceAndStaysThere) {
  const glm::vec3 start(-15, 0, 0), goal(15, 0, 1);
  const NavAgentId id = Spawn(start);
  NavPath planned;
  ASSERT_EQ(world_->CalculatePath(start, goal, planned), NavPathStatus::Complete);
  float plannedLength = 0;
  // Written as `i + 1 < size` so that an empty path gives no rounds; `size() - 1` would wrap
  // around to a huge number.
  for (size_t i = 0; i + 1 < planned.corners.size(); ++i)
    plannedLength += glm::distance(planned.corners[i], planned.corners[i + 1]);
  ASSERT_GT(plannedLength, 30.5f) << "the path bends around the pillar and the crate";

  ASSERT_TRUE(world_->SetDestination(id, goal));
  EXPECT_TRUE(world_->PathPending(id));
  world_->Update(1.0f / 60);
  EXPECT_FALSE(world_->PathPending(id));
  EXPECT_EQ(world_->PathStatus(id), NavPathStatus::Complete);
  float last = world_->RemainingDistance(id);
  // The planned length is above 30.5 m while the straight line is about 30.02 m. The tolerance of
  // 1 m covers the first step and small differences in planning.
  EXPECT_NEAR(last, plannedLength, 1.0f) << "measured along the corners";
  float worstRise = 0;
  Simulate(*world_, 20.0f, [&](int) {
    const float now = world_->RemainingDistance(id);
    // The worst single-frame rise is kept, so a short detour away from the goal is caught even if
    // the agent arrives in the end.
    worstRise = std::max(worstRise, now - last);
    last = now;
  });
  EXPECT_LT(worstRise, 0.05f);
  EXPECT_LT(world_->RemainingDistance(id), 0.05f);
  const glm::vec3 arrived = world_->Position(id);
  EXPECT_LT(Flat(arrived, goal), 0.1f);
  Simulate(*world_, 3.0f);
  EXPECT_LT(glm::distance(world_->Position(id), arrived), 0.02f) << "it stays where it arrived";
  EXPECT_LT(Speed(id), 0.01f);
  EXPECT_TRUE(world_->HasPath(id));
}

TEST_F(NavAgent, UnreachableGoalGivesAPartialPathAndAStopOutsideTheRoom) {
  const NavAgentId id = Spawn({0, 0, 0});
  const glm::vec3 inside(11, 0, 11);
  // An unreachable goal is accepted as long as it lies on the mesh. Callers learn about the
  // missing way from the path status, not from this result.
  ASSERT_TRUE(world_->SetDestination(id, inside));
  bool everInside = false;
  Simulate(*world_, 15.0f,
           [&](int) { everInside = everInside || InsideRoom(world_->Position(id)); });
  EXPECT_FALSE(everInside);
  EXPECT_TRUE(world_->HasPath(id));
  EXPECT_EQ(world_->PathStatus(id), NavPathStatus::Partial);
  const glm::vec3 stop = world_->Position(id);
  // It was never inside the room itself, so being inside the bounds widened by 1 m puts it just
  // outside the wall.
  EXPECT_TRUE(InsideRoom(stop, 1.0f)) << "stopped by the wall, at " << stop.x << ", " << stop.z;
  EXPECT_LT(Speed(id), 0.05f);
  EXPECT_LT(world_->RemainingDistance(id), 0.1f);
  Simulate(*world_, 3.0f);  // the crowd re-plans now and then; the agent must stay put
  EXPECT_LT(glm::distance(world_->Position(id), stop), 0.05f);
}

TEST_F(NavAgent, StoppedAgentStandsKeepingItsPathAndResumes) {
  const glm::vec3 goal(15, 0, 17);
  const NavAgentId id = Spawn({-15, 0, 17});
  ASSERT_TRUE(world_->SetDestination(id, goal));
  Simulate(*world_, 2.0f);
  world_->SetStopped(id, true);
  EXPECT_TRUE(world_->IsStopped(id));
  // From 3.5 m/s at 8 m/s^2 the agent stands after about 0.44 s, so the position noted next is a
  // resting one.
  Simulate(*world_, 1.0f);  // braking
  const glm::vec3 held = world_->Position(id);
  const float remaining = world_->RemainingDistance(id);
  Simulate(*world_, 2.0f);
  EXPECT_LT(glm::distance(world_->Position(id), held), 0.01f);
  EXPECT_LT(Speed(id), 0.01f);
  EXPECT_TRUE(world_->HasPath(id));
  EXPECT_NEAR(world_->RemainingDistance(id), remaining, 0.01f);
  // At most 7 m of the 30 were walked in two seconds. A small value here would mean the agent had
  // nearly arrived and the pause proved little.
  EXPECT_GT(remaining, 10.0f);

  world_->SetStopped(id, false);
  Simulate(*world_, 12.0f);
  EXPECT_LT(Flat(world_->Position(id), goal), 0.1f);
}

TEST_F(NavAgent, ResetPathForgetsTheGoalAndTheAgentBrakesToAStand) {
  const NavAgentId id = Spawn({-15, 0, 17});
  ASSERT_TRUE(world_->SetDestination(id, {15, 0, 17}));
  Simulate(*world_, 2.0f);
  // Without real speed at this point the braking distance checked below would mean nothing.
  ASSERT_GT(Speed(id), 3.0f);
  world_->ResetPath(id);
  // These four take effect within ResetPath, before any Update. Only the movement needs time to
  // die down.
  EXPECT_FALSE(world_->HasPath(id));
  EXPECT_FALSE(world_->PathPending(id));
  EXPECT_EQ(world_->PathStatus(id), NavPathStatus::Invalid);
  EXPECT_EQ(world_->RemainingDistance(id), 0.0f);
  const glm::vec3 atReset = world_->Position(id);
  Simulate(*world_, 1.0f);
  const glm::vec3 stood = world_->Position(id);
  // Braking from 3.5 m/s at 8 m/s^2 takes under 0.8 m.
  EXPECT_LT(Flat(stood, atReset), 1.0f);
  Simulate(*world_, 2.0f);
  EXPECT_LT(glm::distance(world_->Position(id), stood), 0.01f);
}

TEST_F(NavAgent, CoversItsSpeedEverySecondAndAcceleratesAtItsRate) {
  // Speed in m/s and acceleration in m/s^2.
  struct Case {
    float speed, acceleration;
  };
  // The last pair is the slow starter: after 0.5 s it does 2 * 0.5 = 1 m/s, and it needs 1.5 s to
  // reach 3. The other three are at full speed by the first check.
  for (const Case c : {Case{1.5f, 8}, Case{3.5f, 8}, Case{6.0f, 20}, Case{3.0f, 2}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", acceleration " << c.acceleration);
    NavAgentParams params;
    params.speed = c.speed;
    params.acceleration = c.acceleration;
    const NavAgentId id = Spawn({-18, 0, 17}, params);
    // The lane is 36 m long. Even at 6 m/s the three simulated seconds use only 18 m, so no agent
    // brakes for its goal while it is measured.
    ASSERT_TRUE(world_->SetDestination(id, {18, 0, 17}));
    Simulate(*world_, 0.5f);
    EXPECT_NEAR(Speed(id), std::min(c.speed, c.acceleration * 0.5f), 0.1f * c.speed);
    Simulate(*world_, 1.5f);  // up to speed by now
    const glm::vec3 before = world_->Position(id);
    Simulate(*world_, 1.0f);
    EXPECT_NEAR(Flat(world_->Position(id), before), c.speed, 0.05f * c.speed);
    // Leaves the start free; otherwise the next agent would share the lane with this one and be
    // pushed aside.
    world_->RemoveAgent(id);
  }
}

TEST_F(NavAgent, SpeedCanChangeOnTheWay) {
  const NavAgentId id = Spawn({-18, 0, 17});
  ASSERT_TRUE(world_->SetDestination(id, {18, 0, 17}));
  Simulate(*world_, 2.0f);
  world_->SetSpeed(id, 1.0f);
  world_->SetAcceleration(id, 20.0f);
  // Long enough to slow from 3.5 to 1 m/s, which takes about 0.13 s at 20 m/s^2.
  Simulate(*world_, 0.5f);
  const glm::vec3 before = world_->Position(id);
  Simulate(*world_, 1.0f);
  EXPECT_NEAR(Flat(world_->Position(id), before), 1.0f, 0.05f);
  log::Capture logs;
  world_->SetSpeed(id, -3.0f);
  EXPECT_TRUE(logs.Contains("speed -3")) << "a bad speed is reported and ignored";
  Simulate(*world_, 1.0f);
  // Still the 1 m/s set before, so the refused value changed neither the speed nor the walk.
  EXPECT_NEAR(Speed(id), 1.0f, 0.05f);
}

TEST_F(NavAgent, FollowsAGoalThatMovesEveryFrame) {
  // A companion following the player around the pillar, re-targeted every frame.
  const NavAgentId id = Spawn({-3, 0, 0});
  glm::vec3 player(0, 0, 3);
  Simulate(*world_, 8.0f, [&](int frame) {
    const float t = frame / 60.0f;
    // A radius of 4 m at 0.8 rad/s is 3.2 m/s, a little below the agent's 3.5, so it can keep up.
    // Eight seconds make 6.4 rad, just over a full circle.
    player = {5 + 4 * std::cos(t * 0.8f), 0, 4 * std::sin(t * 0.8f)};  // circles the pillar
    // A new goal every frame must not keep the agent waiting for a plan; it has to go on moving
    // meanwhile.
    EXPECT_TRUE(world_->SetDestination(id, player));
    EXPECT_FALSE(InsideFootprint(level_.obstacles[0], world_->Position(id)));
  });
  // The goal stands still now, which gives the agent time to close the gap.
  Simulate(*world_, 3.0f);
  EXPECT_LT(Flat(world_->Position(id), player), 0.2f);
  EXPECT_EQ(world_->PathStatus(id), NavPathStatus::Complete);
}

TEST_F(NavAgent, WarpMovesAtOnceAndKeepsTheDestination) {
  const glm::vec3 goal(15, 0, 15);
  const NavAgentId id = Spawn({-15, 0, -15});
  ASSERT_TRUE(world_->SetDestination(id, goal));
  Simulate(*world_, 0.5f);
  ASSERT_TRUE(world_->Warp(id, {0, 0, -15}));
  EXPECT_LT(Flat(world_->Position(id), {0, 0, -15}), 0.01f);
  // A warp drops the speed to zero, and the agent starts from rest at the new place.
  EXPECT_LT(Speed(id), 1e-6f);
  EXPECT_FALSE(world_->Warp(id, {300, 0, 0}));
  EXPECT_LT(Flat(world_->Position(id), {0, 0, -15}), 0.01f) << "a failed warp changes nothing";
  // The goal is not set again. It is at least 33.5 m away, close to 10 s at 3.5 m/s.
  Simulate(*world_, 12.0f);
  EXPECT_LT(Flat(world_->Position(id), goal), 0.1f);
}

TEST_F(NavAgent, BadRequestsAreRefusedWithoutHarm) {
  const NavAgentId id = Spawn({0, 0, -15});
  EXPECT_FALSE(world_->SetDestination(id, {300, 0, 0}));
  // The point is over the floor in plan but 40 m above it, so height counts in the search for the
  // mesh.
  EXPECT_FALSE(world_->SetDestination(id, {0, 40, -15}));
  // Comparisons with NaN are false, so a plain range test can let it through; the request has to
  // be turned down all the same.
  EXPECT_FALSE(world_->SetDestination(id, {NAN, 0, 0}));
  EXPECT_FALSE(world_->HasPath(id));
  Simulate(*world_, 1.0f);
  // The refused goals must not have set the agent moving either.
  EXPECT_LT(Flat(world_->Position(id), {0, 0, -15}), 0.01f);

  // A refused goal leaves a good one in place.
  ASSERT_TRUE(world_->SetDestination(id, {0, 0, -18}));
  EXPECT_FALSE(world_->SetDestination(id, {300, 0, 0}));
  EXPECT_NEAR(world_->Destination(id).z, -18.0f, 0.01f);

  {
    log::Capture logs;
    EXPECT_EQ(world_->AddAgent({300, 0, 0}, {}), kNoNavAgent);
    EXPECT_TRUE(logs.Contains("no mesh near (300, 0, 0)"));
  }
  // A handle with no agent behind it reads as no path and zero distance, and the calls that change
  // something do nothing.
  const NavAgentId gone = 12345;
  EXPECT_FALSE(world_->SetDestination(gone, {0, 0, 0}));
  EXPECT_FALSE(world_->HasPath(gone));
  EXPECT_FALSE(world_->Warp(gone, {0, 0, 0}));
  EXPECT_EQ(world_->RemainingDistance(gone), 0.0f);
  world_->SetStopped(gone, true);
  world_->ResetPath(gone);
  world_->RemoveAgent(id);
  // Removing twice is allowed, and the count stays at 0 instead of dropping again.
  world_->RemoveAgent(id);
  EXPECT_EQ(world_->AgentCount(), 0);
  EXPECT_FALSE(world_->SetDestination(id, {0, 0, 0})) << "a removed agent's handle is dead";
}

}  // namespace
}  // namespace rl::navtest
