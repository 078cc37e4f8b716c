// Body zones through the kit's hit slots: the zone table, head shots, hits on a dead soldier,
// the anger threshold and the death sequence.
#include "enemy_fixture.h"

namespace rl::test {
namespace {

enum class Hook { Weapon, Arrow, Explosion, Npc };

// Sends one hit through the slot that matches `hook`, so the tests reach the body zones by way of
// the kit's slots instead of calling the enemy directly. `false` is the fallback given to
// `CallOr`; a `true` therefore has to come from a handler that accepted the hit.
bool Hit(Hook hook, GameObject& zone, float amount) {
  KitHooks& h = KitHooks::Get();
  switch (hook) {
    case Hook::Weapon:
      return h.weaponHit.CallOr(false, zone, amount);
    case Hook::Arrow:
      return h.arrowHit.CallOr(false, zone, amount);
    case Hook::Explosion:
      return h.explosionHit.CallOr(false, zone, amount);
    case Hook::Npc:
      return h.npcHit.CallOr(false, zone, amount);
  }
  // Reached only by a value outside the enum, since each named hook returns from the switch.
  return false;
}

class EnemyBodyTest : public EnemyTest {
 protected:
  // `player` is null until `Build` has run, so the move has to follow it. The new place is 35
  // units from the enemies most tests put at z = 10.
  void SetUp() override {
    Build();
    player->transform()->set_position({0, 0, -25});
  }
};

// Each row checks one pairing of slot and zone on a fresh enemy. Through the weapon and arrow
// slots a chest costs a flat 50 and a head a flat 100, whatever the amount: 30 and 200 on the
// chest both take 50. `FullBody` passes the amount on, and legs cost nothing. Explosions spare the
// head as well, while the NPC slot takes the plain amount in each zone listed.
TEST_F(EnemyBodyTest, ZoneTableTurnsEachKindOfHitIntoItsDamage) {
  struct Case {
    Hook hook;
    Zone zone;
    float amount;
    float expectedLoss;
    int headShots;
  };
  const Case cases[] = {
      {Hook::Weapon, Zone::Legs, 30, 0, 0},
      {Hook::Weapon, Zone::None, 30, 0, 0},
      {Hook::Weapon, Zone::FullBody, 30, 30, 0},
      {Hook::Weapon, Zone::Chest, 30, 50, 0},
      {Hook::Weapon, Zone::Chest, 200, 50, 0},
      {Hook::Weapon, Zone::Head, 5, 100, 1},
      {Hook::Arrow, Zone::Head, 250, 100, 1},
      {Hook::Arrow, Zone::Chest, 7, 50, 0},
      {Hook::Arrow, Zone::FullBody, 12, 12, 0},
      {Hook::Arrow, Zone::Legs, 40, 0, 0},
      {Hook::Explosion, Zone::Head, 80, 0, 0},
      {Hook::Explosion, Zone::Legs, 80, 0, 0},
      {Hook::Explosion, Zone::None, 80, 0, 0},
      {Hook::Explosion, Zone::Chest, 80, 50, 0},
      {Hook::Explosion, Zone::FullBody, 33, 33, 0},
      {Hook::Npc, Zone::Head, 1, 1, 0},
      {Hook::Npc, Zone::Legs, 1, 1, 0},
      {Hook::Npc, Zone::None, 1, 1, 0},
      {Hook::Npc, Zone::Chest, 1, 1, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << i << " zone " << static_cast<int>(c.zone));
    // The trace above reads `i` before it is raised here, so the printed case number is the row
    // index. The factor of 3 puts the enemies at x = 0, 3, 6 and so on, apart from each other.
    Enemy_AI_Human* e = Bare({3.0f * i++, 0, 10});
    e->anger_Threshold = 150.0f;  // any damage at all alerts it
    GameObject* zone = ZoneOf(e, c.zone);
    // The counter belongs to the level and keeps growing over the rows, so only its difference
    // says what this hit did.
    const int headsBefore = sc->headShotCounter;
    EXPECT_TRUE(Hit(c.hook, *zone, c.amount)) << "a zone reports that it took the hit";
    // Loss is measured from a starting health of 100. Rows that expect 0 still need a `true` from
    // `Hit`: taking a hit and being hurt by it are separate results.
    EXPECT_FLOAT_EQ(100.0f - e->health, c.expectedLoss);
    EXPECT_EQ(sc->headShotCounter - headsBefore, c.headShots);
    EXPECT_EQ(e->is_Alert, c.expectedLoss > 0) << "no damage, no alert";
  }
}

TEST_F(EnemyBodyTest, AnObjectWithoutAZoneIsNotHit) {
  GameObject* crate = GameObject::Create("Crate");
  // Layer 13 is the layer `ZoneOf` gives to real zones. The crate differs by having no
  // `Enemy_Body`, which shows that the layer alone does not make an object hittable.
  crate->set_layer(13);
  EXPECT_FALSE(Hit(Hook::Weapon, *crate, 30));
  EXPECT_FALSE(Hit(Hook::Npc, *crate, 1));
}

// A blast is delivered once for each collider it touches, with no merging by zone type or by
// enemy. Two chest colliders cost 50 each and the arm its 12.5, while head and leg add nothing:
// 500 - 112.5 = 387.5.
TEST_F(EnemyBodyTest, ExplosionOverSeveralZonesAppliesOncePerCollider) {
  Enemy_AI_Human* e = Bare({0, 0, 10});
  e->anger_Threshold = 0.0f;
  GameObject* chest1 = ZoneOf(e, Zone::Chest, "Chest");
  GameObject* chest2 = ZoneOf(e, Zone::Chest, "Spine");
  GameObject* arm = ZoneOf(e, Zone::FullBody, "Arm");
  GameObject* head = ZoneOf(e, Zone::Head, "Head");
  GameObject* leg = ZoneOf(e, Zone::Legs, "Leg");
  // The hits add up to 112.5, more than the usual 100, so the health is raised to keep the soldier
  // alive through all five.
  e->health = 500.0f;
  for (GameObject* z : {chest1, chest2, arm, head, leg}) Hit(Hook::Explosion, *z, 12.5f);
  EXPECT_FLOAT_EQ(e->health, 500.0f - 50 - 50 - 12.5f);
  EXPECT_EQ(sc->headShotCounter, 0);
}

// The amount is only 1, so the kill can come only from the flat 100 that a head hit costs.
TEST_F(EnemyBodyTest, HeadShotPlaysItsSoundShowsItsTextAndKillsAFreshSoldier) {
  Enemy_AI_Human* e = Bare({0, 0, 10});
  GameObject* head = ZoneOf(e, Zone::Head);
  Hit(Hook::Weapon, *head, 1);
  EXPECT_EQ(sc->headShotCounter, 1);
  EXPECT_TRUE(headShotText->activeSelf());
  // "Hostage" is the object that carries the sound controller's VIP source; head shots are heard
  // there and not on "Enemies".
  EXPECT_EQ(CountHeard("Hostage", "head_shot"), 1);
  EXPECT_EQ(e->ref_enemyStatus, Status::death);
  EXPECT_EQ(sc->enemeis_Counter, 1);
}

TEST_F(EnemyBodyTest, HeadHitOnADeadSoldierCountsAHeadShotButNoSecondKill) {
  Enemy_AI_Human* e = Bare({0, 0, 10});
  GameObject* head = ZoneOf(e, Zone::Head);
  GameObject* chest = ZoneOf(e, Zone::Chest, "Chest");
  Hit(Hook::Weapon, *head, 30);
  ASSERT_EQ(e->ref_enemyStatus, Status::death);
  ASSERT_EQ(sc->enemeis_Counter, 1);
  const int leftBefore = sc->total_enemies;
  // Hidden by hand, so that the later check passes only if the second head hit shows the text
  // again.
  headShotText->SetActive(false);
  Seconds(1.0);  // within the three seconds the body stays

  Hit(Hook::Weapon, *head, 30);
  Hit(Hook::Weapon, *chest, 30);
  EXPECT_EQ(sc->headShotCounter, 2) << "the head shot still counts";
  EXPECT_TRUE(headShotText->activeSelf()) << "and shows its text";
  EXPECT_EQ(CountHeard("Hostage", "head_shot"), 2) << "and plays its sound";
  EXPECT_EQ(sc->enemeis_Counter, 1) << "but the kill is not reported again";
  EXPECT_EQ(sc->total_enemies, leftBefore);
  // The sum is 100 - 100 - 100 - 50 = -150: two head hits and one chest hit, with no clamp at
  // zero.
  EXPECT_FLOAT_EQ(e->health, -150.0f) << "damage keeps lowering the health of the body";
  EXPECT_EQ(CountHeard("Enemies", "death"), 1) << "one death cry";
}

// The rows sit on both sides of two different comparisons. The alert needs health strictly below
// the threshold, while death already comes at exactly 0, which is why a blow of 100 with threshold
// 0 kills a soldier that was never alerted.
TEST_F(EnemyBodyTest, AngerThresholdDecidesWhichBlowAlertsAPatrollingSoldier) {
  struct Case {
    float threshold;
    float blow;
    bool alerted;
    bool dead;
  };
  const Case cases[] = {
      {70, 30, false, false},  // health 70: not below 70
      {70, 31, true, false},   // health 69
      {150, 1, true, false},   // above 100: the first hit alerts, whatever the amount
      {0, 100, false, true},   // health exactly 0: killed without an alert
      {0, 101, true, true},    // below 0: alerted, then killed
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " blow " << c.blow);
    Enemy_AI_Human* e = Bare({3.0f * i++, 0, 10});
    e->anger_Threshold = c.threshold;
    // Drops the sounds of earlier rows, so the list compared below holds this blow's voices alone.
    heard.Clear();
    e->ApplyDamage(c.blow);
    EXPECT_EQ(e->is_Alert, c.alerted);
    EXPECT_EQ(e->ref_enemyMode, c.alerted ? Mode::aggressive : Mode::happy);
    EXPECT_EQ(e->ref_enemyStatus == Status::death, c.dead);
    // Comparing whole lists checks the order and also that no voice is repeated or added.
    std::vector<std::string> expected;
    if (c.alerted) expected.push_back("alert");
    if (c.dead) expected.push_back("death");
    EXPECT_EQ(Heard("Enemies"), expected) << "the alert voice comes before the death cry";
  }
}

TEST_F(EnemyBodyTest, DeathSequenceReportsOnceUnregistersAndRemovesTheBodyAfterThreeSeconds) {
  sc->ref_FPSPlayer = player;
  // `SetUp` had moved the player away; back at the origin it is exactly 20 units from the soldier,
  // the value expected in `shotDistance`.
  player->transform()->set_position({0, 0, 0});
  Enemy_AI_Human* e = Soldier({0, 0, 20});
  Frames(2);
  GameObject* body = e->gameObject();
  // These conditions must hold before the blow, otherwise the later checks for a missing
  // registration and a changed tag would prove nothing.
  ASSERT_TRUE(e->AIComponent);
  ASSERT_TRUE(registry->Contains(e->AIComponent.get()));
  ASSERT_EQ(body->tag(), "Enemy");

  e->ApplyDamage(100.0f);
  EXPECT_EQ(e->ref_enemyStatus, Status::death);
  EXPECT_FALSE(registry->Contains(e->AIComponent.get()));
  EXPECT_EQ(body->tag(), "Untagged");
  EXPECT_EQ(sc->enemeis_Counter, 1);
  EXPECT_NEAR(sc->shotDistance, 20.0f, 0.05f) << "measured for the longest shot";
  const std::string state(e->ref_anim->currentStateName());
  EXPECT_TRUE(state == "Death1" || state == "Death2") << state;
  EXPECT_FALSE(e->is_Shooting);
  EXPECT_FALSE(e->can_Move);

  e->emeyDied();
  EXPECT_EQ(sc->enemeis_Counter, 1) << "a second call does nothing";

  // The handle turns false once the object is destroyed, whereas `body` and `e` are raw pointers
  // that must not be used after that.
  Ref<GameObject> kept(body);
  // 2.95 s is 177 frames and the 0.1 s below adds 6, so the two checks stand at 2.95 s and 3.05 s,
  // on either side of the removal.
  Seconds(2.95);
  ASSERT_TRUE(kept) << "the body stays for three seconds";
  EXPECT_TRUE(e->ref_agent->isStopped) << "the dead soldier's agent is halted";
  EXPECT_EQ(e->ref_agent->speed, 0.0f);
  Seconds(0.1);
  EXPECT_FALSE(kept);
}

// The animation is picked at random, but the fixture's fixed seed makes the sequence repeatable. A
// sum of 16 shows that no third state turns up, and the two checks after it that neither state is
// missing.
TEST_F(EnemyBodyTest, BothDeathAnimationsOccur) {
  int death1 = 0, death2 = 0;
  for (int i = 0; i < 16; ++i) {
    Enemy_AI_Human* e = Soldier({2.0f * i - 16, 0, 15});
    Frames(1);
    e->ApplyDamage(100.0f);
    const std::string state(e->ref_anim->currentStateName());
    death1 += state == "Death1";
    death2 += state == "Death2";
  }
  EXPECT_EQ(death1 + death2, 16);
  EXPECT_GT(death1, 0);
  EXPECT_GT(death2, 0);
}

TEST_F(EnemyBodyTest, WithoutALevelControllerADeathStillEndsTheSoldier) {
  // The level controller is switched off and also removed from `Game_Controller` before the enemy
  // is created, so the enemy starts without one. The object is only deactivated, which keeps `sc`
  // readable for the last check.
  sc->gameObject()->SetActive(false);
  Game_Controller::Instance()->ref_Scene_Controller = nullptr;
  Enemy_AI_Human* e = Bare({0, 0, 10});
  GameObject* head = ZoneOf(e, Zone::Head);
  Hit(Hook::Weapon, *head, 1);
  EXPECT_EQ(e->ref_enemyStatus, Status::death);
  EXPECT_EQ(sc->headShotCounter, 0);
}

}  // namespace
}  // namespace rl::test
