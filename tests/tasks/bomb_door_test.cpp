// The bomb door: prompted on arrival, planted by holding the panel's button inside its volume,
// blown open two seconds later; and what the task does (nothing) to the level's outcome.
#include "level/level_meta.h"
#include "task_fixture.h"

namespace rl::test {
namespace {

using BombDoor = TaskTest;

/// The player at the door, the bomb panel up, and the button held.
void StartPlanting(UI_helpingHand* hand) {
  hand->show_Bomber_helpingLoader();
  hand->planting_bomb_status(true);
}

TEST_F(BombDoor, ArrivalShowsTheBombPromptAndPutsThePlanterAtTheDoor) {
  Build();
  MoveTo(kDoorAt);
  EXPECT_EQ(Voices("vip0"), 1);
  EXPECT_TRUE(Shown(hand->Bomber_helpingHand));
  EXPECT_FALSE(door->can_call);
  const glm::vec3 at = planter->transform()->position();
  EXPECT_NEAR(glm::distance(at, spot->transform()->position()), 0.0f, 1e-4f);
  EXPECT_NEAR(planter->transform()->eulerAngles().y, 90.0f, 0.05f);
  MoveTo(kAway);
  EXPECT_FALSE(Shown(hand->Bomber_helpingHand));
  EXPECT_TRUE(door->can_call);
}

TEST_F(BombDoor, PlantingPastTheMarkBlowsTheDoorOpenTwoSecondsLater) {
  Build();
  MoveTo(kDoorAt);
  StartPlanting(hand);
  Frames(19);
  ASSERT_TRUE(door->canRun);
  EXPECT_FALSE(doorZone->GetComponent<SphereCollider>()->enabled());
  EXPECT_EQ(Voices("vip1"), 1);
  Frames(5);  // both loaders full: the main one stays full and up
  EXPECT_TRUE(hand->isFinished);
  EXPECT_TRUE(loaderPanel->activeSelf());
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Closed");

  Seconds(1.8);  // about 1.9 s after planting
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Closed");
  EXPECT_TRUE(bombPanel->activeSelf());
  Seconds(0.2);
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Open");
  EXPECT_FALSE(bombPanel->activeSelf());
  EXPECT_FALSE(loaderPanel->activeSelf());
  EXPECT_FLOAT_EQ(MainFill(), 0.0f);
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(planter->activeSelf());
  // The task's own object goes a second later; the door itself stays, open.
  Ref<GameObject> zone = doorZone;
  Seconds(0.85);
  EXPECT_TRUE(zone);
  Seconds(0.15);
  EXPECT_FALSE(zone);
  EXPECT_TRUE(doorFigure->activeSelf());
}

TEST_F(BombDoor, LettingGoAfterTheMarkStillOpensTheDoor) {
  Build();
  MoveTo(kDoorAt);
  StartPlanting(hand);
  Frames(19);  // 95 %
  hand->planting_bomb_status(false);
  EXPECT_TRUE(door->canRun);
  Seconds(2.1);
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Open");
}

TEST_F(BombDoor, LettingGoHalfWayOpensNothingAndLeavesThePanelUp) {
  Build();
  MoveTo(kDoorAt);
  StartPlanting(hand);
  Frames(10);  // 50 %
  hand->planting_bomb_status(false);
  Seconds(3.0);
  EXPECT_FALSE(door->canRun);
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Closed");
  EXPECT_TRUE(bombPanel->activeSelf());
  EXPECT_TRUE(planter->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
}

TEST_F(BombDoor, PlantingOutsideTheVolumeOpensNothing) {
  Build();
  MoveTo(kDoorAt);
  MoveTo(kAway);
  StartPlanting(hand);
  Seconds(3.0);
  EXPECT_FALSE(door->canRun);
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Closed");
}

TEST_F(BombDoor, ThePauseHoldsTheOpening) {
  Build();
  MoveTo(kDoorAt);
  StartPlanting(hand);
  Frames(19);
  ASSERT_TRUE(door->canRun);
  Time::set_timeScale(0.0f);
  Seconds(5.0);
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Closed");
  Time::set_timeScale(1.0f);
  Seconds(2.1);
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Open");
}

// The task's object appears once the first wave of level 1 is cleared; completing it counts
// for nothing, and the level still ends only with its last enemy.
class BombDoorLevel : public TaskTest {
 protected:
  void BuildPlayedLevel() {
    {
      World::Batch batch(world);
      BuildLevel();
      BuildCanvas();
      BuildDoor();
      GameObject* mission = GameObject::Create("Mission1");
      auto* missionMeta = mission->AddComponent<MissionMetas>();
      GameObject* levelObj = Child(mission, "Level1");
      auto* meta = levelObj->AddComponent<LevelMeta>();
      meta->ref_World = Child(levelObj, "World", false);
      meta->ref_LevelTime = 100.0f;
      for (int w = 0; w < 2; ++w) {
        Level_Details wave;
        wave.waveParent = Child(levelObj, "Wave" + std::to_string(w));
        wave.enemiesList.push_back(Child(wave.waveParent.get(), "E" + std::to_string(w), false));
        meta->ref_desire_Level.push_back(wave);
      }
      meta->totalEnemies = 2;
      missionMeta->ref_levelMetas = {meta};
      sc->ref_modes = {Ref<MissionMetas>(), missionMeta};
      sc->ref_player = player;
      sc->bombTrigger = doorZone;
      doorZone->SetActive(false);
    }
    Game_Controller::Instance()->selected_Mission = 1;
    Game_Controller::Instance()->selected_Level = 1;
    world.Frame(kFrame);
    sc->start_Game();
  }
};

TEST_F(BombDoorLevel, TheDoorShowsBetweenTheWavesAndOpeningItDoesNotEndTheLevel) {
  BuildPlayedLevel();
  EXPECT_FALSE(doorZone->activeSelf());
  sc->enemie_Died();
  EXPECT_TRUE(doorZone->activeSelf());

  MoveTo(kDoorAt);
  hand->show_Bomber_helpingLoader();
  hand->planting_bomb_status(true);
  Seconds(2.5);  // planted after about 0.3 s, open two seconds later
  EXPECT_TRUE(door->canRun);
  EXPECT_EQ(doorFigure->GetComponent<Animator>()->currentStateName(), "Open");
  EXPECT_FALSE(sc->is_GameComplete);
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::None);

  sc->enemie_Died();
  Seconds(2.5);
  EXPECT_TRUE(sc->is_GameComplete);
  EXPECT_TRUE(flow->ref_gameStatusPanel[1]->activeSelf());
}

TEST_F(BombDoorLevel, AnUnfinishedTaskDoesNotStopTheLevelFromFailingOnTime) {
  BuildPlayedLevel();
  sc->enemie_Died();
  MoveTo(kDoorAt);
  sc->ref_total_Time = 0.5f;
  Seconds(1.0);
  EXPECT_FALSE(door->canRun);
  EXPECT_TRUE(flow->ref_gameStatusPanel[2]->activeSelf());
}

}  // namespace
}  // namespace rl::test
