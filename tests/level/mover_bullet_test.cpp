// The slow-motion bullet steers at its target while the lock holds, lets go once the flight
// turns too far from the target's start point, and gives bullet time for one real second.
#include "level_fixture.h"

#include "kit/fps/input_control.h"
#include "level/mover_bullet.h"

namespace rl::test {
namespace {

TEST_F(LevelTest, SlowMotionBulletLetsGoOfATargetThatMovesFarOffItsPath) {
  Build();
  InputControl* input = sc->ref_player->AddComponent<InputControl>();
  Game_Controller::Instance()->ref_Scene_Controller = sc;
  GameObject* target = GameObject::Create("Target");
  target->transform()->set_position({0, 0, 40});
  MoverBullet2* bullet = nullptr;
  {
    World::Batch batch(world);
    bullet = GameObject::Create("Bullet")->AddComponent<MoverBullet2>();
    bullet->Target = target;
  }
  world.Frame(kFrame);
  EXPECT_TRUE(input->bulletTimePress);
  EXPECT_EQ(bullet->targetPos, glm::vec3(0, 0, 40));
  Seconds(0.3);
  EXPECT_TRUE(bullet->Target);  // straight at it: the lock holds

  target->transform()->set_position({60, 0, -20});  // far off to the side and behind
  Seconds(2.0);
  EXPECT_FALSE(bullet->Target);
  EXPECT_LT(glm::dot(bullet->transform()->forward(), glm::vec3(0, 0, 1)), 0.5f + 0.2f);
  EXPECT_FALSE(input->bulletTimePress);  // one real second has long passed
}

}  // namespace
}  // namespace rl::test
