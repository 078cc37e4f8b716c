// The sentry gun (target pick, turn, cone, rate, range), the aim-assist pull of an enemy on the
// player's camera, and the figure sent to its destination.
#include "content/enemy_templates.h"
#include "controls/sticks.h"
#include "enemies/ai_look.h"
#include "enemies/animal_enemy_handler.h"
#include "enemies/damage.h"
#include "enemies/enemy_common.h"
#include "enemies/enemy_liner.h"
#include "enemy_fixture.h"
#include "kit/launcher/weapon_controller.h"
#include "kit/launcher/weapon_launcher.h"
#include "platform/time.h"

namespace rl::test {
namespace {

using SelectMode = AILook::SELECT_MODE;

// Builds sentries and tagged objects for them to find. Sentry() points sentry and launcher at the
// newest gun and leaves earlier ones in the world, so in a test that builds two, the shot counts
// read later belong to the second.
class SentryTest : public EnemyTest {
 protected:
  void SetUp() override { Build(); }

  // The sentry finds its targets by tag; the name is there so that a test can tell which of them
  // was picked.
  GameObject* Tagged(const std::string& tag, glm::vec3 at, const std::string& name = "T") {
    GameObject* go = GameObject::Create(name);
    go->set_tag(tag);
    go->transform()->set_position(at);
    return go;
  }

  /// A sentry at (0, 1, 0) facing +Z.
  AILook* Sentry(SelectMode mode, std::vector<std::string> tags, float fireRate = 0.5f) {
    SentryParams p;
    p.position = {0, 1, 0};
    p.selectMode = static_cast<int>(mode);
    p.targetTags = std::move(tags);
    p.fireRate = fireRate;
    GameObject* root = nullptr;
    {
      World::Batch batch(world);
      root = BuildSentry(p);
    }
    sentry = root->GetComponent<AILook>();
    launcher = root->GetComponentInChildren<WeaponLauncher>();
    return sentry;
  }

  // The clamp matters: rounding can take the dot product of two unit vectors slightly past 1,
  // where acos gives NaN.
  static float DegreesOff(const Transform& t, const glm::vec3& target) {
    const glm::vec3 to = glm::normalize(target - t.position());
    return glm::degrees(std::acos(std::clamp(glm::dot(to, t.forward()), -1.0f, 1.0f)));
  }

  AILook* sentry = nullptr;
  WeaponLauncher* launcher = nullptr;
};

TEST_F(SentryTest, PicksTheNearestTargetOfEachTagAndTheLastTagWithObjectsWins) {
  // The sentry turns and fires in this mode while the player is less than 16 away; at 30 the pick
  // can be seen by itself.
  player->transform()->set_position({0, 0, -30});  // out of range: the sentry only picks
  Tagged("Enemy", {0, 1, 5}, "Five");
  Tagged("Enemy", {3, 1, 0}, "Three");
  Tagged("Enemy", {0, 1, -8}, "Eight");
  Sentry(SelectMode::ShootTarget, {"Enemy"});
  Frames(1);
  ASSERT_TRUE(sentry->target);
  // Their distances from the sentry are 5, 3 and 8.
  EXPECT_EQ(sentry->target->name(), "Three");
  EXPECT_EQ(sentry->indexWeapon, 0) << "one launcher to draw from";
  // The time of the pick is kept because a pick older than three seconds is dropped again.
  EXPECT_NEAR(sentry->timeAIattack, Time::time(), 1e-4);

  Tagged("Near", {1, 1, 0}, "NearOne");
  Tagged("Far", {0, 1, 12}, "FarOne");
  // NearOne is 1 away and FarOne 12, yet FarOne wins: the nearest so far is forgotten at each tag,
  // so the later tag overrides the earlier. Missing has no objects and leaves the choice as it
  // was.
  Sentry(SelectMode::ShootTarget, {"Near", "Far", "Missing"});
  Frames(1);
  ASSERT_TRUE(sentry->target);
  EXPECT_EQ(sentry->target->name(), "FarOne") << "the search starts again for every tag";
}

TEST_F(SentryTest, TagsThatMatchNothingKeepItSearchingAndSilent) {
  Sentry(SelectMode::None, {"Nobody"});
  Seconds(2.0);
  EXPECT_FALSE(sentry->target);
  EXPECT_EQ(launcher->shotsFired(), 0);
  Tagged("Nobody", {0, 1, 6});
  // Two frames leave room for the pick and then the shot.
  Frames(2);
  EXPECT_TRUE(sentry->target) << "it was still looking";
  EXPECT_GT(launcher->shotsFired(), 0) << "None fires as soon as it has a target";
}

TEST_F(SentryTest, ShootTargetFiresAtItsRateOnATargetAheadAndNotOneOutsideTheCone) {
  player->transform()->set_position({0, 0, 5});
  Tagged("Enemy", {0, 1, 10});
  Sentry(SelectMode::ShootTarget, {"Enemy"}, 0.5f);
  Frames(1);  // the pick
  // Shots fall at about 0, 0.5, 1.0 and 1.5 s; stopping short of 2 s keeps the fifth out of the
  // count.
  Seconds(1.98);
  EXPECT_EQ(launcher->shotsFired(), 4) << "every 0.5 s from the first frame with a target";
  // The field measures to the player, about 5.1 away here, and not to the target, which is 10
  // away.
  EXPECT_NEAR(sentry->distance, glm::distance(glm::vec3(0, 1, 0), glm::vec3(0, 0, 5)), 1e-4);
  for (const Ref<GameObject>& shot : launcher->lastProjectiles())
    EXPECT_TRUE(shot->GetComponent<Damage>()) << "the enemy's projectile";

  // 28 degrees off the axis: one frame's turn leaves it outside the 25.8-degree cone.
  const float a = glm::radians(28.0f);
  // Placed 10 units away at the sentry's own height, so the angle is all in the yaw.
  GameObject* side =
      Tagged("Side", glm::vec3(0, 1, 0) + 10.0f * glm::vec3(std::sin(a), 0, std::cos(a)));
  // A rate of 0.01 s is shorter than a frame, so the rate cannot be what keeps the gun silent
  // below; the cone has to be.
  Sentry(SelectMode::ShootTarget, {"Side"}, 0.01f);
  Frames(1);
  ASSERT_EQ(sentry->target.get(), side);
  // This frame has a target and turns towards it, but the 2.2 degrees between 28 and the cone's
  // edge are more than one frame's turn.
  Frames(1);
  EXPECT_EQ(launcher->shotsFired(), 0);
  EXPECT_LT(DegreesOff(*sentry->transform(), side->transform()->position()), 28.0f) << "turning";
  Seconds(1.0);
  EXPECT_GT(launcher->shotsFired(), 0) << "fires once turned onto it";
  EXPECT_LT(DegreesOff(*sentry->transform(), side->transform()->position()), 2.0f);
}

TEST_F(SentryTest, ShootTargetWithThePlayerSixteenAwayNeitherTurnsNorFiresNorDropsItsTarget) {
  // Exactly 16 from the sentry, which already counts as out of range; the 15.9 further down counts
  // as in range.
  player->transform()->set_position({0, 1, -16});
  GameObject* side = Tagged("Enemy", {6, 1, 6});
  Sentry(SelectMode::ShootTarget, {"Enemy"}, 0.1f);
  Frames(1);
  const glm::quat before = sentry->transform()->rotation();
  // Longer than the three seconds after which a pick is dropped, so this shows that the age is not
  // looked at while the player is out of range.
  Seconds(4.0);
  EXPECT_EQ(sentry->target.get(), side);
  EXPECT_EQ(launcher->shotsFired(), 0);
  EXPECT_EQ(sentry->transform()->rotation(), before);

  player->transform()->set_position({0, 1, -15.9f});
  Frames(1);
  EXPECT_FALSE(sentry->target) << "in range, a pick older than 3 s is dropped";
  // Dropping and picking take a frame each, so there is one frame without a target in between.
  Frames(1);
  EXPECT_EQ(sentry->target.get(), side) << "and picked again";
}

TEST_F(SentryTest, AutoFireSweepsAndFiresEveryPointThreeSeconds) {
  Tagged("Enemy", {0, 1, 50});
  // The rate asked for is 2 s, so the 0.3 read below can only have been set by the mode itself.
  Sentry(SelectMode::AutoFire, {"Enemy"}, 2.0f);
  Frames(1);
  EXPECT_EQ(launcher->FireRate, 0.3f);
  EXPECT_EQ(sentry->weaponLauncher.get(), launcher);
  const float yaw0 = sentry->transform()->eulerAngles().y;
  Frames(10);
  EXPECT_NEAR(sentry->transform()->eulerAngles().y - yaw0, 15.0f, 0.01f) << "1.5 degrees a frame";
  // Together with the ten frames above this makes 0.89 s, just short of the point where a fourth
  // shot would be due.
  Seconds(0.9 - 10 * kFrame - 0.01);
  EXPECT_EQ(launcher->shotsFired(), 3);
}

// Puts the camera at the origin at eye height and an enemy 10 units ahead of it, with the liner on
// a child of the enemy. The tests turn the camera with Face(), let frames run and read from Off()
// how far the view still is from the enemy.
class LinerTest : public EnemyTest {
 protected:
  void SetUp() override {
    Build();
    World::Batch batch(world);
    camera = GameObject::Create("FPS Camera")->transform();
    camera->set_position({0, 1.6f, 0});
    // Separate from the camera on purpose: the distance to the enemy is taken from this object, so
    // a test can move the player away without changing the view.
    fpsPlayer = GameObject::Create("FPS Player")->transform();
    look = GameObject::Create("Look")->AddComponent<RotatingExample>();
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->transform()->set_position({0, 1.6f, 10});
    body = enemy->AddComponent<DamageEnemy>();
    GameObject* aim = GameObject::Create("Aim");
    aim->transform()->SetParent(enemy->transform(), false);
    liner = aim->AddComponent<EnemyLiner>();
    liner->RotationSpeed = 4.0f;
  }

  /// Degrees between the camera's forward and the direction to the enemy.
  float Off() const {
    // The enemy's place is written out here, so this has to change together with the one in SetUp.
    const glm::vec3 to = glm::normalize(glm::vec3(0, 1.6f, 10) - camera->position());
    return glm::degrees(std::acos(std::clamp(glm::dot(to, camera->forward()), -1.0f, 1.0f)));
  }
  // The enemy lies straight along +Z, so a yaw of 30 is also 30 degrees off.
  void Face(float yawDegrees) { camera->set_eulerAngles({0, yawDegrees, 0}); }

  Transform* camera = nullptr;
  Transform* fpsPlayer = nullptr;
  RotatingExample* look = nullptr;
  DamageEnemy* body = nullptr;
  EnemyLiner* liner = nullptr;
};

TEST_F(LinerTest, FirstFramePullsWhateverTheViewThenOnlyAViewAlreadyClose) {
  Face(180.0f);
  Frames(1);
  // No test assigns ref_Player; the liner has found the camera itself.
  EXPECT_EQ(liner->ref_Player.get(), camera->gameObject());
  EXPECT_LT(Off(), 180.0f - 1.0f) << "the first frame pulls regardless of the view";
  EXPECT_TRUE(liner->canLocate);

  // Left alone at 70 degrees but drawn in from 30, so the limit lies somewhere between the two.
  Face(70.0f);  // about 70 degrees off
  const float before = Off();
  Frames(5);
  EXPECT_NEAR(Off(), before, 1e-3) << "too far off: left alone";

  Face(30.0f);
  Frames(60);
  EXPECT_LT(Off(), 1.0f) << "drawn onto the enemy";
}

TEST_F(LinerTest, LeavesTheCameraAloneWhenFarDeadOrHeld) {
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  // Each case spoils one condition, and the loop puts all three back before the next, so a view
  // that stays put can be blamed on that condition alone.
  const Case cases[] = {
      {"player 20 away",
       [&] {
         // The enemy is at z 10, so the player is 20 from it, while the camera stays where it was.
         fpsPlayer->set_position({0, 1.6f, 30});
       }},
      {"enemy dead", [&] { body->isDie = true; }},
      {"look held",
       [&] {
         // This reference stays set after the case. The pull at the end of the test therefore also
         // shows that canMOVE is what holds the liner back, not the reference.
         Game_Controller::Instance()->ref_RotatingExample = look;
         look->canMOVE = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fpsPlayer->set_position({0, 0, 0});
    body->isDie = false;
    look->canMOVE = true;
    c.set();
    // 20 degrees is well inside the angle from which the view is drawn in, so without the spoiled
    // condition it would move.
    Face(20.0f);
    Frames(5);
    EXPECT_NEAR(Off(), 20.0f, 0.2f);
  }
  fpsPlayer->set_position({0, 0, 0});
  body->isDie = false;
  look->canMOVE = true;
  Frames(5);
  // Guards the cases above: a liner that never pulled at all would have passed every one of them.
  EXPECT_LT(Off(), 19.0f) << "with nothing in the way it pulls";
}

// The flag is set while building and cleared at the start, so the figure must first stand still
// for a second; setting it again while running is what sends it off.
TEST_F(SentryTest, HandlerSendsItsFigureToTheDestinationOnlyWhileTheFlagIsSet) {
  GameObject* runner = nullptr;
  Animal_Enemy_Handler* handler = nullptr;
  GameObject* dest = nullptr;
  {
    World::Batch batch(world);
    runner = GameObject::Create("Animal");
    runner->transform()->set_position({10, 0, 10});
    runner->AddComponent<NavMeshAgent>();
    handler = runner->AddComponent<Animal_Enemy_Handler>();
    handler->isEnemy_Near_to_Player = true;  // cleared when it starts
    dest = GameObject::Create("Den");
    dest->transform()->set_position({-10, 0, 10});
    handler->Enemy_Destination = dest;
  }
  Seconds(1.0);
  EXPECT_FALSE(handler->isEnemy_Near_to_Player);
  EXPECT_LT(glm::distance(runner->transform()->position(), glm::vec3(10, 0, 10)), 0.1f);
  handler->isEnemy_Near_to_Player = true;
  Seconds(2.0);
  // It started at x 10 and the den is at -10, so 2 units covered is enough to show the direction.
  EXPECT_LT(runner->transform()->position().x, 8.0f) << "on its way to the den";
}

}  // namespace
}  // namespace rl::test
