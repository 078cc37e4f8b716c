// How a struck soldier shows the blow: the flinch bends its upper body away from the blow for a
// quarter of a second and gives the pose back, and changes nothing the fight reads; the fall
// of a dying soldier follows the blow that killed it.
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include "enemies/death_fall.h"
#include "enemies/hit_flinch.h"
#include "enemy_fixture.h"
#include "platform/animation.h"

namespace rl::test {
namespace {

class HitReactions : public EnemyTest {
 protected:
  void SetUp() override {
    Build(false);
    player->transform()->set_position({0, 0, -28});  // out of alert range: they stand idle
  }

  static GameObject* Part(Enemy_AI_Human* e, const std::string& name) {
    for (Enemy_Body* z : e->gameObject()->GetComponentsInChildren<Enemy_Body>(true))
      if (z->gameObject()->name() == name) return z->gameObject();
    return nullptr;
  }
  /// The head's up axis in the soldier's own space.
  static glm::vec3 HeadUp(Enemy_AI_Human* e) {
    return glm::inverse(e->transform()->rotation()) * Part(e, "Head")->transform()->up();
  }
  /// A blow along `direction` (world space) through the kit's slots, as the player's shot
  /// lands: the strike first, then the damage.
  static void Shoot(GameObject* zone, const glm::vec3& direction, float damage) {
    KitHooks& h = KitHooks::Get();
    h.zoneStruck(*zone, zone->transform()->position(), direction);
    h.weaponHit.CallOr(false, *zone, damage);
  }
  static float Degrees(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
  }
};

TEST_F(HitReactions, AFlinchBendsAwayFromTheBlowWithinItsTimeAndLeavesTheFightAlone) {
  SoldierParams params;
  params.yawDegrees = 90.0f;  // facing +X, so the blow's side is read in its own space
  params.anger_Threshold = 0.0f;
  Enemy_AI_Human* struck = Soldier({-4, 0, 6}, params);
  Enemy_AI_Human* twin = Soldier({4, 0, 6}, params);
  Frames(20);
  auto* flinch = struck->gameObject()->GetComponent<HitFlinch>();
  ASSERT_TRUE(flinch);
  EXPECT_FLOAT_EQ(flinch->weight(), 0.0f);
  ASSERT_LT(Degrees(HeadUp(struck), HeadUp(twin)), 0.1f) << "the twins stand alike";

  // The same chest shot on both; only one of them hears where it came from. The blow travels
  // along world +Z, which is the struck soldier's left (its own -X).
  Shoot(Part(struck, "Chest"), {0, 0, 1}, 30.0f);
  KitHooks::Get().weaponHit.CallOr(false, *Part(twin, "Chest"), 30.0f);
  const float duration = flinch->duration;
  float peak = 0.0f;
  for (int i = 0; i < 30; ++i) {  // half a second
    Frames(1);
    const float bend = Degrees(HeadUp(struck), HeadUp(twin));
    const double t = (i + 1) * kFrame;
    if (t < duration - 0.02) {
      EXPECT_GT(flinch->weight(), 0.0f) << t;
      if (t > 0.05 && t < duration * 0.7) {
        EXPECT_GT(bend, 2.0f) << "bent at " << t;
      }
    }
    if (t > duration + 0.02) {
      EXPECT_FALSE(flinch->flinching()) << t;
      EXPECT_LT(bend, 0.1f) << "given back at " << t;
    }
    peak = std::max(peak, bend);
    // What the fight reads stays as it would be without the flinch.
    EXPECT_EQ(struck->ref_enemyStatus, twin->ref_enemyStatus) << t;
    EXPECT_EQ(struck->is_Alert, twin->is_Alert) << t;
    EXPECT_FLOAT_EQ(struck->health, twin->health) << t;
    EXPECT_EQ(struck->ref_anim->currentStateName(), twin->ref_anim->currentStateName()) << t;
  }
  EXPECT_GT(peak, 10.0f);
  EXPECT_LT(peak, 35.0f);
  EXPECT_FLOAT_EQ(struck->health, 50.0f);  // a chest hit is always 50
}

TEST_F(HitReactions, TheBlowBendsTheHeadItsWay) {
  Enemy_AI_Human* e = Soldier({0, 0, 6});
  Frames(20);
  const glm::vec3 before = HeadUp(e);
  Shoot(Part(e, "Spine"), e->transform()->rotation() * glm::vec3(1, 0, 0), 10.0f);  // its +X
  Seconds(0.1);
  EXPECT_GT(HeadUp(e).x - before.x, 0.1f);
}

struct FallCase {
  glm::vec3 local;   ///< the killing blow's direction in the soldier's own space (facing +Z)
  const char* fall;  ///< "" for the animation the enemy picked itself
};

void PrintTo(const FallCase& c, std::ostream* os) {
  *os << "blow (" << c.local.x << ", " << c.local.y << ", " << c.local.z << ") falls "
      << (*c.fall ? c.fall : "as picked");
}

class DeathFalls : public HitReactions, public ::testing::WithParamInterface<FallCase> {};

TEST_P(DeathFalls, FollowTheKillingBlowAndKeepTheDeath) {
  SoldierParams params;
  params.yawDegrees = -90.0f;
  Enemy_AI_Human* e = Soldier({0, 0, 6}, params);
  Ref<GameObject> body = e->gameObject();
  Frames(20);
  const int killedBefore = sc->enemeis_Counter;
  Shoot(Part(e, "Head"), e->transform()->rotation() * GetParam().local, 100.0f);
  Frames(1);
  ASSERT_EQ(e->ref_enemyStatus, Status::death);
  const std::string fall = e->gameObject()->GetComponent<DeathFall>()->fall;
  const std::string state(e->ref_anim->currentStateName());
  if (*GetParam().fall) {
    EXPECT_EQ(fall, GetParam().fall);
  } else {
    EXPECT_TRUE(fall == "Death1" || fall == "Death2") << fall;
  }
  EXPECT_EQ(state, fall);
  EXPECT_EQ(sc->enemeis_Counter, killedBefore + 1);
  Seconds(2.0);
  EXPECT_LT(Part(e, "Head")->transform()->position().y, 0.45f) << "lying on the ground";
  Seconds(0.8);
  EXPECT_TRUE(body) << "the body stays three seconds";
  Seconds(0.3);
  EXPECT_FALSE(body);
}

INSTANTIATE_TEST_SUITE_P(
    ByDirection, DeathFalls,
    ::testing::Values(FallCase{{0, 0, -1}, ""},               // from the front: as picked
                      FallCase{{0.3f, 0, -1}, ""},            // a little off the front
                      FallCase{{0, 0, 1}, "Death2"},          // from behind: forwards
                      FallCase{{-1, 0, 0}, "DeathSpinLeft"},  // from its right: onto its left
                      FallCase{{1, 0, 0.2f}, "DeathSpinRight"},
                      FallCase{{0, -1, 0}, ""}));  // from straight above: as picked

TEST_F(HitReactions, ADeathWithoutABlowKeepsThePickedFallAndTheDeadDoNotFlinch) {
  Enemy_AI_Human* e = Soldier({0, 0, 6});
  Frames(20);
  e->ApplyDamage(200.0f);  // no strike recorded: the pick stands
  Frames(1);
  const std::string picked(e->ref_anim->currentStateName());
  EXPECT_TRUE(picked == "Death1" || picked == "Death2") << picked;
  EXPECT_EQ(e->gameObject()->GetComponent<DeathFall>()->fall, picked);
  Shoot(Part(e, "Chest"), {1, 0, 0}, 50.0f);
  Frames(3);
  EXPECT_FALSE(e->gameObject()->GetComponent<HitFlinch>()->flinching());
  EXPECT_EQ(e->ref_anim->currentStateName(), picked) << "a later blow does not change the fall";
}

}  // namespace
}  // namespace rl::test
