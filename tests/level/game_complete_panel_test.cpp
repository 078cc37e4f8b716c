// The level-complete tally: each line's reward range, the saved-time texts, and one payout of
// the six rewards' sum once every line has finished.
#include "level_fixture.h"

#include <climits>

#include "core/pref_keys.h"
#include "level/game_complete_panel.h"

namespace rl::test {
namespace {

class TallyTest : public LevelTest {
 protected:
  GameCompletePanel* MakePanel() {
    GameCompletePanel* p = nullptr;
    {
      World::Batch batch(world);
      GameObject* go = GameObject::Create("Complete");
      go->SetActive(false);
      p = go->AddComponent<GameCompletePanel>();
      auto text = [&](const char* n) { return Child(go, n)->AddComponent<ui::Text>(); };
      p->enemiesKilled_Reward = text("KillReward");
      p->headShot_Reward = text("HeadReward");
      p->longestShot_Reward = text("LongReward");
      p->savedBullet_Reward = text("BulletReward");
      p->savedTime_Reward = text("TimeReward");
      p->healthSaved_Reward = text("HealthReward");
      p->savedTimeInMinutes = text("Minutes");
      p->savedTimeInSeconds = text("Seconds");
      p->longestShot = text("Longest");
      p->total_Reward = text("Total");
      p->buttons = Child(go, "Buttons", false);
      p->savedTimeShown = text("TimeShown");
    }
    return p;
  }
};

TEST_F(TallyTest, RewardRulesDrawFromTheirRanges) {
  Build();
  GameCompletePanel* p = MakePanel();
  sc->totalLevelTime = 200.0f;
  struct Range {
    int lo, hi;  // hi excluded; lo == hi means exactly lo
  };
  auto within = [](int v, Range r) { return r.lo == r.hi ? v == r.lo : v >= r.lo && v < r.hi; };
  for (int round = 0; round < 40; ++round) {
    p->CountEnemiesKilledReward(10);
    EXPECT_TRUE(within(p->temp1, {135, 150})) << p->temp1;
    p->CounrHeadShotReward(0);
    EXPECT_EQ(p->temp2, 0);
    for (auto [metres, range] : {std::pair{10.0f, Range{50, 60}}, std::pair{25.0f, Range{80, 100}},
                                 std::pair{30.4f, Range{100, 150}}}) {
      p->CountLongestShotsReward(metres);
      EXPECT_TRUE(within(p->temp3, range)) << metres << " m gave " << p->temp3;
    }
    for (auto [bullets, range] : {std::pair{21, Range{10, 10}}, std::pair{22, Range{1, 11}},
                                  std::pair{120, Range{50, 60}}}) {
      p->CountSaveBulletReward(bullets);
      EXPECT_TRUE(within(p->temp4, range)) << bullets << " bullets gave " << p->temp4;
    }
    for (auto [left, range] :
         {std::pair{100.0f, Range{100, 120}}, std::pair{95.0f, Range{70, 100}}}) {
      p->CountSaveTimeReward(left);
      EXPECT_TRUE(within(p->temp5, range)) << left << " s gave " << p->temp5;
    }
    p->CountHealthSavedReward(60.7f);
    EXPECT_EQ(p->temp6, 60);
  }
  // Below a third of the level's time: no reward and the text is left as it was.
  p->temp5 = 0;
  p->savedTime_Reward->text = "untouched";
  p->CountSaveTimeReward(60.0f);
  EXPECT_EQ(p->temp5, 0);
  EXPECT_EQ(p->savedTime_Reward->text, "untouched");
}

TEST_F(TallyTest, SixLinesPayTheirSumOnceAndShowTheButtons) {
  Build({10});
  Prefs::SetInt(pref_keys::kGold, 100);
  Game_Controller* gc = Game_Controller::Instance();
  gc->totalMissions = 1;
  gc->totalLevels = 2;
  sc->start_Game();
  sc->can_Start = false;  // the countdown stops at completion, as Game_Complete does
  sc->ref_total_Time = 605.0f;
  sc->totalLevelTime = 1000.0f;
  sc->longShotDistance = 37.6f;
  GameCompletePanel* p = MakePanel();
  p->gameObject()->SetActive(true);
  EXPECT_EQ(Prefs::GetInt(pref_keys::MissionLevelsKey(1), 0), 2);  // enabling opened level 2
  Seconds(1.4);
  EXPECT_EQ(p->savedTimeInMinutes->text, "10");
  EXPECT_EQ(p->savedTimeInSeconds->text, ": 0 5");
  EXPECT_EQ(p->savedTimeShown->text, "10:05");  // what the player reads
  EXPECT_EQ(p->longestShot->text, "37 m");
  EXPECT_FALSE(p->buttons->activeSelf());
  Seconds(20.0);
  ASSERT_EQ(p->counter, 6);
  const int sum = p->temp1 + p->temp2 + p->temp3 + p->temp4 + p->temp5 + p->temp6;
  EXPECT_EQ(Prefs::GetInt(pref_keys::kGold, 0), 100 + sum);
  EXPECT_EQ(p->total_Reward->text, std::to_string(sum));
  EXPECT_TRUE(p->buttons->activeSelf());
}

TEST_F(TallyTest, PayoutNearTheLargestStoredGoldStopsThere) {
  Build({10});
  Prefs::SetInt(pref_keys::kGold, INT_MAX - 100);
  Game_Controller* gc = Game_Controller::Instance();
  gc->totalMissions = 1;
  gc->totalLevels = 2;
  sc->start_Game();
  sc->can_Start = false;
  sc->ref_total_Time = 100.0f;
  sc->totalLevelTime = 200.0f;
  GameCompletePanel* p = MakePanel();
  p->gameObject()->SetActive(true);
  Seconds(20.0);
  ASSERT_EQ(p->counter, 6);
  const int sum = p->temp1 + p->temp2 + p->temp3 + p->temp4 + p->temp5 + p->temp6;
  ASSERT_GT(sum, 100);  // ten kills alone pay at least 135
  EXPECT_EQ(Prefs::GetInt(pref_keys::kGold, 0), INT_MAX);
  EXPECT_EQ(p->total_Reward->text, std::to_string(sum));
}

// A tap on the panel skips the counting: every line ends at once with the same texts and
// rewards, and the payout still happens exactly once.
TEST_F(TallyTest, ATapSkipsTheCountUpAndPaysOnce) {
  Build({10});
  Prefs::SetInt(pref_keys::kGold, 100);
  Game_Controller::Instance()->totalMissions = 1;
  Game_Controller::Instance()->totalLevels = 2;
  sc->start_Game();
  sc->can_Start = false;
  sc->ref_total_Time = 125.0f;
  sc->totalLevelTime = 200.0f;
  GameCompletePanel* p = MakePanel();
  p->gameObject()->SetActive(true);
  Seconds(0.05);
  p->SkipCount();
  Seconds(0.2);  // the lines' first wait, then no counting at all
  ASSERT_EQ(p->counter, 6);
  EXPECT_TRUE(p->buttons->activeSelf());
  const int sum = p->temp1 + p->temp2 + p->temp3 + p->temp4 + p->temp5 + p->temp6;
  EXPECT_EQ(p->total_Reward->text, std::to_string(sum));
  EXPECT_EQ(p->savedTimeShown->text, "02:05");
  Seconds(5.0);
  EXPECT_EQ(Prefs::GetInt(pref_keys::kGold, 0), 100 + sum);
}

}  // namespace
}  // namespace rl::test
