// Several agents at once: avoidance, and the crowd's capacity.
#include <gtest/gtest.h>

#include "nav_fixtures.h"

namespace rl::navtest {
namespace {

TEST(NavCrowd, AgentsCrossingPathsKeepApartAndBothArrive) {
  struct Case {
    const char* what;
    glm::vec3 aFrom, aTo, bFrom, bTo;
  };
  const Case cases[] = {
      {"head on", {-10, 0, 15}, {10, 0, 15}, {10, 0, 15}, {-10, 0, 15}},
      {"at right angles", {-10, 0, 15}, {10, 0, 15}, {0, 0, 5}, {0, 0, 19}},
      {"overtaking head on, offset", {-10, 0, 15}, {10, 0, 15.3f}, {10, 0, 15.3f}, {-10, 0, 15}},
  };
  auto world = Baked(OpenFloor());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavAgentParams slow;
    // At 3 m/s the longest run, 20 m, takes about 6.7 s, so the 14 s simulated leave time to
    // swerve.
    slow.speed = 3.0f;
    const NavAgentId a = world->AddAgent(c.aFrom, {});
    const NavAgentId b = world->AddAgent(c.bFrom, slow);
    ASSERT_TRUE(world->SetDestination(a, c.aTo));
    ASSERT_TRUE(world->SetDestination(b, c.bTo));
    float closest = INFINITY;
    Simulate(*world, 14.0f, [&](int) {
      closest = std::min(closest, Flat(world->Position(a), world->Position(b)));
    });
    // The centres of two agents of radius 0.5 are 1.0 apart when they touch; a tenth of that is
    // allowed as overlap.
    EXPECT_GE(closest, 0.9f * (0.5f + 0.5f)) << "they overlapped";
    EXPECT_LT(Flat(world->Position(a), c.aTo), 0.3f);
    EXPECT_LT(Flat(world->Position(b), c.bTo), 0.3f);
    // The cases share one world, so agents left behind would get in the way of the next pair.
    world->RemoveAgent(a);
    world->RemoveAgent(b);
  }
}

TEST(NavCrowd, ASquadSentToOnePointSpreadsAroundIt) {
  auto world = Baked(OpenFloor());
  std::vector<NavAgentId> squad;
  // They start 1.5 m apart, at x from -15 to -7.5, so none overlaps another at the outset.
  for (int i = 0; i < 6; ++i) squad.push_back(world->AddAgent({-15.0f + i * 1.5f, 0, 15}, {}));
  for (NavAgentId id : squad) ASSERT_TRUE(world->SetDestination(id, {10, 0, 10}));
  Simulate(*world, 15.0f);
  for (size_t i = 0; i < squad.size(); ++i) {
    EXPECT_LT(Flat(world->Position(squad[i]), {10, 0, 10}), 3.0f);
    for (size_t j = i + 1; j < squad.size(); ++j)
      EXPECT_GE(Flat(world->Position(squad[i]), world->Position(squad[j])), 0.8f);
  }
}

TEST(NavCrowd, APackedCrowdKeepsApartAroundItsGoalAndSpreadsOutAgainToGoalsOfItsOwn) {
  // Forty agents pressing on one point have every neighbour slot full and steer by the
  // packed crowd's settings; sent apart again they have room and walk to their own goals.
  auto world = Baked(OpenFloor());
  std::vector<NavAgentId> crowd;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 5; ++j) {
      crowd.push_back(world->AddAgent({2.0f + i * 1.2f, 0, 13.0f + j * 1.2f}, {}));
      ASSERT_NE(crowd.back(), kNoNavAgent);
    }
  const glm::vec3 goal{-10, 0, 12};
  for (NavAgentId id : crowd) ASSERT_TRUE(world->SetDestination(id, goal));
  float closest = INFINITY;
  Simulate(*world, 20.0f, [&](int step) {
    // Forty agents make 780 pairs, so they are compared on every tenth frame, six times a
    // simulated second.
    if (step % 10 != 0) return;
    for (size_t i = 0; i < crowd.size(); ++i)
      for (size_t j = i + 1; j < crowd.size(); ++j)
        closest = std::min(closest, Flat(world->Position(crowd[i]), world->Position(crowd[j])));
  });
  EXPECT_GE(closest, 0.7f) << "packed agents overlapped";
  // Forty discs of radius 0.5 cover about 31 square metres, a circle of 3.2 m radius even without
  // gaps, so most agents have to stop well short of the goal itself.
  for (NavAgentId id : crowd) EXPECT_LT(Flat(world->Position(id), goal), 6.0f);

  // Goals of their own, far enough apart for each agent to stand on its own.
  std::vector<glm::vec3> own;
  // Filled in the same i, j order as the crowd, so own[n] belongs to crowd[n]. Neighbouring goals
  // are at least 2.2 m apart, more than the 1 m two agents need.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 5; ++j) own.push_back({2.0f + i * 2.2f, 0, 8.0f + j * 2.5f});
  for (size_t i = 0; i < crowd.size(); ++i) ASSERT_TRUE(world->SetDestination(crowd[i], own[i]));
  Simulate(*world, 30.0f);
  for (size_t i = 0; i < crowd.size(); ++i)
    EXPECT_LT(Flat(world->Position(crowd[i]), own[i]), 0.3f) << "agent " << i;
}

TEST(NavCrowd, CapacityIsConfigurableAndDefaultsToAtLeast256) {
  NavWorldSettings small;
  small.maxAgents = 3;
  auto tiny = Baked(OpenFloor(), small);
  for (int i = 0; i < 3; ++i) EXPECT_NE(tiny->AddAgent({float(i), 0, 15}, {}), kNoNavAgent);
  {
    log::Capture logs;
    // One past the limit of 3: the caller learns of the refusal from kNoNavAgent, and the log
    // gives the reason.
    EXPECT_EQ(tiny->AddAgent({4, 0, 15}, {}), kNoNavAgent);
    EXPECT_TRUE(logs.Contains("crowd is full"));
  }

  auto world = Baked(OpenFloor());
  int added = 0;
  // A 16 x 16 grid with 1.1 m spacing. Some starts fall on the crate: x = 11, z = 3 gives (-5.9,
  // 4.3). The count reaches 256 only if AddAgent also accepts a start a little off the mesh.
  for (int x = 0; x < 16; ++x)
    for (int z = 0; z < 16; ++z)
      added += world->AddAgent({-18.0f + x * 1.1f, 0, 1.0f + z * 1.1f}, {}) != kNoNavAgent;
  EXPECT_EQ(added, 256);
  EXPECT_EQ(world->AgentCount(), 256);
  world->Update(1.0f / 60);
}

}  // namespace
}  // namespace rl::navtest
