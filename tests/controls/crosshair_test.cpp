// The crosshair alert: red and firing on an enemy within 30 units while the scope object is
// up, not beyond; stopfire keeps enemies from firing but not metal. Slow motion in real time.
#include "controls_fixture.h"

#include "level/level_meta.h"
#include "level/slow_motion.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl::test {
namespace {

class Crosshair : public ControlsTest {
 protected:
  Crosshair() {
    GameObject* cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    alerter = GameObject::Create("Alerter")->AddComponent<Camera_CrossAlerter>();
    alerter->ref_crossHair = GameObject::Create("Cross")->AddComponent<ui::Image>();
    Game_Controller::Instance()->ref_Scene_Controller = level;
    Game_Controls::Instance()->ref_UI_Controller = panel;
  }

  GameObject* Target(const char* name, const char* tag, float distance) {
    GameObject* root = GameObject::Create(name);
    root->set_tag(tag);
    root->transform()->set_position({0, 0, distance});
    GameObject* zone = GameObject::Create(std::string(name) + "Zone");
    zone->transform()->SetParent(root->transform(), false);
    if (std::string(tag) == "Metal") zone->set_tag("Metal");
    zone->AddComponent<BoxCollider>()->size = {2, 2, 0.5f};
    return root;
  }

  bool Red() const { return alerter->ref_crossHair->color == glm::vec4(1, 0, 0, 1); }

  Camera_CrossAlerter* alerter = nullptr;
};

TEST_F(Crosshair, EnemyWithinReachTurnsRedAndFires) {
  struct Case {
    float distance;
    bool stopfire;
    bool red, fire;
  };
  for (Case c :
       {Case{29, false, true, true}, Case{31, false, false, false}, Case{29, true, true, false}}) {
    GameObject* enemy = Target("Enemy", "Enemy", c.distance);
    alerter->stopfire = c.stopfire;
    Frame();
    Frame();
    EXPECT_EQ(Red(), c.red) << c.distance << (c.stopfire ? " stopfire" : "");
    EXPECT_EQ(input->fireHold, c.fire) << c.distance << (c.stopfire ? " stopfire" : "");
    GameObject::DestroyNow(enemy);
  }
}

TEST_F(Crosshair, MetalFiresEvenWithStopfireButNotWithoutTheScope) {
  Target("Plate", "Metal", 20);
  alerter->stopfire = true;
  Frame();
  Frame();
  EXPECT_TRUE(Red());
  EXPECT_TRUE(input->fireHold);
  level->ref_crossHair->SetActive(false);
  Frame();
  EXPECT_TRUE(Red());
  EXPECT_FALSE(input->fireHold);
}

TEST_F(Crosshair, ThePlayersOwnFireIsNotCancelledButAutoFireIsReleased) {
  panel->weapon_Fire_Hold(true);  // the fire button, with nothing under the crosshair
  Frame();
  Frame();
  EXPECT_TRUE(input->fireHold);
  panel->weapon_Fire_Hold(false);
  GameObject* enemy = Target("Enemy", "Enemy", 20);
  Frame();
  EXPECT_TRUE(input->fireHold);  // the alert fires on the enemy...
  GameObject::DestroyNow(enemy);
  Frame();
  EXPECT_FALSE(input->fireHold);  // ...and lets go when it is gone
}

TEST_F(Crosshair, SlowMotionTimersRunOnRealTime) {
  auto* delay = GameObject::Create("Slow")->AddComponent<CamSlowMotionDelay>();
  delay->StartSlowMotionDelay(2.0f);
  Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  world.RunFor(1.9, kFrame);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  world.RunFor(0.2, kFrame);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  // The level's bullet time lasts its effect duration in real time, even slowed down.
  auto* meta = GameObject::Create("Meta")->AddComponent<LevelMeta>();
  meta->effectDuration = 1.5f;
  level->ref_currentLevelMeta = meta;
  level->ref_player = input->gameObject();
  Time::set_timeScale(0.3f);
  level->StartRoutine(level->SlowMotion());
  EXPECT_TRUE(input->bulletTimePress);
  world.RunFor(1.4, kFrame);
  EXPECT_TRUE(input->bulletTimePress);
  world.RunFor(0.2, kFrame);
  EXPECT_FALSE(input->bulletTimePress);
}

}  // namespace
}  // namespace rl::test
