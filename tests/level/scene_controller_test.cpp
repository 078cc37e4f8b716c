// The level controller: waves released one enemy per second, kills counted, slow motion armed
// on the last enemy, completion two seconds after the last death, the countdown and failure.
#include "level_fixture.h"

#include "core/pref_keys.h"
#include "kit/fps/fps_player.h"

namespace rl::test {
namespace {

class SceneControllerTest : public LevelTest {
 protected:
  void Kill(int n) {
    for (int i = 0; i < n; ++i) sc->enemie_Died();
  }
};

TEST_F(SceneControllerTest, LevelDataDerivesItsIndicesOnceWhenCreated) {
  struct Case {
    LevelMeta::enemyType enemy;
    int expected;
  };
  // Unlisted values keep the authored index (here 9).
  for (Case c : {Case{LevelMeta::enemyType::shark, 0}, Case{LevelMeta::enemyType::whale, 3},
                 Case{LevelMeta::enemyType::turtle, 4}, Case{LevelMeta::enemyType::none, 9},
                 Case{LevelMeta::enemyType::simple_fish, 9}}) {
    LevelMeta* meta = nullptr;
    {
      World::Batch batch(world);  // fields first, as a scene builder sets them, then Awake
      meta = GameObject::Create("Meta")->AddComponent<LevelMeta>();
      meta->ref_SelectedEnemy = c.enemy;
      meta->ref_selected_enemyIndex = 9;
      meta->ref_Selected_Environment = LevelMeta::environment_Type::cave;
      meta->ref_Selected_Variation = LevelMeta::environment_Variation::storm_Desert;
    }
    EXPECT_EQ(meta->ref_selected_enemyIndex, c.expected);
    // The two crossed names each write the field their rule names.
    EXPECT_EQ(meta->ref_selected_environment_Index, 1);
    EXPECT_EQ(meta->ref_Variation_environment_Index, 2);
    EXPECT_FLOAT_EQ(meta->effectDuration, 1.5f);
  }
  EXPECT_EQ(Level_Details{}.WaveName, "Wave");
}

TEST_F(SceneControllerTest, OnlyTheRegisteredPanelShowsTheKills) {
  Build({3, 4});
  sc->start_Game();
  // A second panel that started (and so listens) but is no longer the registered one hears
  // nothing.
  auto* other = GameObject::Create("OtherPanel")->AddComponent<UI_Controller>();
  other->ref_enemy_counter = GameObject::Create("OtherCounter")->AddComponent<ui::Text>();
  Seconds(0.1);
  ASSERT_EQ(Game_Controls::Instance()->ref_UI_Controller.get(), other);
  Game_Controls::Instance()->ref_UI_Controller = panel;
  Kill(2);
  EXPECT_EQ(counter->text, "2/7");
  EXPECT_EQ(other->ref_enemy_counter->text, "");
  // With no panel registered the kills are still counted, and shown by none.
  Game_Controls::Instance()->ref_UI_Controller = nullptr;
  Kill(1);
  EXPECT_EQ(sc->enemeis_Counter, 3);
  EXPECT_EQ(counter->text, "2/7");
}

TEST_F(SceneControllerTest, TwoWavesReleaseOnePerSecondAndCompleteTwoSecondsAfterTheLast) {
  Build({3, 4});
  sc->start_Game();
  EXPECT_TRUE(level1->ref_World->activeSelf());
  EXPECT_EQ(sc->ref_player->transform()->position(), glm::vec3(5, 0, 7));
  EXPECT_EQ(sc->default_Length, 3);
  EXPECT_EQ(sc->total_Count, 7);

  Seconds(0.95);
  EXPECT_EQ(ShownEnemies(level1), 0);
  Seconds(0.1);
  EXPECT_EQ(ShownEnemies(level1), 1);
  Seconds(2.0);
  EXPECT_EQ(ShownEnemies(level1), 3);
  EXPECT_EQ(counter->text, "0/7");  // the counter shown 0.4 s after set-up

  Kill(2);
  Seconds(1.5);
  EXPECT_EQ(ShownEnemies(level1), 3);  // nobody new while wave 1 is alive
  Kill(1);
  EXPECT_EQ(counter->text, "3/7");
  EXPECT_EQ(sc->waves_Counter, 1);
  EXPECT_EQ(sc->default_Length, 7);
  EXPECT_TRUE(sc->bombTrigger->activeSelf());  // level 1 shows the bomb between waves
  Seconds(1.05);
  EXPECT_EQ(ShownEnemies(level1), 4);
  Seconds(3.0);
  EXPECT_EQ(ShownEnemies(level1), 7);

  Kill(4);
  EXPECT_TRUE(sc->is_GameComplete);
  Seconds(1.9);
  EXPECT_TRUE(sc->can_Start);
  Seconds(0.2);
  EXPECT_FALSE(sc->can_Start);
  EXPECT_TRUE(sc->is_GameEventComplete);
  Seconds(0.2);
  EXPECT_TRUE(PanelShown(1));
  EXPECT_FALSE(PanelShown(2));
}

TEST_F(SceneControllerTest, BombTriggerAppearsOnlyInLevelOne) {
  Build({2, 2});
  Game_Controller::Instance()->selected_Level = 2;
  sc->start_Game();
  Kill(2);
  EXPECT_EQ(sc->waves_Counter, 1);
  EXPECT_FALSE(sc->bombTrigger->activeSelf());
}

TEST_F(SceneControllerTest, SlowMotionArmsAtTheDeathThatLeavesOneEnemy) {
  for (bool asked : {true, false}) {
    Build({3}, 100.0f, asked);
    sc->start_Game();
    Kill(1);
    EXPECT_FALSE(sc->isSlowMotion);
    Kill(1);
    EXPECT_EQ(sc->isSlowMotion, asked);
    for (const auto& go : world.objects()) GameObject::Destroy(go.get());
    world.Frame(kFrame);
  }
}

TEST_F(SceneControllerTest, CountdownShowsWholeSecondsThenFailsTheLevel) {
  Build({1}, 3.0f);
  sc->start_Game();
  sc->ref_total_Time = 74.0f;
  Seconds(0.1);
  EXPECT_EQ(timeText->text, "73");
  sc->ref_total_Time = 0.05f;
  Seconds(0.1);
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::Complete);
  Seconds(0.3);
  EXPECT_TRUE(PanelShown(2));
  EXPECT_EQ(Time::timeScale(), 1.0f);  // the failed panel's own component pauses, none here
}

TEST_F(SceneControllerTest, TimeRunningOutBeforeTheCompletionReportFailsTheLevel) {
  Build({1}, 100.0f);
  sc->start_Game();
  Kill(1);
  sc->ref_total_Time = 1.0f;  // runs out within the two seconds before Game_Complete
  Seconds(2.5);
  EXPECT_TRUE(PanelShown(2));
  EXPECT_FALSE(PanelShown(1));
}

TEST_F(SceneControllerTest, HitPointsRotateAndLongShotsCountTies) {
  Build({1});
  std::vector<GameObject*> points;
  for (int i = 0; i < 3; ++i) {
    points.push_back(GameObject::Create("Hit" + std::to_string(i)));
    sc->ref_Player_Hit_Pts.push_back(points.back());
  }
  for (int i : {0, 1, 2, 0, 1}) EXPECT_EQ(sc->get_Player_hit_PT(), points[i]->transform());

  GameObject* body = GameObject::Create("Body");
  sc->ref_FPSPlayer = body->AddComponent<FPSPlayer>();
  GameObject* enemy = GameObject::Create("Enemy");
  for (float z : {20.0f, 10.0f, 20.0f, 30.0f}) {
    enemy->transform()->set_position({0, 0, z});
    sc->CheckLongestShotDistance(enemy->transform());
  }
  EXPECT_FLOAT_EQ(sc->shotDistance, 30.0f);
  EXPECT_FLOAT_EQ(sc->longShotDistance, 30.0f);
  EXPECT_EQ(sc->longShotCounter, 3);  // 20, 20 again (a tie counts) and 30
}

TEST_F(SceneControllerTest, StoredSupportingSoldierKeepsTheCompanionAway) {
  Prefs::SetInt(pref_keys::kSupportingSoldier, 1);
  Build({1});
  sc->start_Game();
  Seconds(2.5);
  EXPECT_FALSE(sc->ref_companion_Soldier);
  EXPECT_EQ(sc->get_fakeSoldier_LookAT(), sc->ref_player_LookAt->transform());
}

TEST_F(SceneControllerTest, CompanionJoinsTwoSecondsAfterTheStart) {
  Build({1});
  sc->start_Game();
  Seconds(1.9);
  EXPECT_FALSE(sc->ref_companion_Soldier->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(sc->ref_companion_Soldier->activeSelf());
  EXPECT_EQ(sc->get_fakeSoldier_LookAT(), sc->ref_companion_Soldier->transform());
}

}  // namespace
}  // namespace rl::test
