// The state-machine enemy: creation, the waypoint loop and its pauses, the sighting that makes
// it aggressive for good, and the approach, chase, engagement and cover thresholds.
#include "enemies/enemy_behaviour.h"
#include "content/enemy_templates.h"
#include "enemy_fixture.h"
#include "platform/animation.h"
#include "platform/time.h"

namespace rl::test {
namespace {

using BStatus = Enemy_Behaviour::EnemyStatus;
using BMode = Enemy_Behaviour::EnemyMode;

// Takes the state-machine enemy from its calm patrol through sighting, chase and engagement to the
// run for cover. Most tests use an enemy that cannot move and shift the player's pivot to an exact
// distance, then run a frame or two and read the status. The distances work as steps: below 15 it
// sees the player, beyond 7 it chases, and at 5 or less it engages. The last test builds the full
// template enemy, which does walk, and times its patrol.
class BehaviourTest : public EnemyTest {
 protected:
  void SetUp() override {
    Build();
    pivot = GameObject::Create("FPS_Player_Pivot")->transform();
    pivot->set_position({0, 0, -100});
  }

  /// An enemy standing at `at` with nothing but its state machine and a child to turn: it
  /// does not move, so its distance to the pivot is exactly what the test sets.
  Enemy_Behaviour* Standing(glm::vec3 at, int waypoints = 2) {
    Enemy_Behaviour* e = nullptr;
    {
      // Everything created in the batch awakens together at its end, so the child and the
      // waypoints are in place before the enemy's own start-up runs.
      World::Batch batch(world);
      GameObject* go = GameObject::Create("Guard");
      go->transform()->set_position(at);
      GameObject* child = GameObject::Create("Figure");
      child->transform()->SetParent(go->transform(), false);
      e = go->AddComponent<Enemy_Behaviour>();
      e->ref_enemy_Child = child;
      for (int i = 0; i < waypoints; ++i) {
        GameObject* w = GameObject::Create("W" + std::to_string(i));
        w->transform()->set_position({static_cast<float>(i), 0, 0});
        e->ref_petrolingPOS.push_back(w);
      }
      e->enemy_mode = BMode::attackedType1;  // authored values are overwritten at creation
      e->enemy_status = BStatus::reload;
    }
    return e;
  }

  void PivotAt(const Enemy_Behaviour* e, float distance) {
    // The offset is along z alone, so the distance is exactly the number given, with no rounding
    // from a diagonal.
    pivot->set_position(e->transform()->position() + glm::vec3(0, 0, distance));
  }

  Transform* pivot = nullptr;
};

TEST_F(BehaviourTest, CreationCalmsItAndTheFirstFrameWalksToWaypointZero) {
  Enemy_Behaviour* e = Standing({0, 0, 0});
  EXPECT_EQ(e->enemy_mode, BMode::calmed);
  EXPECT_EQ(e->enemy_status, BStatus::idle);
  EXPECT_TRUE(e->is_player_active);
  EXPECT_TRUE(e->idle_time_value == 5.0f || e->idle_time_value == 6.0f) << e->idle_time_value;
  // The stored value is a whole 2 or 3 s plus one fixed step, so the step is taken off before
  // comparing.
  const float step = e->fire_timeValue - Time::fixedStepTime();
  EXPECT_TRUE(std::abs(step - 2.0f) < 1e-5f || std::abs(step - 3.0f) < 1e-5f) << step;
  Frames(1);
  EXPECT_EQ(e->enemy_status, BStatus::walk);
  // dest_POS is the index to hand out next, so it already reads 1 while the enemy walks to
  // waypoint 0.
  EXPECT_EQ(e->dest_POS, 1) << "waypoint 0 taken";
  EXPECT_EQ(e->idle_time, e->idle_time_value);
}

TEST_F(BehaviourTest, WaypointIndexWrapsAndASingleWaypointServesEveryLeg) {
  Enemy_Behaviour* e = Standing({0, 0, 0}, 3);
  Frames(1);
  std::vector<float> xs;
  // Each call returns the current waypoint and moves the index on, so asking is not free of
  // effects. The waypoints' x equals their index, which lets the list read as 1, 2, 0, 1.
  for (int i = 0; i < 4; ++i) xs.push_back(e->get_petrolingDest().x);
  EXPECT_EQ(xs, (std::vector<float>{1, 2, 0, 1})) << "after waypoint 0 on the first frame";
  Enemy_Behaviour* one = Standing({0, 0, 0}, 1);
  Frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one->get_petrolingDest(), glm::vec3(0, 0, 0));
  // With one waypoint the index wraps straight back to 0.
  EXPECT_EQ(one->dest_POS, 0);
}

TEST_F(BehaviourTest, SightAtExactlyFifteenIsNotSightAndAfterASightingItNeverCalms) {
  Enemy_Behaviour* e = Standing({0, 0, 0});
  Frames(1);
  PivotAt(e, 15.0f);
  Frames(3);
  EXPECT_EQ(e->enemy_mode, BMode::calmed);
  PivotAt(e, 14.99f);
  Frames(1);
  EXPECT_EQ(e->enemy_mode, BMode::attackedType4) << "always the fourth attack";
  EXPECT_EQ(e->enemy_status, BStatus::run) << "farther than 7: the chase";
  PivotAt(e, 100.0f);
  Frames(5);
  EXPECT_EQ(e->enemy_mode, BMode::attackedType4);
  EXPECT_EQ(e->enemy_status, BStatus::run);
  const glm::vec3 toPivot = glm::normalize(pivot->position() - e->transform()->position());
  EXPECT_GT(glm::dot(e->ref_enemy_Child->transform()->forward(), toPivot), 0.999f)
      << "its figure faces the player";
}

TEST_F(BehaviourTest, EngagementAtFiveStandsFiresAndRunsForCoverThenWaitsForAChase) {
  Enemy_Behaviour* e = Standing({0, 0, 0});
  Frames(1);
  PivotAt(e, 10.0f);
  Frames(1);
  ASSERT_EQ(e->enemy_status, BStatus::run);
  PivotAt(e, 7.0f);
  // 7 is neither beyond the chase limit nor within 5, so no rule applies. The status is changed by
  // hand because a leftover run would look the same as a new chase.
  e->enemy_status = BStatus::walk;  // marks what it was doing
  Frames(3);
  EXPECT_EQ(e->enemy_status, BStatus::walk) << "between 5 and 7 nothing changes";
  PivotAt(e, 7.01f);
  Frames(1);
  EXPECT_EQ(e->enemy_status, BStatus::run);

  PivotAt(e, 5.0f);
  // An engagement takes two frames: the first sets isCombatStart and the second opens fire with
  // runShoot.
  Frames(1);
  EXPECT_TRUE(e->isCombatStart) << "5 counts as close";
  EXPECT_EQ(e->enemy_status, BStatus::run) << "the opening comes a frame later";
  Frames(1);
  EXPECT_EQ(e->enemy_status, BStatus::runShoot);
  EXPECT_TRUE(e->canCall);
  // The wait stops two frames before the 2 s are up, and the two frames after it reach the run for
  // cover.
  Seconds(2.0 - 2 * kFrame);
  EXPECT_EQ(e->enemy_status, BStatus::runShoot);
  Frames(2);
  EXPECT_EQ(e->enemy_status, BStatus::run) << "2 s later it runs for cover";
  EXPECT_TRUE(e->isCombatStart);
  EXPECT_FALSE(e->canCall);

  PivotAt(e, 1.0f);
  Seconds(3.0);
  EXPECT_EQ(e->enemy_status, BStatus::run) << "no new engagement however close";
  // isCombatStart blocks a new engagement until the player is beyond 7 again, so 8 is enough to
  // clear it and 4 then starts the next one.
  PivotAt(e, 8.0f);
  Frames(1);
  EXPECT_FALSE(e->isCombatStart) << "the chase clears it";
  PivotAt(e, 4.0f);
  Frames(2);
  EXPECT_EQ(e->enemy_status, BStatus::runShoot) << "and the next engagement can start";
}

TEST_F(BehaviourTest, AuthoredFirstAttackApproachesWithAimAndFiresStandingFromTheApproach) {
  Enemy_Behaviour* e = Standing({0, 0, 0});
  Frames(1);
  // Set after creation, which would have reset it to calmed. At 9 the fourth attack would run,
  // while this mode walks with its weapon aimed.
  e->enemy_mode = BMode::attackedType1;
  PivotAt(e, 9.0f);
  Frames(1);
  EXPECT_EQ(e->enemy_status, BStatus::walkAim);
  EXPECT_FALSE(e->canCall) << "the aim trigger fires once";
  PivotAt(e, 3.0f);
  Frames(2);
  EXPECT_EQ(e->enemy_status, BStatus::walkShoot) << "from walkAim the standing shot walks";
  EXPECT_EQ(e->enemy_mode, BMode::attackedType1) << "an authored attack mode is kept";
}

TEST_F(BehaviourTest, TemplatePatrolsItsLoopPausingTheDrawnTimeAtEachWaypoint) {
  GameObject* root = nullptr;
  {
    World::Batch batch(world);
    BehaviourEnemyParams p;
    p.position = {0, 0, 10};
    p.waypoints = {{6, 0, 10}, {-6, 0, 10}};
    root = BuildBehaviourEnemy(p);
  }
  auto* e = root->GetComponent<Enemy_Behaviour>();
  Frames(1);
  ASSERT_EQ(e->enemy_status, BStatus::walk);
  int frames = 0;
  // The limit of 600 frames keeps an enemy that never arrives from hanging the test; the check
  // after the loop then fails instead.
  while (e->enemy_status == BStatus::walk && frames < 600) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(e->enemy_status, BStatus::idle) << "paused near waypoint 0";
  EXPECT_LT(glm::distance(root->transform()->position(), glm::vec3(6, 0, 10)), 1.1f);
  int paused = 0;
  while (e->enemy_status == BStatus::idle && paused < 600) {
    Frames(1);
    ++paused;
  }
  EXPECT_EQ(e->enemy_status, BStatus::walk);
  // The pause ends 0.1 s before the drawn time, so a draw of 5 gives about 4.9 s, within two
  // frames.
  EXPECT_NEAR(paused * kFrame, e->idle_time_value - 0.1f, 2 * kFrame);
  EXPECT_EQ(e->dest_POS, 0) << "off to waypoint 1, the index wrapped";
  Seconds(3.0);
  // It set off from near x = 6, so a negative x shows it is well on its way to the waypoint at -6.
  EXPECT_LT(root->transform()->position().x, 0.0f);
}

}  // namespace
}  // namespace rl::test
