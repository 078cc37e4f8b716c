// The small damage pieces: the enemy projectile's rules and lifetime, the legacy enemy's
// health, the hurt overlay and the tracer.
#include "enemies/damage.h"
#include "controls/ui_controller.h"
#include "core/game_controls.h"
#include "enemy_fixture.h"
#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/figures.h"
#include "platform/physics_components.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl::test {
namespace {

// Runs the projectile, the legacy enemy's health, the hurt overlay and the tracer in a small built
// level. The projectile tests put motionless trigger spheres on their targets, let a few frames
// find the overlaps, and read the damage as the losses of the player and the companion. The later
// tests use the plain enemy fixture, and two of them halve the time scale to tell game time from
// real time. Objects that may be destroyed are watched through Ref, which turns false when its
// object goes.
class ProjectileTest : public EnemyTest {
 protected:
  void SetUp() override {
    Build();
    // Raising the centre by 1 puts the capsule around the height at which the tests place their
    // projectiles.
    player->gameObject()->AddComponent<CharacterController>()->center = {0, 1, 0};
    auto* panel = GameObject::Create("Panel")->AddComponent<UI_Controller>();
    panel->ref_FPSPlayer_component = player;
    Frames(1);
    // The panel has to be registered with Game_Controls before any blow lands, so the setup stops
    // here if one frame was not enough for that.
    ASSERT_EQ(Game_Controls::Instance()->ref_UI_Controller.get(), panel);
  }

  // A kinematic body without gravity stays where it is put, so a hit comes from overlap alone.
  // With the default time of 0 it has no expiry, so a projectile that disappears was removed by
  // what it touched.
  Damage* Projectile(glm::vec3 at, float timeActive = 0.0f) {
    GameObject* go = GameObject::Create("Projectile");
    go->transform()->set_position(at);
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.2f;
    auto* d = go->AddComponent<Damage>();
    d->TimeActive = timeActive;
    return d;
  }

  GameObject* Npc(const std::string& name, glm::vec3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    go->AddComponent<CharacterController>()->center = {0, 1, 0};
    go->AddComponent<CharacterDamage>()->hitPoints = 100.0f;
    return go;
  }
};

TEST_F(ProjectileTest, PassingThroughThePlayerTakes15AndTheProjectileFliesOn) {
  Ref<Damage> d(Projectile({0, 1, 0}));
  Frames(4);
  EXPECT_FLOAT_EQ(PlayerLost(), 15.0f) << "once, on entering";
  EXPECT_TRUE(d);
  EXPECT_FLOAT_EQ(CompanionLost(), 0.0f);
}

TEST_F(ProjectileTest, ThePlayersScreenShowsTheBlowFromWhoeverFiredIt) {
  GameObject* sentry = GameObject::Create("Sentry");
  sentry->transform()->set_position(player->transform()->position() + glm::vec3(-30, 0, 0));
  Damage* d = Projectile({0, 1, 0});
  d->Owner = sentry;  // far to the player's left (the player faces +Z)
  Frames(4);
  ASSERT_FLOAT_EQ(PlayerLost(), 15.0f);
  // The player faces +Z and the sentry stands 30 towards -X, a quarter turn to the left, which the
  // angle gives as a negative number. The projectile itself is on the player, so its own position
  // could not give this direction.
  EXPECT_NEAR(FightFeedback::Get().hurtAngle, -90.0f, 1.0f);
}

TEST_F(ProjectileTest, AnyKitNpcItPassesThroughHurtsTheLevelsCompanion) {
  GameObject* other = Npc("OtherNpc", {10, 0, 0});
  Ref<Damage> d(Projectile({10, 1, 0}));
  Frames(4);
  EXPECT_FLOAT_EQ(CompanionLost(), 8.0f);
  EXPECT_FLOAT_EQ(other->GetComponent<CharacterDamage>()->hitPoints, 100.0f)
      << "the NPC it passed through is not the one hurt";
  EXPECT_TRUE(d);
  EXPECT_FLOAT_EQ(PlayerLost(), 0.0f);
}

TEST_F(ProjectileTest, GrassStopsItAtOnceAndOtherThingsDoNothing) {
  GameObject* grass = GameObject::Create("Grass");
  grass->set_tag("Grass");
  grass->transform()->set_position({20, 0, 0});
  grass->AddComponent<BoxCollider>()->size = {2, 2, 2};
  GameObject* rock = GameObject::Create("Rock");
  rock->transform()->set_position({-20, 0, 0});
  rock->AddComponent<BoxCollider>()->size = {2, 2, 2};
  // Both boxes reach 1 up and down from the ground, so both projectiles start inside one at height
  // 0.5. Only the tag differs between the two cases.
  Ref<Damage> inGrass(Projectile({20, 0.5f, 0}));
  Ref<Damage> inRock(Projectile({-20, 0.5f, 0}));
  Frames(4);
  EXPECT_FALSE(inGrass);
  EXPECT_TRUE(inRock);
  EXPECT_FLOAT_EQ(PlayerLost() + CompanionLost(), 0.0f);
}

TEST_F(ProjectileTest, ItPassesThroughWhoeverFiredIt) {
  // Each projectile overlaps its own owner. Without the owner rule the first would cost the player
  // 15 and the second the companion 8, as in the tests above.
  Damage* d = Projectile({0, 1, 0});
  d->Owner = player->gameObject();
  GameObject* shooter = Npc("Shooter", {10, 0, 0});
  Damage* e = Projectile({10, 1, 0});
  e->Owner = shooter;
  Frames(4);
  EXPECT_FLOAT_EQ(PlayerLost(), 0.0f);
  EXPECT_FLOAT_EQ(CompanionLost(), 0.0f);
}

TEST_F(ProjectileTest, ExpiresAfterTimeActiveWithItsEffectAndTrailAndNeverAtZero) {
  Ref<Damage> forever(Projectile({0, 30, 0}, 0.0f));
  Damage* d = Projectile({3, 30, 0}, 2.0f);
  Ref<Damage> timed(d);
  int spawned = 0;
  Ref<GameObject> effect;
  glm::vec3 spawnedAt{0.0f};
  d->LifeTimeEffect = 0.5f;
  d->Effect = [&](const glm::vec3& at, const glm::quat&) {
    ++spawned;
    spawnedAt = at;
    GameObject* fx = GameObject::Create("Puff");
    effect = fx;
    return fx;
  };
  GameObject* trail = GameObject::Create("Trail");
  trail->transform()->SetParent(d->transform(), false);
  d->DestroyAfterObject = trail;
  Ref<GameObject> trailRef(trail);

  // 1.98 s ends just before the 2 s lifetime, and 0.04 s more passes it.
  Seconds(1.98);
  EXPECT_TRUE(timed);
  EXPECT_EQ(spawned, 0);
  Seconds(0.04);
  EXPECT_FALSE(timed);
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(spawnedAt, glm::vec3(3, 30, 0));
  ASSERT_TRUE(trailRef);
  EXPECT_EQ(trailRef->transform()->parent(), nullptr) << "the trail is let go";
  // The effect appears at about 2 s and has 0.5 s to live, so it is still there at 2.47 s and gone
  // at 2.57 s.
  Seconds(0.45);
  EXPECT_TRUE(effect);
  Seconds(0.1);
  EXPECT_FALSE(effect);
  // The trail outlives its projectile by about 10 s: it is present at 11.87 s and gone at 12.07 s.
  Seconds(9.3);
  EXPECT_TRUE(trailRef);
  Seconds(0.2);
  EXPECT_FALSE(trailRef);

  Seconds(60.0);
  EXPECT_TRUE(forever) << "TimeActive 0 never expires";
}

TEST_F(ProjectileTest, RandomTimeActiveIsDrawnBetweenHalfAndAll) {
  std::vector<Damage*> shots;
  for (int i = 0; i < 12; ++i) {
    // Spacing the shots 2 apart keeps their 0.2 radius spheres from touching one another.
    Damage* d = Projectile({2.0f * i, 40, 0}, 4.0f);
    d->RandomTimeActive = true;
    shots.push_back(d);
  }
  // The draw happens in the first frame and overwrites TimeActive itself, so 4 becomes something
  // from 2 to 4. Twelve separate draws all landing within 0.1 of each other is practically
  // impossible.
  Frames(1);
  float lo = 10, hi = 0;
  for (Damage* d : shots) {
    EXPECT_GE(d->TimeActive, 2.0f);
    EXPECT_LE(d->TimeActive, 4.0f);
    lo = std::min(lo, d->TimeActive);
    hi = std::max(hi, d->TimeActive);
  }
  EXPECT_GT(hi - lo, 0.1f) << "drawn anew for each";
}

TEST_F(EnemyTest, LegacyEnemyDiesOnceAndIsRemovedASecondLater) {
  Build();
  FigureBuild fig = BuildFigure(FigureKind::Creature);
  auto* health = fig.root->AddComponent<DamageEnemy>();
  Frames(2);
  ASSERT_TRUE(health->ref_anim);
  health->ApplyDamage(60);
  EXPECT_FLOAT_EQ(health->health, 40.0f);
  EXPECT_FALSE(health->isDie);
  // The first hit of 60 left 40, so this one brings health to exactly 0, which already counts as
  // death.
  health->ApplyDamage(40);
  EXPECT_TRUE(health->isDie);
  Frames(1);
  EXPECT_EQ(health->ref_anim->currentClip(), "death");
  health->ApplyDamage(500);
  EXPECT_FLOAT_EQ(health->health, 0.0f) << "damage after death is ignored";
  Ref<GameObject> body(fig.root);
  // One frame has passed since death, so this ends just short of a second and the next 0.1 s goes
  // beyond it.
  Seconds(0.93);
  EXPECT_TRUE(body);
  Seconds(0.1);
  EXPECT_FALSE(body);
}

TEST_F(EnemyTest, HurtOverlayFadesInRealTimeAndHidesAfterTwoSecondsOfGameTime) {
  Build();
  GameObject* go = GameObject::Create("Splash");
  // The object stays inactive until its images and the time scale are set, so that both of its
  // clocks start from the activation below.
  go->SetActive(false);
  auto* splash = go->AddComponent<DamageSplash>();
  auto* a = GameObject::Create("A")->AddComponent<ui::Image>();
  auto* b = GameObject::Create("B")->AddComponent<ui::Image>();
  b->color.a = 0.5f;
  splash->rf_imgs = {a, b};
  world.set_timeScale(0.5f);  // slow motion: game time runs at half speed
  go->SetActive(true);
  Seconds(1.5);
  // Each image fades from its own starting alpha to 0.1 over 3 s. Halfway, the first has gone from
  // 1 to 0.55 and the second from 0.5 to 0.3.
  EXPECT_NEAR(a->color.a, 1.0f - 0.9f * 0.5f, 0.02f);
  EXPECT_NEAR(b->color.a, 0.5f - 0.4f * 0.5f, 0.02f);
  Seconds(1.6);
  EXPECT_NEAR(a->color.a, 0.1f, 1e-4f) << "faded after 3 s of real time";
  EXPECT_TRUE(go->activeSelf());
  // This makes 3.95 s of real time, or 1.975 s of game time; the last 0.1 s brings game time to
  // 2.025 s.
  Seconds(0.85);
  EXPECT_TRUE(go->activeSelf()) << "2 s of game time are 4 s of real time here";
  Seconds(0.1);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(EnemyTest, TracerCreepsForwardInGameTimeAndGoesAfterTwoRealSeconds) {
  Build();
  GameObject* go = GameObject::Create("Tracer");
  go->transform()->set_position({1, 1, 1});
  go->transform()->set_eulerAngles({0, 90, 0});  // facing +X
  go->AddComponent<Bullet>();
  Ref<GameObject> tracer(go);
  Frames(1);
  world.set_timeScale(0.5f);
  const glm::vec3 from = go->transform()->position();
  Seconds(1.9);
  ASSERT_TRUE(tracer);
  const glm::vec3 moved = go->transform()->position() - from;
  // The speed is 0.8 per second of game time, so 1.9 real seconds at half speed move it 0.76.
  EXPECT_NEAR(moved.x, 0.8f * 0.5f * 1.9f, 0.02f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
  Seconds(0.15);
  EXPECT_FALSE(tracer);
}

}  // namespace
}  // namespace rl::test
