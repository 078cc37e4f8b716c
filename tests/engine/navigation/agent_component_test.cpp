// Agents as components: walking to a point and standing, partial paths, stopping and
// resuming, their Transforms, hidden and disabled agents, and scaled time.
#include "scene_fixtures.h"

namespace rl::navtest {
namespace {

class NavMeshAgents : public NavScene {
 protected:
  // World1 stands at the origin and is shown, unlike the worlds that tests make with `false` as
  // the last argument.
  void SetUp() override { level = MakeWorld("World1"); }
  GameObject* level = nullptr;
};

TEST_F(NavMeshAgents, ReachesAReachablePointAlongAShrinkingPathAndStands) {
  NavMeshAgent* a = Figure("Soldier", {-15, 0, 0});
  const glm::vec3 goal(15, 0, 1);
  NavMeshPath planned;
  ASSERT_TRUE(a->CalculatePath(goal, planned));
  ASSERT_EQ(planned.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(planned.corners.size(), 3u) << "the way bends around the pillar";
  EXPECT_FALSE(a->hasPath()) << "planning alone sends it nowhere";

  // The call only files the request. Planning happens in the next frame, so the path status is
  // read after one.
  ASSERT_TRUE(a->SetDestination(goal));
  EXPECT_TRUE(a->pathPending());
  world.Frame(1.0 / 60);
  EXPECT_FALSE(a->pathPending());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  float last = a->remainingDistance(), worstRise = 0;
  // The straight line is already about 30.02 m long, so the distance along a bent path must exceed
  // 30 even after the first step.
  EXPECT_GT(last, 30.0f);
  bool facedTheWay = false;
  Run(14.0f, [&](int) {
    const float now = a->remainingDistance();
    // Keeps the largest growth between two neighbouring frames. Comparing only the first and last
    // values would miss an agent that wandered back on the way.
    worstRise = std::max(worstRise, now - last);
    last = now;
    const glm::vec3 v = a->velocity();
    // Slow frames are left out: the figure may still be turning, and a zero velocity has no
    // direction to normalize. A dot product of 0.95 allows about 18 degrees.
    if (glm::length(v) > 3.0f)
      facedTheWay = facedTheWay || glm::dot(a->transform()->forward(), glm::normalize(v)) > 0.95f;
  });
  EXPECT_LT(worstRise, 0.05f) << "remaining distance only shrinks";
  EXPECT_TRUE(facedTheWay) << "the figure turns to face where it walks";
  EXPECT_LT(a->remainingDistance(), 0.05f);
  const glm::vec3 arrived = At(a);
  EXPECT_LT(Flat(arrived, goal), 0.1f);
  Run(2.0f);
  EXPECT_LT(glm::distance(At(a), arrived), 0.02f) << "it stands where it arrived";
  EXPECT_LT(glm::length(a->velocity()), 0.01f);
  // Arriving does not clear the path or the destination; code that waits for arrival must look at
  // the remaining distance.
  EXPECT_TRUE(a->hasPath());
  EXPECT_NEAR(a->destination().x, 15.0f, 0.05f);
}

TEST_F(NavMeshAgents, UnreachablePointGivesAPartialPathAndAStopByTheRoom) {
  NavMeshAgent* a = Figure("Soldier", {0, 0, 0});
  // This point is on the floor of the closed room, so the goal itself is valid and only the way to
  // it is missing.
  const glm::vec3 inside(11, 0, 11);
  NavMeshPath path;
  EXPECT_TRUE(a->CalculatePath(inside, path)) << "a partial path is a path";
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_FALSE(InRoom(path.corners.back()));

  ASSERT_TRUE(a->SetDestination(inside));
  bool everInside = false;
  // Checked in every frame, because an agent that cut through a wall and came out again would pass
  // a check made only at the end.
  Run(12.0f, [&](int) { everInside = everInside || InRoom(At(a)); });
  EXPECT_FALSE(everInside);
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  const glm::vec3 stop = At(a);
  // The last corner of the path planned beforehand is where the walk should end, so planning and
  // walking have to agree.
  EXPECT_LT(Flat(stop, path.corners.back()), 0.3f) << "at the reachable place nearest it";
  EXPECT_LT(a->remainingDistance(), 0.1f);
  Run(3.0f);
  EXPECT_LT(glm::distance(At(a), stop), 0.05f) << "re-planning does not set it walking";
}

TEST_F(NavMeshAgents, StoppedAgentKeepsItsPathAndResumes) {
  NavMeshAgent* a = Figure("Soldier", {-15, 0, 17});
  const glm::vec3 goal(15, 0, 17);
  ASSERT_TRUE(a->SetDestination(goal));
  Run(2.0f);
  // From 3.5 m/s this stops the agent within 0.04 s, so the half second below leaves it fully at
  // rest before the position is noted.
  a->acceleration = 100;  // as the enemies brake
  a->isStopped = true;
  Run(0.5f);
  const glm::vec3 held = At(a);
  const float remaining = a->remainingDistance();
  Run(2.0f);
  EXPECT_LT(glm::distance(At(a), held), 0.01f);
  EXPECT_TRUE(a->hasPath());
  EXPECT_NEAR(a->remainingDistance(), remaining, 0.01f);
  EXPECT_GT(remaining, 15.0f);

  a->acceleration = 8;
  // No new SetDestination follows: clearing the flag alone must set it walking along the path it
  // kept.
  a->isStopped = false;
  Run(10.0f);
  EXPECT_LT(Flat(At(a), goal), 0.1f);
}

TEST_F(NavMeshAgents, SpeedAndStoppingDistanceAreTakenUpOnTheWay) {
  NavMeshAgent* a = Figure("Soldier", {-18, 0, -17});
  ASSERT_TRUE(a->SetDestination({18, 0, -17}));
  Run(2.0f);
  a->speed = 1.0f;
  a->acceleration = 20.0f;
  // Slowing from 3.5 to 1 m/s at 20 m/s^2 takes about 0.13 s, so the second measured next is at a
  // steady speed and covers 1 m.
  Run(0.5f);
  glm::vec3 before = At(a);
  Run(1.0f);
  EXPECT_NEAR(Flat(At(a), before), 1.0f, 0.05f);

  a->speed = 4.0f;
  a->stoppingDistance = 3.0f;
  Run(12.0f);
  EXPECT_NEAR(Flat(At(a), {18, 0, -17}), 3.0f, 0.4f) << "stands short by its stopping distance";
  EXPECT_LT(glm::length(a->velocity()), 0.01f);
  EXPECT_TRUE(a->hasPath());
}

TEST_F(NavMeshAgents, AgentsOfAHiddenWorldStandAndComeBackWhereTheyWere) {
  // Parented to the level, so hiding the level hides the agent with it.
  NavMeshAgent* a = Figure("Hostage", {-15, 0, -15}, level);
  GameObject* other = MakeWorld("World2", {100, 0, 0}, false);
  ASSERT_TRUE(a->SetDestination({15, 0, -15}));
  Run(1.0f);
  const glm::vec3 left = At(a);
  ASSERT_GT(Flat(left, {-15, 0, -15}), 1.0f);

  level->SetActive(false);
  other->SetActive(true);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, 0}));
  Run(2.0f);
  // Compared exactly: while hidden, nothing may write to the Transform.
  EXPECT_EQ(At(a), left);

  other->SetActive(false);
  level->SetActive(true);
  // No frame has run since the level was shown, so the agent must rejoin during SetActive itself.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_LT(Flat(At(a), left), 0.01f);
  EXPECT_FALSE(a->hasPath()) << "hiding forgets the path";
  Run(1.0f);
  EXPECT_LT(Flat(At(a), left), 0.01f);
  // Showing the level again reuses the mesh it already has instead of baking a second time.
  EXPECT_EQ(level->GetComponent<NavMeshSurface>()->bakeCount(), 1);
}

TEST_F(NavMeshAgents, AgentsOutsideTheWorldsMoveOverToTheWorldShown) {
  // Given no parent, so it stays active while the levels change around it.
  NavMeshAgent* a = Figure("Rider", {-15, 0, -15});
  ASSERT_TRUE(a->isOnNavMesh());
  GameObject* other = MakeWorld("World2", {100, 0, 0}, false);
  level->SetActive(false);
  other->SetActive(true);
  // World2 is shifted by 100 along x, so 85 is its own -15 and the goal at 115 is its own 15. The
  // move is noticed in the next frame.
  a->transform()->set_position({85, 0, -15});
  world.Frame(1.0 / 60);
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({115, 0, -15}));
  Run(12.0f);
  EXPECT_LT(Flat(At(a), {115, 0, -15}), 0.1f);
}

TEST_F(NavMeshAgents, DisabledAgentLeavesTheCrowdAndReturnsAtItsTransform) {
  NavMeshAgent* a = Figure("Soldier", {-15, 0, 0});
  // A second agent that stays enabled, so the count below drops to 1 and shows that just one left.
  NavMeshAgent* blocker = Figure("Other", {-10, 0, 0});
  ASSERT_TRUE(blocker->SetDestination({15, 0, 0}));
  ASSERT_TRUE(a->SetDestination({-15, 0, 15}));
  Run(0.5f);
  a->set_enabled(false);
  EXPECT_EQ(nav->agentCount(), 1);
  a->transform()->set_position({-5, 0, -15});
  Run(1.0f);
  EXPECT_EQ(At(a), glm::vec3(-5, 0, -15)) << "a disabled agent leaves its Transform alone";
  a->set_enabled(true);
  // The agent is back before any frame runs, at the place its Transform was given meanwhile rather
  // than where it left the crowd.
  EXPECT_EQ(nav->agentCount(), 2);
  EXPECT_LT(Flat(At(a), {-5, 0, -15}), 0.01f);
  EXPECT_FALSE(a->hasPath());
  ASSERT_TRUE(a->SetDestination({-5, 0, -10}));
  Run(3.0f);
  EXPECT_LT(Flat(At(a), {-5, 0, -10}), 0.1f);
}

TEST_F(NavMeshAgents, TransformMovedFromOutsideMovesTheAgentThere) {
  NavMeshAgent* a = Figure("Soldier", {-15, 0, -15});
  const glm::vec3 goal(-15, 0, 15);
  ASSERT_TRUE(a->SetDestination(goal));
  Run(1.0f);
  a->transform()->set_position({-5, 0, -5});
  world.Frame(1.0 / 60);
  // The tolerance is wider than for Warp because the agent may already walk a step in the frame
  // that takes up the new place.
  EXPECT_LT(Flat(At(a), {-5, 0, -5}), 0.2f);
  Run(10.0f);
  EXPECT_LT(Flat(At(a), goal), 0.1f) << "it keeps its destination";

  ASSERT_TRUE(a->Warp({0, 0, -15}));
  EXPECT_LT(Flat(At(a), {0, 0, -15}), 0.01f) << "Warp moves the Transform at once";
  // A point with no mesh nearby is refused.
  EXPECT_FALSE(a->Warp({300, 0, 0}));
}

TEST_F(NavMeshAgents, TimeScaleZeroFreezesAgents) {
  NavMeshAgent* a = Figure("Soldier", {-15, 0, -15});
  ASSERT_TRUE(a->SetDestination({15, 0, -15}));
  Run(1.0f);
  world.set_timeScale(0.0f);
  const glm::vec3 paused = At(a);
  Run(2.0f);
  // Frames keep running during the pause, but each one advances the agents by zero seconds.
  EXPECT_EQ(At(a), paused);
  world.set_timeScale(0.5f);
  Run(1.0f);
  const float slow = Flat(At(a), paused);
  // The agent keeps its speed through the pause, so there is no new run-up: one second at half
  // scale is 3.5 * 0.5 = 1.75 m.
  EXPECT_NEAR(slow, 3.5f * 0.5f, 0.1f) << "half the time scale, half the way";
}

TEST_F(NavMeshAgents, AnAgentOffTheMeshWaitsAndJoinsWhenMovedNearIt) {
  // 20 m below the floor is too far to be placed on the mesh, so the agent exists without a place
  // in the crowd.
  NavMeshAgent* a = Figure("Diver", {0, -20, 0});
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_TRUE(logs.Contains("stands off the mesh of 'World1'"));
  EXPECT_FALSE(a->SetDestination({0, 0, -10}));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
  NavMeshPath path;
  EXPECT_FALSE(a->CalculatePath({0, 0, -10}, path));
  // Counted after the refused calls, so only a warning repeated by the frames themselves could
  // raise it.
  const int warnings = logs.Count(log::Level::Warning);
  Run(1.0f);
  EXPECT_EQ(logs.Count(log::Level::Warning), warnings) << "warned once, not every frame";
  // Half a metre above the floor is near enough to join, and the agent is then set down to the
  // mesh height.
  a->transform()->set_position({0, 0.5f, -15});
  world.Frame(1.0 / 60);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_NEAR(At(a).y, 0.0f, 0.15f) << "placed on the mesh";
}

TEST_F(NavMeshAgents, AServiceInstalledLatePicksUpWhatIsAlreadyThere) {
  // The level was made while the first service existed, the figure is made with none. The new
  // service has to find both, and does so before any frame runs.
  nav.reset();
  NavMeshAgent* a = Figure("Soldier", {-15, 0, -15});
  EXPECT_FALSE(a->isOnNavMesh());
  nav = InstallNavigation(world);
  EXPECT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({-10, 0, -15}));
  Run(3.0f);
  EXPECT_LT(Flat(At(a), {-10, 0, -15}), 0.1f);
}

}  // namespace
}  // namespace rl::navtest
