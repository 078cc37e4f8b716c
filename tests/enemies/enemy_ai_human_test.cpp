// The human enemy's shots, ranges and timed steps, on soldiers that stand still (no agent).
#include "enemy_fixture.h"

namespace rl::test {
namespace {

// Drives the human enemy's shooting and its timed attack cycle without movement. The shot tests
// set the soldier's state by hand and call show_Muzzle directly, telling who was hit from the
// change in each side's losses. The decision tests let frames run the state machine and steer it
// by moving one hit point, whose distance decides when the soldier is alerted, chases or attacks.
// Shots are dealt out at random between the player and the companion, so those tests fire many and
// check amounts and totals rather than a sequence.
class EnemyShotTest : public EnemyTest {
 protected:
  /// A soldier at (0, 0, 10) in its attack, with the player at `playerZ` on the z axis.
  Enemy_AI_Human* Shooter(float playerZ, float damageDist) {
    // The soldier stands at z = 10, so the distance is 10 - playerZ: 0 gives 10 and -30 gives 40.
    player->transform()->set_position({0, 0, playerZ});
    Enemy_AI_Human* e = Bare({0, 0, 10});
    e->player_damage_Dist = damageDist;
    e->ref_enemyStatus = Status::attacking;
    e->is_Shooting = true;
    // This works out can_damage from the distance as it is now. It has to follow the placing of
    // the player and the setting of the damage distance, and has to be called again whenever a
    // test moves the player.
    e->player_in_range();
    return e;
  }

  /// Fires `shots` shots one by one; the player's loss of each shot that hit it.
  std::vector<float> Fire(Enemy_AI_Human* e, int shots, int* companionShots = nullptr) {
    std::vector<float> playerHits;
    int toCompanion = 0;
    for (int i = 0; i < shots; ++i) {
      // Losses are running totals, so a shot is measured against the values just before it. A shot
      // that hits nobody changes neither total and is left out of both results.
      const float before = PlayerLost(), companionBefore = CompanionLost();
      e->show_Muzzle();
      if (PlayerLost() > before) playerHits.push_back(PlayerLost() - before);
      if (CompanionLost() > companionBefore) {
        EXPECT_FLOAT_EQ(CompanionLost() - companionBefore, 5.0f);
        ++toCompanion;
      }
    }
    if (companionShots) *companionShots = toCompanion;
    return playerHits;
  }

  log::Capture quiet;  // bare soldiers have no clips to play
};

TEST_F(EnemyShotTest, ShotOnThePlayerDoesDamageBySelectedLevel) {
  Build();
  const struct {
    int level;
    float damage;
  } cases[] = {{1, 6}, {4, 6}, {5, 8}, {11, 8}, {12, 9}, {20, 9}};
  // The cases sit on the edges of the three damage bands: levels 1 and 4 give 6, 5 and 11 give 8,
  // 12 and 20 give 9.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    Game_Controller::Instance()->selected_Level = c.level;
    Enemy_AI_Human* e = Shooter(0, 30);
    ASSERT_TRUE(e->can_damage);
    int toCompanion = 0;
    // With about even odds, 40 shots that all miss one side are practically impossible, so both
    // kinds of hit can be demanded without fixing the random numbers.
    const std::vector<float> hits = Fire(e, 40, &toCompanion);
    ASSERT_FALSE(hits.empty());
    for (float h : hits) EXPECT_FLOAT_EQ(h, c.damage);
    EXPECT_GT(toCompanion, 0) << "about half the shots go to the companion";
    EXPECT_EQ(static_cast<int>(hits.size()) + toCompanion, 40) << "every shot hits one of them";
  }
}

TEST_F(EnemyShotTest, PlayerExactlyAtTheDamageDistanceIsOutOfRange) {
  Build();
  // The comparison is strict: 10 is not less than 10, while moving the player to z = 0.01 makes it
  // 9.99, which is inside.
  Enemy_AI_Human* e = Shooter(0, 10);  // exactly 10 away
  EXPECT_FALSE(e->can_damage);
  int toCompanion = 0;
  EXPECT_TRUE(Fire(e, 20, &toCompanion).empty());
  EXPECT_EQ(toCompanion, 20) << "the companion takes every shot";
  EXPECT_TRUE(e->focus_companion_solider);

  player->transform()->set_position({0, 0, 0.01f});
  e->player_in_range();
  EXPECT_TRUE(e->can_damage) << "just inside, the player can be hit";
}

TEST_F(EnemyShotTest, ShotsWithoutACompanionHitNobodyOrThePlayer) {
  Build(/*withCompanion=*/false);
  Enemy_AI_Human* far = Shooter(-30, 10);
  EXPECT_TRUE(Fire(far, 20).empty()) << "out of range: nobody is hit";
  EXPECT_TRUE(far->focus_companion_solider);

  Enemy_AI_Human* near = Shooter(0, 30);
  // The player is in range here, but the rolls that would pick the companion have no target. So
  // some of the 40 shots count and some are lost.
  const std::vector<float> hits = Fire(near, 40);
  EXPECT_FALSE(hits.empty());
  EXPECT_LT(hits.size(), 40u) << "the odd rolls hit nobody";
}

TEST_F(EnemyShotTest, SoldierFacesTheCompanionOrThePlayersLookAtPoint) {
  Build(/*withCompanion=*/false);
  player->transform()->set_position({-6, 0, 0});
  Enemy_AI_Human* e = Bare({0, 0, 10});
  e->focus_companion_solider = true;
  e->lock_Player();
  // The direction is taken to the look-at point, not to the player's own position. A dot product
  // above 0.9999 allows an error of less than one degree.
  const glm::vec3 toLook = glm::normalize(lookAt->transform()->position() - glm::vec3(0, 0, 10));
  EXPECT_GT(glm::dot(e->transform()->forward(), toLook), 0.9999f)
      << "no companion: it faces the player's look-at point";

  GameObject* c = GameObject::Create("Companion");
  // The companion shares the soldier's z and stands 8 to its right, so facing it means facing
  // exactly +X.
  c->transform()->set_position({8, 0, 10});
  sc->ref_companion_Soldier = c;
  e->lock_Player();
  EXPECT_GT(glm::dot(e->transform()->forward(), glm::vec3(1, 0, 0)), 0.9999f);
  e->focus_companion_solider = false;
  e->lock_Player();
  EXPECT_GT(glm::dot(e->transform()->forward(), toLook), 0.9999f);
}

TEST_F(EnemyShotTest, ShotsNeedTheShootingFlagAndALiveSoldier) {
  Build();
  Enemy_AI_Human* e = Shooter(0, 30);
  e->is_Shooting = false;
  Fire(e, 10);
  EXPECT_EQ(PlayerLost() + CompanionLost(), 0.0f);
  e->is_Shooting = true;
  e->ref_enemyStatus = Status::death;
  Fire(e, 10);
  EXPECT_EQ(PlayerLost() + CompanionLost(), 0.0f);
}

// Puts the player 40 away and gives the scene a single hit point. The soldier measures its
// decisions to that point, so a test sets the distance by moving the point and leaves the player
// alone.
class EnemyDecisionTest : public EnemyTest {
 protected:
  void SetUp() override {
    Build();
    player->transform()->set_position({0, 0, -40});
    point = GameObject::Create("Point");
    sc->ref_Player_Hit_Pts = {point};
  }

  /// A standing soldier at the origin that has just been alerted.
  Enemy_AI_Human* Alerted(float firingDist) {
    // The soldier starts idle but already aggressive, which skips the alert step. The two chase
    // speeds differ, so a speed of 3 shows the real chase and not the decoy run.
    Enemy_AI_Human* e = Bare({0, 0, 0});
    e->firing_dist = firingDist;
    e->player_chase_speed = 3.0f;
    e->fake_chase_speed = 5.0f;
    e->ref_enemyMode = Mode::aggressive;
    e->ref_enemyStatus = Status::idle;
    e->is_Alert = true;
    e->isStop = false;
    return e;
  }

  GameObject* point = nullptr;
  log::Capture quiet;  // no agent: every decoy search fails and says so
};

TEST_F(EnemyDecisionTest, FiresOnlyWhenStrictlyCloserThanTheFiringDistance) {
  point->transform()->set_position({0, 0, 10});
  Enemy_AI_Human* e = Alerted(10.0f);
  Frames(5);
  EXPECT_EQ(e->ref_enemyStatus, Status::chasing) << "at exactly the firing distance it runs on";
  EXPECT_FLOAT_EQ(e->speed, 3.0f);
  EXPECT_FALSE(e->is_Shooting);

  // 9.99 is the first distance tried below the limit of 10, so the change to attacking comes from
  // the strict comparison alone.
  point->transform()->set_position({0, 0, 9.99f});
  Frames(2);
  EXPECT_EQ(e->ref_enemyStatus, Status::attacking);
  EXPECT_TRUE(e->is_Shooting);
  EXPECT_TRUE(e->stop_Update);
  EXPECT_FALSE(e->can_Move);
  EXPECT_EQ(CountHeard("Sounds", "attack"), 1) << "the attack sound, once";
}

TEST_F(EnemyDecisionTest, AttackCycleRunsItsStepsInOrderAndTime) {
  point->transform()->set_position({0, 0, 30});
  Enemy_AI_Human* e = Alerted(10.0f);
  std::vector<std::pair<Status, double>> changes;
  Status last = e->ref_enemyStatus;
  for (int f = 0; f < 60 * 30; ++f) {
    if (f == 30) point->transform()->set_position({0, 0, 5});  // the player comes close
    world.Frame(kFrame);
    // Only a change seen between frames is recorded, so two changes within one frame would appear
    // as one. The pauses in the cycle are long enough to keep its steps apart.
    if (e->ref_enemyStatus != last) {
      last = e->ref_enemyStatus;
      changes.push_back({last, world.time()});
    }
  }
  ASSERT_GE(changes.size(), 6u);
  EXPECT_EQ(changes[0].first, Status::chasing);
  EXPECT_EQ(changes[1].first, Status::attacking);
  EXPECT_EQ(changes[2].first, Status::fake_chasing);
  EXPECT_EQ(changes[3].first, Status::fake_attacking);
  EXPECT_EQ(changes[4].first, Status::chasing);
  EXPECT_EQ(changes[5].first, Status::attacking);
  const double attack = changes[2].second - changes[1].second;
  // The start of the decoy run is drawn from a range, so it gets a lower and an upper bound, with
  // two frames of slack for noticing the change.
  EXPECT_GE(attack, 2.0 - 1e-6);
  EXPECT_LE(attack, 4.0 + 2 * kFrame) << "the decoy run starts 2 to 4 s into the attack";
  const double decoyPause = changes[3].second - changes[2].second;
  EXPECT_NEAR(decoyPause, 1.0, 2 * kFrame) << "decisions pause 1 s after the decoy step";
  const double fake = changes[4].second - changes[3].second;
  // The fake attack lasts either 6 or 7 s and nothing between, so each length is tested on its
  // own. 6.5 s would fail.
  EXPECT_TRUE(std::abs(fake - 6.0) < 2 * kFrame || std::abs(fake - 7.0) < 2 * kFrame) << fake;
  EXPECT_NEAR(changes[5].second - changes[4].second, 1.0, 2 * kFrame)
      << "chasing again, it decides again after 1 s";
}

TEST_F(EnemyDecisionTest, FakeAttackReloadsOnceAndFiresAgain) {
  point->transform()->set_position({0, 0, 5});
  Enemy_AI_Human* e = Alerted(10.0f);
  while (e->ref_enemyStatus != Status::fake_attacking) world.Frame(kFrame);
  EXPECT_TRUE(e->is_Shooting);
  // The checks fall at 1.95, 2.05, 3.45 and 3.55 s into the fake attack, close on both sides of
  // the reload at 2 s and the return to firing at 3.5 s.
  Seconds(1.95);
  EXPECT_TRUE(e->is_Shooting);
  Seconds(0.1);
  EXPECT_FALSE(e->is_Shooting) << "reloading 2 s in";
  Seconds(1.4);
  EXPECT_FALSE(e->is_Shooting);
  Seconds(0.1);
  EXPECT_TRUE(e->is_Shooting) << "firing again 1.5 s later";
}

TEST_F(EnemyDecisionTest, ShotsComeEverySevenTenthsOfASecondWhileTheCycleFires) {
  sc->ref_FPSPlayer = nullptr;  // every shot goes to the companion, so each one is counted
  point->transform()->set_position({0, 0, 5});
  Enemy_AI_Human* e = Alerted(10.0f);
  while (e->ref_enemyStatus != Status::attacking) world.Frame(kFrame);
  EXPECT_EQ(companion->hitsTaken(), 1) << "the first shot at once";
  // Counted from the first shot, the checks fall at 0.68 and 0.72 s, either side of the 0.7 s
  // interval.
  Seconds(0.68);
  EXPECT_EQ(companion->hitsTaken(), 1);
  Seconds(0.04);
  EXPECT_EQ(companion->hitsTaken(), 2);
}

TEST_F(EnemyDecisionTest, ChasingAgainRunsOneSecondTowardsThePointChosenThen) {
  point->transform()->set_position({0, 0, 30});
  Enemy_AI_Human* e = Alerted(10.0f);
  // Sets up the state in which the cycle makes this call, with updates stopped. The call itself
  // has to change the status, choose the target and bring decisions back after its pause.
  e->ref_enemyStatus = Status::fake_attacking;
  e->stop_Update = true;
  e->chase_target_Again();
  EXPECT_EQ(e->ref_enemyStatus, Status::chasing);
  EXPECT_EQ(e->current_Target, glm::vec3(0, 0, 30));
  // The point moves during the pause, so a target still at 30 shows that it was chosen once and is
  // not being followed.
  point->transform()->set_position({0, 0, 25});
  Seconds(0.95);
  EXPECT_EQ(e->current_Target, glm::vec3(0, 0, 30)) << "decisions still paused";
  Seconds(0.1);
  EXPECT_EQ(e->current_Target, glm::vec3(0, 0, 25));
}

TEST_F(EnemyDecisionTest, TimersPendingAtDeathDoNothing) {
  sc->ref_FPSPlayer = nullptr;
  point->transform()->set_position({0, 0, 5});
  Enemy_AI_Human* e = Alerted(10.0f);
  while (e->ref_enemyStatus != Status::attacking) world.Frame(kFrame);
  Seconds(0.3);
  const int shots = companion->hitsTaken();
  e->ApplyDamage(100.0f);  // fake_Target and the repeating shot are pending
  // 2.9 s spans several 0.7 s shot intervals but ends before the body is removed, about 3 s after
  // death. The soldier's fields can still be read here; after removal the plain pointer would be
  // invalid.
  Seconds(2.9);
  EXPECT_EQ(e->ref_enemyStatus, Status::death);
  EXPECT_FALSE(e->is_Shooting);
  EXPECT_EQ(companion->hitsTaken(), shots) << "no shot after death";

  Enemy_AI_Human* f = Alerted(10.0f);
  while (f->ref_enemyStatus != Status::fake_attacking) world.Frame(kFrame);
  Seconds(0.5);
  f->ApplyDamage(100.0f);  // the reload, firing again and the chase are pending
  const int after = companion->hitsTaken();
  Seconds(2.9);
  EXPECT_EQ(f->ref_enemyStatus, Status::death);
  EXPECT_FALSE(f->is_Shooting) << "fire_again did not set it";
  EXPECT_EQ(companion->hitsTaken(), after);
  // Taken while the soldier still exists, because only the Ref can be asked about it after
  // removal.
  Ref<GameObject> body(f->gameObject());
  Seconds(0.2);
  EXPECT_FALSE(body);
}

TEST_F(EnemyDecisionTest, AlertedForGoodAndByDistanceOnlyWhenCloserThanTheAlertRadius) {
  point->transform()->set_position({0, 0, 12});
  // Uses a bare soldier because Alerted() would already have made it aggressive. Its alert radius
  // of 12 equals the point's distance, the boundary under test.
  Enemy_AI_Human* e = Bare({0, 0, 0});
  e->enemy_alert_Dist = 12.0f;
  e->isStop = false;
  Frames(3);
  EXPECT_EQ(e->ref_enemyMode, Mode::happy) << "exactly at the alert radius: calm";
  EXPECT_EQ(CountHeard("Enemies", "alert"), 0);
  point->transform()->set_position({0, 0, 11.9f});
  Frames(1);
  EXPECT_EQ(e->ref_enemyMode, Mode::aggressive);
  EXPECT_TRUE(e->is_Alert);
  // 300 is far outside the radius, so staying aggressive can only come from the earlier alert.
  point->transform()->set_position({0, 0, 300});
  Frames(10);
  EXPECT_EQ(e->ref_enemyMode, Mode::aggressive) << "it never calms down";
  EXPECT_NE(e->ref_enemyStatus, Status::petroling);
  EXPECT_EQ(CountHeard("Enemies", "alert"), 1) << "one alert voice";
}

TEST_F(EnemyDecisionTest, NothingAtAllWhileStopped) {
  // At 5 with a firing distance of 10 the soldier would attack if it were running, so staying idle
  // is due to isStop alone.
  point->transform()->set_position({0, 0, 5});
  Enemy_AI_Human* e = Alerted(10.0f);
  e->isStop = true;
  Frames(30);
  EXPECT_EQ(e->ref_enemyStatus, Status::idle);
  EXPECT_FALSE(e->is_Shooting);
}

}  // namespace
}  // namespace rl::test
