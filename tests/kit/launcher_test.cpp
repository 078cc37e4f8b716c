// The weapon-launcher package: the controller fires launchers by index, each launcher keeps
// its fire rate, and its projectiles carry their owner and report what they touch.
#include <glm/geometric.hpp>

#include "kit/launcher/damage_base.h"
#include "kit/launcher/projectile_mover.h"
#include "kit/launcher/weapon_controller.h"
#include "kit/launcher/weapon_launcher.h"
#include "kit_fixture.h"

namespace rl::test {
namespace {

/// A projectile damage of the kind the game derives: it records its launch and its hits, and
/// ends at its first hit leaving its effect behind.
class ProbeDamage : public DamageBase {
  RL_COMPONENT_BASE(ProbeDamage, DamageBase)
 public:
  int launches = 0;
  std::vector<std::string> hits;
  void OnLaunched(WeaponLauncher&) override { ++launches; }
  void OnProjectileHit(const ProjectileHit& hit) override {
    hits.push_back(hit.object->name());
    // The effect is spawned while the projectile still exists; Destroy comes last.
    SpawnEffect();
    GameObject::Destroy(gameObject());
  }
};

// Launcher 0 is Left with a 0.3 s interval and launcher 1 is Right with 1 s; the tests rely on
// that order.
class LauncherTest : public KitTest {
 protected:
  /// A sentry: a solid body, and barrels as children, each a launcher firing along +Z.
  LauncherTest() {
    sentry = Box("Sentry", {0, 1, 0}, {1, 1, 1});
    for (const char* name : {"Left", "Right"}) {
      GameObject* barrel = GameObject::Create(name);
      // Passing false keeps the local pose, so both barrels sit at the sentry's centre, (0, 1, 0),
      // and their shots start inside its collider.
      barrel->transform()->SetParent(sentry->transform(), false);
      WeaponLauncher* l = barrel->AddComponent<WeaponLauncher>();
      l->MissileSpeed = 20.0f;
      launchers.push_back(l);
    }
    launchers[0]->FireRate = 0.3f;
    launchers[1]->FireRate = 1.0f;
    controller = sentry->AddComponent<WeaponController>();
  }
  GameObject* sentry = nullptr;
  std::vector<WeaponLauncher*> launchers;
  WeaponController* controller = nullptr;
};

TEST_F(LauncherTest, ControllerFiresTheIndexedLauncherAtItsOwnRate) {
  Frames(1);
  ASSERT_EQ(controller->launcherCount(), 2);
  EXPECT_EQ(controller->Launcher(0), launchers[0]);
  EXPECT_TRUE(controller->LaunchWeapon(0));
  EXPECT_FALSE(controller->LaunchWeapon(0)) << "within FireRate";
  EXPECT_TRUE(controller->LaunchWeapon(1)) << "each launcher keeps its own rate";
  EXPECT_EQ(controller->CurrentWeapon, 1);
  // Indices outside 0 and 1 are refused and leave CurrentWeapon at the last launcher that fired.
  EXPECT_FALSE(controller->LaunchWeapon(2));
  EXPECT_FALSE(controller->LaunchWeapon(-1));
  EXPECT_EQ(controller->CurrentWeapon, 1);

  Frames(17);  // 0.283 s after the first shot
  EXPECT_FALSE(controller->LaunchWeapon(0));
  Frames(1);  // 0.3 s
  EXPECT_TRUE(controller->LaunchWeapon(0));
  EXPECT_FALSE(controller->LaunchWeapon(1)) << "its second ends 1 s after its shot";
  EXPECT_EQ(launchers[0]->shotsFired(), 2);
  EXPECT_EQ(launchers[1]->shotsFired(), 1);

  // Scaled time: a pause holds the rate back.
  world.set_timeScale(0.0f);
  // One second of real time passes, but scaled time stands still, so launcher 0 has used up none
  // of its 0.3 s.
  Frames(60);
  EXPECT_FALSE(controller->LaunchWeapon(0));
  world.set_timeScale(1.0f);
  // 18 frames of 1/60 s make the 0.3 s that the shot before the pause still had to wait.
  Frames(18);
  EXPECT_TRUE(controller->LaunchWeapon(0));
}

TEST_F(LauncherTest, AmmunitionAndSeveralProjectilesPerShot) {
  WeaponLauncher* l = launchers[0];
  l->InfinityAmmo = false;
  l->Ammo = 2;
  // Without an interval, the three shots below can follow each other in one frame, so only
  // ammunition can stop them.
  l->FireRate = 0.0f;
  l->NumBullet = 4;
  l->Spread = 5.0f;
  Frames(1);
  EXPECT_TRUE(l->Shoot());
  ASSERT_EQ(l->lastProjectiles().size(), 4u);
  for (const auto& p : l->lastProjectiles()) {
    const glm::vec3 v = p->GetComponent<ProjectileMover>()->launchVelocity();
    EXPECT_NEAR(glm::length(v), 20.0f, 1e-3f);
    // Spread turns the direction but keeps the speed at 20. The limit of 7.1 degrees lies just
    // above 5 x sqrt(2) = 7.07, the angle reached when a shot is about 5 degrees off on both axes.
    EXPECT_GT(glm::dot(glm::normalize(v), glm::vec3(0, 0, 1)), std::cos(glm::radians(7.1f)));
  }
  EXPECT_TRUE(l->Shoot());
  EXPECT_FALSE(l->Shoot()) << "out of ammunition";
  // A shot costs one round however many projectiles it makes: 2 rounds give 2 shots of 4, and the
  // refused third call isn't counted.
  EXPECT_EQ(l->Ammo, 0);
  EXPECT_EQ(l->shotsFired(), 2);
}

TEST_F(LauncherTest, ProjectileCarriesItsOwnerAndDamageFieldsAndPassesThroughItsOwner) {
  Box("Target", {0, 1, 10}, {3, 3, 2});
  std::vector<Ref<GameObject>> effects;
  // The launcher calls this factory to make its projectile, so the probe is already attached when
  // the owner is filled in and OnLaunched is called.
  launchers[0]->Missile = [&effects](const glm::vec3& at, const glm::quat& turn) {
    GameObject* go = BuildProjectile(at, turn);
    auto* damage = go->AddComponent<ProbeDamage>();
    damage->LifeTimeEffect = 2.0f;
    damage->Effect = [&effects](const glm::vec3& p, const glm::quat&) {
      GameObject* fx = GameObject::Create("Puff");
      fx->transform()->set_position(p);
      effects.emplace_back(fx);
      return fx;
    };
    return go;
  };
  Frames(1);
  ASSERT_TRUE(controller->LaunchWeapon(0));
  ASSERT_EQ(launchers[0]->lastProjectiles().size(), 1u);
  // The Ref turns false once the projectile is destroyed. The raw damage pointer below has no such
  // check and may be read only while shot is alive.
  Ref<GameObject> shot = launchers[0]->lastProjectiles()[0];
  auto* damage = shot->GetComponent<ProbeDamage>();
  EXPECT_EQ(damage->Owner.get(), sentry) << "the root of the launcher";
  EXPECT_EQ(damage->launches, 1);
  EXPECT_EQ(shot->GetComponent<ProjectileMover>()->owner(), sentry);
  EXPECT_GT(glm::dot(shot->transform()->forward(), glm::vec3(0, 0, 1)), 0.999f);
  // The game's derived fields are reached through the base description.
  EXPECT_NE(damage->type().FindField("Owner"), nullptr);
  EXPECT_TRUE(damage->type().IsA(TypeOf<DamageBase>()));

  // It starts inside the sentry's own body and flies 9 m to the target.
  Seconds(0.3);
  // After 0.3 s at 20 m/s the projectile is about 6 m out: it has left the sentry's body without a
  // hit and is still short of the target's near face at z = 9.
  EXPECT_TRUE(damage->hits.empty());
  // The face is reached about 0.45 s after launch, so the hit falls inside this second 0.3 s.
  Seconds(0.3);
  EXPECT_FALSE(shot) << "ended at its hit";
  ASSERT_EQ(effects.size(), 1u);
  ASSERT_TRUE(effects[0]);
  EXPECT_NEAR(effects[0]->transform()->position().z, 8.5f, 1.0f);
  // The effect is at most 0.3 s old here, so this wait ends at least one frame before its 2 s are
  // over. The next wait carries it past 2 s even if it was spawned at the very end of the earlier
  // step.
  Seconds(2.0 - 0.3 - kFrame);
  EXPECT_TRUE(effects[0]) << "the effect lasts LifeTimeEffect seconds";
  Seconds(0.3 + 2 * kFrame);
  EXPECT_FALSE(effects[0]);
}

TEST_F(LauncherTest, MoverReportsEveryContactButTheOwnersAndCanEndAtTheFirst) {
  Box("Near", {0, 1, 4}, {3, 3, 1})->GetComponent<BoxCollider>()->isTrigger = true;
  Box("Far", {0, 1, 8}, {3, 3, 2});
  Frames(1);
  ASSERT_TRUE(launchers[0]->Shoot());
  Ref<GameObject> through = launchers[0]->lastProjectiles()[0];
  auto* mover = through->GetComponent<ProjectileMover>();
  // 0.6 s at 20 m/s covers 12 m, past the near faces at z = 3.5 and z = 7.
  Seconds(0.6);
  ASSERT_TRUE(through) << "a plain round lives on after its contacts";
  // The trigger and the solid box count alike, while the sentry's own collider, where the flight
  // began, does not count.
  EXPECT_EQ(mover->hitCount(), 2);
  ASSERT_NE(mover->lastHitObject(), nullptr);
  EXPECT_EQ(mover->lastHitObject()->name(), "Far");

  Seconds(0.3);
  ASSERT_TRUE(launchers[0]->Shoot());
  Ref<GameObject> stopper = launchers[0]->lastProjectiles()[0];
  // Set after the launch but before the first contact, which is early enough for the mover to obey
  // it.
  stopper->GetComponent<ProjectileMover>()->DestroyOnHit = true;
  Seconds(0.6);
  EXPECT_FALSE(stopper);
}

}  // namespace
}  // namespace rl::test
