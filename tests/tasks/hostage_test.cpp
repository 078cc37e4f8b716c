// The hostage: prompted on arrival, freed by the loader while the player stays in its volume.
#include "task_fixture.h"

namespace rl::test {
namespace {

using Hostage = TaskTest;

TEST_F(Hostage, ArrivalPlaysTheFirstVoiceAndShowsThePromptOnce) {
  Build();
  EXPECT_TRUE(hostage->can_call);
  MoveTo(kHostageAt);
  EXPECT_EQ(Voices("vip0"), 1);
  EXPECT_TRUE(Shown(hand->helpingHand));
  EXPECT_FALSE(hostage->can_call);
  Frames(10);  // staying is not arriving again
  EXPECT_EQ(Voices("vip0"), 1);
}

TEST_F(Hostage, HoldingTheLoaderInsideTheVolumeFreesTheHostageAtTheMark) {
  Build();
  MoveTo(kHostageAt);
  hand->show_helpingLoader();  // the prompt's tap
  Frames(16);                  // 0.80
  EXPECT_FALSE(hostage->canRun);
  Frames(3);  // past 0.9, and the next physics step sees it
  ASSERT_TRUE(hostage->canRun);
  EXPECT_FALSE(Shown(hand->helpingHand));
  EXPECT_FALSE(hostageRoot->GetComponent<SphereCollider>()->enabled());
  EXPECT_FALSE(hostageRoot->GetComponent<MeshRenderer>()->enabled());
  EXPECT_EQ(Voices("vip1"), 1);
  Frames(20);
  EXPECT_EQ(hostage->ref_anim->currentStateName(), "Run");
  // At full the loader closes by itself; the release happened only once.
  EXPECT_FALSE(loaderPanel->activeSelf());
  EXPECT_FLOAT_EQ(MainFill(), 0.0f);
  EXPECT_EQ(Voices("vip1"), 1);
  // The whole hostage goes destroyTime after the release.
  Ref<GameObject> root = hostageRoot;
  Seconds(2.5);
  EXPECT_TRUE(root);
  Seconds(0.5);
  EXPECT_FALSE(root);
}

TEST_F(Hostage, LeavingBeforeTheMarkFreesNothingAndReArmsTheArrival) {
  Build();
  MoveTo(kHostageAt);
  hand->show_helpingLoader();
  Frames(6);
  MoveTo(kAway);
  EXPECT_FALSE(Shown(hand->helpingHand));
  EXPECT_TRUE(hostage->can_call);
  Frames(20);  // the fill passes 0.9 and 1.0 with nobody inside: nothing, then a reset
  EXPECT_FALSE(hostage->canRun);
  EXPECT_FALSE(loaderPanel->activeSelf());
  EXPECT_FLOAT_EQ(MainFill(), 0.0f);
  MoveTo(kHostageAt);
  EXPECT_EQ(Voices("vip0"), 2);
  EXPECT_TRUE(Shown(hand->helpingHand));
}

TEST_F(Hostage, AnEnemyLeavingTheVolumeHidesThePromptWhileThePlayerStaysInside) {
  Build();
  GameObject* enemy = nullptr;
  {
    World::Batch batch(world);
    enemy = GameObject::Create("Enemy");
    enemy->set_tag("Enemy");
    enemy->transform()->set_position(kHostageAt + glm::vec3(1, 1, 0));
    enemy->AddComponent<CapsuleCollider>();
    enemy->AddComponent<Rigidbody>()->isKinematic = true;
  }
  MoveTo(kHostageAt);
  EXPECT_TRUE(Shown(hand->helpingHand));
  EXPECT_EQ(Voices("vip0"), 1);  // the enemy's arrival does not count
  enemy->transform()->set_position(kAway + glm::vec3(10, 0, 0));
  Frames(2);
  EXPECT_FALSE(Shown(hand->helpingHand));
  EXPECT_TRUE(hostage->can_call);
}

TEST_F(Hostage, TheFreedHostageKeepsFacingTheCameraUntilItIsRemoved) {
  Build();
  GameObject* camObj = nullptr;
  {
    World::Batch batch(world);
    camObj = Child(player, "Camera");
    camObj->transform()->localPosition = {0, 0.6f, 0};
    camObj->AddComponent<Camera>();
    camObj->set_tag("MainCamera");
  }
  MoveTo(kHostageAt + glm::vec3(2, 0, 0));
  hand->show_helpingLoader();
  Frames(20);
  ASSERT_TRUE(hostage->canRun);
  player->transform()->set_position(kHostageAt + glm::vec3(-1, 1, 8));
  Frames(2);
  const glm::vec3 to =
      glm::normalize(camObj->transform()->position() - hostageRoot->transform()->position());
  EXPECT_GT(glm::dot(hostageRoot->transform()->forward(), to), 0.999f);
}

TEST_F(Hostage, WithoutASoundControllerTheHostageIsStillFreed) {
  Build();
  GameObject::Destroy(sounds->gameObject());
  Frames(1);
  MoveTo(kHostageAt);
  hand->show_helpingLoader();
  Frames(20);
  EXPECT_TRUE(hostage->canRun);
  EXPECT_EQ(Voices("vip0") + Voices("vip1"), 0);
}

}  // namespace
}  // namespace rl::test
