// The enemy variants: the two soldier variants and the two swimming creatures, where they differ
// from the human enemy (numbers, timers, targets, sounds) and the waypoint rotation they share.
#include "content/enemy_templates.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_human1.h"
#include "enemies/enemy_ai_human2.h"
#include "enemies/movement_test_creature.h"
#include "enemy_fixture.h"
#include "platform/animation.h"
#include "platform/physics_components.h"

namespace rl::test {
namespace {

// Adds to the enemy level what the variants need: named markers for waypoints, creatures without a
// template, and a stopwatch for states. The level is built with the companion, which the checks on
// targets and on harm rely on.
class VariantTest : public EnemyTest {
 protected:
  void SetUp() override { Build(); }

  GameObject* Marker(glm::vec3 at, const std::string& name = "Point") {
    GameObject* m = GameObject::Create(name);
    m->transform()->set_position(at);
    return m;
  }

  template <class C>
  C* BareCreature(glm::vec3 at) {
    // The character controller is added before the AI component, and both inside one batch. No
    // frame is run here, so the caller gets the creature before any of its per-frame logic.
    C* c = nullptr;
    {
      World::Batch batch(world);
      GameObject* go = GameObject::Create("Fish");
      go->transform()->set_position(at);
      go->AddComponent<CharacterController>()->height = 1.0f;
      c = go->AddComponent<C>();
    }
    return c;
  }

  /// Seconds until the status changes from `from` (or `limit` seconds).
  template <class E, class S>
  double TimeIn(E* e, S from, double limit = 10.0) {
    // The status is read once per frame, so the result is a whole number of frames, and callers
    // allow 1.5 frames of error. A status that never changes ends the loop at `limit`, which turns
    // a hang into a failed comparison.
    double t = 0.0;
    while (e->ref_enemyStatus == from && t < limit) {
      Frames(1);
      t += kFrame;
    }
    return t;
  }
};

// The getter moves its index on before it reads, so the first call gives element 1. Past the end
// it returns to 1 and not to 0: with three points the order is P1, P2, P1, P2, P1.
TEST_F(VariantTest, WaypointGettersNeverReturnElementZeroAndWrapToOne) {
  auto* e = BareCreature<Enemy_AI>({0, 0, 40});
  e->ref_Petroling_POS = {Marker({0, 0, 0}, "P0"), Marker({1, 0, 0}, "P1"),
                          Marker({2, 0, 0}, "P2")};
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(e->get_PetrolingPOS()->gameObject()->name());
  EXPECT_EQ(seen, (std::vector<std::string>{"P1", "P2", "P1", "P2", "P1"}));

  log::Capture warnings;
  // With element 0 never served, one entry leaves nothing to return. The result is null, and the
  // captured warning names the array concerned. The hiding points are not filled at all and give
  // null too.
  e->ref_Fake_Targets_POS = {Marker({0, 0, 0}, "Only")};
  EXPECT_EQ(e->get_FakePOS(), nullptr) << "an array of one element serves nothing";
  EXPECT_EQ(e->get_HidingPOS(), nullptr);
  EXPECT_TRUE(warnings.Contains("ref_Fake_Targets_POS"));
}

TEST_F(VariantTest, Human1WithoutAReachablePointFallsBackToWhereItStands) {
  // Far off the 60 x 60 ground: no mesh point within 2 of any point within 30.
  Enemy_AI_Human1* e = nullptr;
  {
    World::Batch batch(world);
    SoldierParams p;
    p.position = {400, 0, 400};
    // An alert distance of 0 keeps the soldier from reacting to the player, so only the search for
    // points is at work.
    p.enemy_alert_Dist = 0.0f;
    e = BuildSoldierVariant(SoldierVariant::Human1, p)->GetComponent<Enemy_AI_Human1>();
  }
  log::Capture quiet;
  Frames(2);
  const glm::vec3 here = e->transform()->position();
  // Exact equality is intended: the fallback is the soldier's own position, not a point near it.
  EXPECT_EQ(e->get_calculated_Pt(e->gameObject()), here);
  // Starts at 7 so that the zero expected below must have been written by the failed call and
  // cannot be left over.
  glm::vec3 found{7.0f};
  EXPECT_FALSE(e->RandomPoint(here, e->range, found));
  EXPECT_EQ(found, glm::vec3(0.0f));
  // The search counts its attempts and stops at a limit, which is what keeps it from looping
  // forever when no point can be reached.
  EXPECT_LE(e->hit_for_path, Enemy_AI_Human1::kMaxPathAttempts);
}

TEST_F(VariantTest, Human1PatrolsReachablePointsWithinItsRangeOfWhereItStands) {
  Enemy_AI_Human1* e = nullptr;
  {
    World::Batch batch(world);
    SoldierParams p;
    p.position = {10, 0, 10};
    p.enemy_alert_Dist = 0.0f;
    e = BuildSoldierVariant(SoldierVariant::Human1, p)->GetComponent<Enemy_AI_Human1>();
  }
  Frames(2);
  EXPECT_EQ(e->ref_enemyStatus, Enemy_AI_Human1::enemyStatus::petroling);
  EXPECT_EQ(e->range, 30.0f);
  EXPECT_EQ(e->ref_gameObj_origin.get(), e->gameObject()) << "its centre is its own object";
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 p = e->get_calculated_Pt(e->gameObject());
    // A candidate is taken within 30 and may then move up to 2 to reach the mesh, hence 32. The
    // soldier stands at (10, 0, 10) on ground that ends at 30, so part of its range lies off the
    // mesh.
    EXPECT_LE(glm::distance(p, e->transform()->position()), 30.0f + 2.0f);
    NavMeshPath path;
    // Being on the mesh is not enough; the agent must find a complete path, since a partial one
    // would leave it short of its goal.
    ASSERT_TRUE(e->ref_agent->CalculatePath(p, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  }
}

// The soldier variants' cycle: alert, attack at once (the player is in range), the decoy run
// after the variant's own time, and no shot on anybody.
TEST_F(VariantTest, SoldierVariantsAttackThenRunAfterTheirOwnTimeAndHurtNobody) {
  const struct {
    SoldierVariant variant;
    double attackSeconds;
  } cases[] = {{SoldierVariant::Human1, 4.0}, {SoldierVariant::Human2, 3.0}};
  // Despite its name this is the x coordinate: 8 for the first soldier and -8 for the second.
  float z = 8.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant == SoldierVariant::Human1 ? "Human1" : "Human2");
    // Both soldiers share the recorder, so each row compares against the count from before its own
    // soldier existed.
    const int attacksBefore = CountHeard("Sounds", "attack");
    SoldierParams p;
    p.name = c.variant == SoldierVariant::Human1 ? "One" : "Two";
    p.position = {z, 0, 8};
    z -= 16.0f;
    // The soldier stands about 11.3 from the player (8 and 8 on the two axes). That is inside the
    // alert distance of 20 and the firing distance of 14, so a single frame is enough to bring it
    // to the attack.
    p.enemy_alert_Dist = 20.0f;
    p.firing_dist = 14.0f;
    GameObject* root = nullptr;
    {
      World::Batch batch(world);
      root = BuildSoldierVariant(c.variant, p);
    }
    Frames(1);
    auto* anim = root->GetComponent<Animator>();
    if (c.variant == SoldierVariant::Human1) {
      auto* e = root->GetComponent<Enemy_AI_Human1>();
      EXPECT_TRUE(e->is_Alert);
      ASSERT_EQ(e->ref_enemyStatus, Enemy_AI_Human1::enemyStatus::attacking);
      const double t = TimeIn(e, Enemy_AI_Human1::enemyStatus::attacking);
      // The tolerance is 25 ms, enough for the one frame by which a timer checked per frame can be
      // late.
      EXPECT_NEAR(t, c.attackSeconds, 1.5 * kFrame);
      EXPECT_EQ(e->ref_enemyStatus, Enemy_AI_Human1::enemyStatus::fake_chasing);
      EXPECT_EQ(e->speed, p.fake_chase_speed);
    } else {
      auto* e = root->GetComponent<Enemy_AI_Human2>();
      EXPECT_TRUE(e->is_Alert);
      ASSERT_EQ(e->ref_enemyStatus, Enemy_AI_Human2::enemyStatus::attacking);
      EXPECT_TRUE(e->is_Shooting);
      EXPECT_TRUE(e->ref_muzzle->activeSelf()) << "the first flash shows at once";
      const double t = TimeIn(e, Enemy_AI_Human2::enemyStatus::attacking);
      EXPECT_NEAR(t, c.attackSeconds, 1.5 * kFrame);
      EXPECT_EQ(e->ref_enemyStatus, Enemy_AI_Human2::enemyStatus::fake_chasing);
      EXPECT_FALSE(e->is_Shooting);
    }
    EXPECT_EQ(anim->currentStateName(), "RunCarryRifle");
    EXPECT_EQ(CountHeard("Sounds", "attack"), attacksBefore + 1);
    // Lets the soldier carry on well beyond its first attack, so the check for harm after the loop
    // covers this time as well.
    Seconds(8.0);
  }
  EXPECT_EQ(PlayerLost(), 0.0f) << "their shots hurt nobody";
  EXPECT_EQ(CompanionLost(), 0.0f);
}

TEST_F(VariantTest, Human2CentresOnItsMarkerAndFacesThePlayerWhileShooting) {
  GameObject* root = nullptr;
  {
    World::Batch batch(world);
    SoldierParams p;
    p.position = {6, 0, 10};
    p.petroling_area = 5.0f;
    root = BuildSoldierVariant(SoldierVariant::Human2, p);
    // The marker is moved within the batch, before the first frame, in which the soldier takes its
    // centre from it.
    root->GetComponent<Enemy_AI_Human2>()->ref_test->transform()->set_position({-10, 0, 10});
  }
  Frames(1);
  auto* e = root->GetComponent<Enemy_AI_Human2>();
  EXPECT_EQ(e->ref_gameObj_origin, glm::vec3(-10, 0, 10));
  // Centre and soldier are 16 apart, so a point chosen within 5 of the soldier would be at least
  // 11 from the centre and fail here. The extra 1 is tolerance.
  EXPECT_LE(glm::distance(e->next_pt, e->ref_gameObj_origin), 5.0f + 1.0f)
      << "decoy points are taken around the centre";
  ASSERT_TRUE(e->is_Shooting);
  Frames(1);
  const glm::vec3 toLook =
      glm::normalize(lookAt->transform()->position() - e->transform()->position());
  // 0.999 allows about 2.6 degrees. The look-at point is 1.6 up, so a soldier at height 0 that
  // only turned level would reach about 0.991; it has to tilt upwards too.
  EXPECT_GT(glm::dot(e->transform()->forward(), toLook), 0.999f)
      << "it faces the player although the level has a companion";
}

// The creatures: Enemy_AI takes its authored numbers, Movement_Test its fixed ones.
TEST_F(VariantTest, CreaturesTurnAngryBelowTheirThresholdAndChaseAttackAndDecoyAtTheirSpeeds) {
  struct Case {
    const char* name;
    bool test;
    float angerHealth, chaseSpeed, decoySpeed;
    bool sound;
  };
  const Case cases[] = {{"Enemy_AI", false, 60.0f, 4.5f, 6.5f, true},
                        {"Movement_Test", true, 90.0f, 5.0f, 7.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int attacksBefore = CountHeard("Sounds", "attack");
    GameObject* root = nullptr;
    {
      World::Batch batch(world);
      CreatureParams p;
      p.name = c.name;
      // At 2.5 the player is already within the attacking distance of 3, yet the creature must go
      // on patrolling until it has been made angry.
      p.position = {0, 0, 2.5f};
      p.patrol = {{0, 0, 30}, {5, 0, 30}};
      p.decoys = {{0, 0, -20}};
      p.anger_Threshold = c.angerHealth;
      p.attacking_Dist = 3.0f;
      p.player_chase_speed = c.chaseSpeed;
      p.fake_chase_speed = c.decoySpeed;
      root = BuildCreature(c.test ? CreatureVariant::MovementTest : CreatureVariant::EnemyAI, p);
    }
    Frames(1);
    // The two creature classes each have their own nested enums, so a generic lambda reads `S` and
    // `M` from the type it is given. A failed `ASSERT` inside leaves only the lambda; the sound
    // check after it still runs.
    auto run = [&](auto* e) {
      using S = typename std::remove_pointer_t<decltype(e)>::enemyStatus;
      using M = typename std::remove_pointer_t<decltype(e)>::enemyMode;
      ASSERT_EQ(e->ref_enemyStatus, S::petroling);
      // Brings health exactly to the threshold: 100 - 40 = 60 for `Enemy_AI` and 100 - 10 = 90 for
      // `Movement_Test`. The comparison is strict, so only the one further point of damage, to 59
      // or 89, turns the mood.
      const int keep = 100 - static_cast<int>(c.angerHealth);
      e->ApplyDamage(keep);
      EXPECT_EQ(e->ref_enemyMode, M::happy) << "health at the threshold keeps it calm";
      e->ApplyDamage(1);
      EXPECT_EQ(e->ref_enemyMode, M::aggressive);
      Frames(1);
      ASSERT_EQ(e->ref_enemyStatus, S::attacking) << "the player is within 3";
      EXPECT_EQ(e->speed, c.chaseSpeed);
      EXPECT_FALSE(e->can_Move);
      EXPECT_EQ(e->ref_anim->currentClip(), "attack");
      EXPECT_NEAR(TimeIn(e, S::attacking), 4.0, 1.5 * kFrame);
      EXPECT_EQ(e->ref_enemyStatus, S::fake_chasing);
      EXPECT_EQ(e->speed, c.decoySpeed);
      EXPECT_EQ(e->current_Target->name(), std::string(c.name) + "_Decoy1");
      EXPECT_EQ(e->ref_anim->currentClip(), "swim idle");
    };
    if (c.test)
      run(root->GetComponent<Movement_Test>());
    else
      run(root->GetComponent<Enemy_AI>());
    // Of the two, only `Enemy_AI` plays the attack sound; the other must leave the count
    // unchanged.
    EXPECT_EQ(CountHeard("Sounds", "attack"), attacksBefore + (c.sound ? 1 : 0));
  }
}

TEST_F(VariantTest, CreatureTurnsToTheNextWaypointWithoutPausing) {
  GameObject* root = nullptr;
  {
    World::Batch batch(world);
    CreatureParams p;
    p.position = {0, 0, 20};
    p.patrol = {{0, 0, 26}, {6, 0, 26}};
    p.patrol_speed = 3.0f;
    root = BuildCreature(CreatureVariant::EnemyAI, p);
  }
  auto* e = root->GetComponent<Enemy_AI>();
  Frames(1);
  ASSERT_EQ(e->current_Target->name(), "Creature_Patrol1");
  int frames = 0;
  // The limit of 600 frames is ten seconds, so a creature that never arrives fails the checks
  // below instead of blocking the run.
  while (e->current_Target->name() == "Creature_Patrol1" && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(e->current_Target->name(), "Creature_Patrol2");
  // The next waypoint is taken 2 short of the current one. One frame at speed 3 covers 0.05, which
  // the extra 0.1 leaves room for.
  EXPECT_LT(glm::distance(e->transform()->position(), glm::vec3(0, 0, 26)), 2.0f + 0.1f);
  EXPECT_EQ(e->ref_enemyStatus, Enemy_AI::enemyStatus::petroling);
  // Measured over the very next frame after the switch, when a creature that waited at its
  // waypoint would not have moved.
  const glm::vec3 before = e->transform()->position();
  Frames(1);
  EXPECT_GT(glm::distance(e->transform()->position(), before), 0.0f) << "no pause";
  // The way is 6 long and ends 2 early, leaving 4; at 3 per second that takes about 1.33 s, or 80
  // frames.
  EXPECT_NEAR(frames * kFrame, 4.0 / 3.0, 0.2) << "4 units at 3 per second";
}

TEST_F(VariantTest, VariantsCountTheirDeathOnceAndAreRemovedAfterTheirDelay) {
  struct Case {
    const char* name;
    double removal;
  } cases[] = {{"Human1", 5.0}, {"Human2", 5.0}, {"Enemy_AI", 5.0}, {"Movement_Test", 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = nullptr;
    {
      World::Batch batch(world);
      SoldierParams s;
      s.name = c.name;
      s.position = {20, 0, 20};
      s.enemy_alert_Dist = 0.0f;
      CreatureParams p;
      p.name = c.name;
      p.position = {20, 0, 20};
      const std::string n = c.name;
      if (n == "Human1") root = BuildSoldierVariant(SoldierVariant::Human1, s);
      if (n == "Human2") root = BuildSoldierVariant(SoldierVariant::Human2, s);
      if (n == "Enemy_AI") root = BuildCreature(CreatureVariant::EnemyAI, p);
      if (n == "Movement_Test") root = BuildCreature(CreatureVariant::MovementTest, p);
    }
    log::Capture quiet;
    Frames(1);
    const int before = sc->enemeis_Counter;
    // Turns false when the object is destroyed, so it can be tested after the removal, when `root`
    // no longer may be used.
    Ref<GameObject> alive = root;
    // Goes on hitting after the kill on purpose. A creature with 100 health falls to 40 and then
    // to -20; the third blow lands on a dead body, and the direct `emeyDied` asks for the death
    // once more. Together they may add only one to the counters.
    auto kill = [&](auto* e) {
      e->ApplyDamage(60);
      e->ApplyDamage(60);
      e->ApplyDamage(60);
      e->emeyDied();
    };
    const std::string n = c.name;
    if (n == "Human1") {
      auto* e = root->GetComponent<Enemy_AI_Human1>();
      kill(e);
      EXPECT_EQ(e->counter_enemy, 1);
      EXPECT_EQ(e->ref_anim->currentStateName(), "death");
    }
    if (n == "Human2") {
      auto* e = root->GetComponent<Enemy_AI_Human2>();
      kill(e);
      EXPECT_EQ(e->counter_enemy, 1);
      EXPECT_FALSE(e->is_Shooting);
    }
    if (n == "Enemy_AI") {
      auto* e = root->GetComponent<Enemy_AI>();
      kill(e);
      EXPECT_EQ(e->counter_enemy, 1);
      EXPECT_FALSE(e->can_Move);
    }
    // For this creature only the level's counter is checked, in the line below that all four
    // variants share.
    if (n == "Movement_Test") kill(root->GetComponent<Movement_Test>());
    EXPECT_EQ(sc->enemeis_Counter, before + 1) << "the level counts one death";
    // No frame passes between the kill and this wait, so the checks fall 0.1 s before and 0.1 s
    // after the removal: 4.9 and 5.1 s, or 2.9 and 3.1 s for `Movement_Test`.
    Seconds(c.removal - 0.1);
    EXPECT_TRUE(alive);
    Seconds(0.2);
    EXPECT_FALSE(alive);
  }
}

}  // namespace
}  // namespace rl::test
