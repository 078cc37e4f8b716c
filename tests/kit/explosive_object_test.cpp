/*
 * Sets off explosive objects among boxes, a player and kit characters, and checks who is hit, how
 * hard and how often. The fixture records hits and strikes through the game hooks, while the
 * player and kit characters are checked by their own hit points. A target's share falls in a
 * straight line from full damage at the centre to nothing at the blast radius. Tests place the
 * targets, run at least one frame and then either call Detonate or let a grenade's fuse run out.
 */
#include <cmath>

#include "kit/fps/explosive_object.h"
#include "kit/fps/fps_player.h"
#include "kit/npc/character_damage.h"
#include "kit_fixture.h"
#include "platform/effects.h"

namespace rl::test {
namespace {

class BlastTest : public KitTest {
 protected:
  BlastTest() {
    RecordHits();
    Ground();
  }
  // With the defaults a target at distance d gets 200 * (1 - d / 8). The values are set right
  // after the component is added, before any frame has run.
  ExplosiveObject* Bomb(const glm::vec3& at, float damage = 200.0f, float radius = 8.0f) {
    GameObject* go = GameObject::Create("Bomb");
    go->transform()->set_position(at);
    auto* e = go->AddComponent<ExplosiveObject>();
    e->explosionDamage = damage;
    e->blastRadius = radius;
    e->fuseTime = 0.0f;  // detonated by hand
    return e;
  }
};

// The share is 200 * (1 - 4 / 8) = 100, so distance counts to the middle of the box. Measured to
// its near face at 3.75 it would be 106.25, far outside the tolerance.
TEST_F(BlastTest, AZoneInTheOpenTakesItsShareOfTheBlast) {
  Box("Chest", {4, 1, 0}, {0.5f, 0.5f, 0.5f}, kNpcHitLayer);
  ExplosiveObject* bomb = Bomb({0, 1, 0});
  Frames(1);
  bomb->Detonate();
  ASSERT_EQ(explosionHits.size(), 1u);
  EXPECT_EQ(explosionHits[0].object, "Chest");
  EXPECT_NEAR(explosionHits[0].amount, 200.0f * (1.0f - 4.0f / 8.0f), 1e-3f);
  EXPECT_FLOAT_EQ(bomb->explosionDamageAmt, explosionHits[0].amount);
  // The blast strikes the zone outwards from its centre, before its share lands.
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_NEAR(strikes[0].direction.x, 1.0f, 1e-3f);
  EXPECT_EQ(hookOrder, (std::vector<std::string>{"struck Chest", "hit Chest"}));
}

TEST_F(BlastTest, AnExplosionBehindAWallDoesNothing) {
  Box("Wall", {2, 1.5f, 0}, {0.3f, 3, 6});
  Box("Chest", {4, 1, 0}, {0.5f, 0.5f, 0.5f}, kNpcHitLayer);
  // About 4.6 from the bomb, so well within the radius. The straight line to the player crosses x
  // = 2 near z = 1, and the wall covers z from -3 to 3, so it hides player and chest alike.
  PlayerRig rig = BuildPlayerRig({4, 0, 2});
  ExplosiveObject* bomb = Bomb({0, 1, 0});
  Frames(2);
  bomb->Detonate();
  EXPECT_TRUE(explosionHits.empty());
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 100.0f);
}

// Edge and Rim both lie within the radius of 8, and only the one point minimum separates them.
// Far's nearest face is at 11.75, outside the sphere altogether.
TEST_F(BlastTest, SharesBelowOnePointAndCollidersOutsideTheSphereGetNothing) {
  Box("Edge", {7.9f, 1, 0}, {0.1f, 0.1f, 0.1f}, kNpcHitLayer);     // share 200 * 0.0125 = 2.5
  Box("Rim", {0, 1, 7.99f}, {0.05f, 0.05f, 0.05f}, kNpcHitLayer);  // share 0.25
  Box("Far", {0, 1, -12}, {0.5f, 0.5f, 0.5f}, kNpcHitLayer);
  ExplosiveObject* bomb = Bomb({0, 1, 0});
  Frames(1);
  bomb->Detonate();
  ASSERT_EQ(explosionHits.size(), 1u);
  EXPECT_EQ(explosionHits[0].object, "Edge");
}

TEST_F(BlastTest, EveryZoneColliderOfAFigureIsReachedOnce) {
  GameObject* figure = GameObject::Create("Soldier");
  figure->transform()->set_position({3, 0, 0});
  for (auto [name, y] : {std::pair{"Chest", 1.3f}, std::pair{"Legs", 0.5f}}) {
    GameObject* zone = Box(name, {3, y, 0}, {0.4f, 0.4f, 0.4f}, kNpcHitLayer);
    zone->transform()->SetParent(figure->transform());
  }
  ExplosiveObject* bomb = Bomb({0, 1, 0});
  Frames(1);
  bomb->Detonate();
  bomb->Detonate();  // a second call does nothing
  // Two zones give two hits, and a repeated blast would have made four. The names are compared
  // with each other only, so the order in which the colliders are found does not matter.
  ASSERT_EQ(explosionHits.size(), 2u);
  EXPECT_NE(explosionHits[0].object, explosionHits[1].object);
}

TEST_F(BlastTest, ThePlayerAndKitNpcsTakeOneShareEach) {
  PlayerRig rig = BuildPlayerRig({0, 0, 5});
  GameObject* mate = Box("Companion", {-4, 1, 0}, {0.6f, 1.8f, 0.6f});
  // A second collider below the same CharacterDamage. In contrast to hit zones, which are struck
  // one by one, a character counts once however many colliders it has, hence one hit taken.
  GameObject* arm = Box("Arm", {-3.6f, 1.2f, 0}, {0.2f, 0.6f, 0.2f});
  arm->transform()->SetParent(mate->transform());
  auto* health = mate->AddComponent<CharacterDamage>();
  ExplosiveObject* bomb = Bomb({0, 1, 0});
  Frames(2);
  bomb->Detonate();
  EXPECT_LT(rig.player->hitPoints, 100.0f);
  EXPECT_GT(rig.player->hitPoints, 0.0f);
  // The player faces +Z with the blast behind: the screen shows the blow from behind.
  EXPECT_NEAR(std::abs(FightFeedback::Get().hurtAngle), 180.0f, 1.0f);
  EXPECT_EQ(health->hitsTaken(), 1);
  EXPECT_LT(health->hitPoints, 100.0f);
}

TEST_F(BlastTest, AThrownGrenadeExplodesWhenItsFuseEnds) {
  Box("Chest", {0, 1, 6}, {0.5f, 0.5f, 0.5f}, kNpcHitLayer);
  ExplosiveObject* g = ExplosiveObject::SpawnGrenade({0, 1.5f, 0}, {0, 2, 3}, 200, 8, 2.0f);
  // Stops at 1.9 of the 2 second fuse; the next step goes to 2.1, so the explosion must fall
  // between the two checks.
  Seconds(1.9);
  EXPECT_FALSE(g->detonated());
  EXPECT_TRUE(explosionHits.empty());
  Seconds(0.2);
  EXPECT_EQ(explosionHits.size(), 1u);
  Frames(1);
  // Looks the grenade up by name, because the pointer may no longer be used once the object has
  // been destroyed.
  EXPECT_EQ(GameObject::Find("Grenade"), nullptr);
}

TEST_F(BlastTest, AGrenadeBouncesOffTheGround) {
  // Dropped with no speed of its own, so a later rise can come only from a bounce. The ten second
  // fuse keeps the object alive for the whole loop.
  ExplosiveObject* g = ExplosiveObject::SpawnGrenade({0, 3, 0}, {0, 0, 0}, 200, 8, 10.0f);
  float lowest = 10.0f;
  bool roseAgain = false;
  float prev = g->transform()->position().y;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const float y = g->transform()->position().y;
    lowest = std::min(lowest, y);
    // Counts a rise only after the grenade has been below 0.5, and only above a millimetre per
    // frame, so that tiny jitter while resting is not taken for a bounce.
    if (y > prev + 1e-3f && lowest < 0.5f) roseAgain = true;
    prev = y;
  }
  EXPECT_LT(lowest, 0.3f);
  EXPECT_GT(g->transform()->position().y, 0.0f);  // never falls through the ground
  EXPECT_TRUE(roseAgain);
}

}  // namespace
}  // namespace rl::test
