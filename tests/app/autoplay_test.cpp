// End to end: a fresh data folder, the real program headless with the bot on mission 1 level 1,
// played until the level-complete panel shows its buttons; the tally's sum is in the wallet and
// the next level is open. A fixed seed makes it reproducible, a bound keeps it from hanging.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game_process.h"

namespace {

using rl::test::Game;
using rl::test::TempDataDir;

int IntValue(const std::string& answer) {
  const size_t at = answer.rfind("\"value\":");
  return at == std::string::npos ? -1 : std::atoi(answer.c_str() + at + 8);
}

// Half a second of play at a time, at most `steps` times, until the level-complete panel shows
// its buttons (`won`); fails at once when the game ends early or the bot loses the level.
// `eachStep`, when given, asks its own questions after each half second's frames.
void PlayUntilWon(Game& game, int steps, bool& won,
                  const std::function<void()>& eachStep = nullptr) {
  won = false;
  for (int step = 0; step < steps && !won; ++step) {
    game.Send("frames 30");
    if (eachStep) eachStep();
    game.Send("active Panels/LevelCompletePanel/Box/Buttons");
    const std::string answer = game.ReadLine();
    ASSERT_NE(answer, "<eof>") << "the game ended early";
    won = answer.find("true") != std::string::npos;
    game.Send("active Panels/LevelFailedPanel");
    ASSERT_EQ(game.ReadLine().find("true"), std::string::npos) << "the bot lost the level";
  }
}

TEST(Autoplay, BotWinsTheFirstLevelAndTheTallyPaysIntoTheWallet) {
  const TempDataDir dir("autoplay");
  Game game({"--headless", "--autoplay", "--mission", "1", "--level", "1", "--seed", "7",
             "--data-dir", dir.path(), "--script", "-"});
  // Half a second of play at a time, for at most 240 seconds of game time; the bot waits two
  // seconds on the panel before it presses on, so the panel is seen while it is up.
  bool won = false;
  ASSERT_NO_FATAL_FAILURE(PlayUntilWon(game, 480, won));
  ASSERT_TRUE(won) << "no win within 240 s of game time";

  int sum = 0;
  for (int i = 1; i <= 6; ++i) {
    game.Send("get @GameCompletePanel GameCompletePanel temp" + std::to_string(i));
    sum += IntValue(game.ReadLine());
  }
  game.Send("prefs get Gold");
  EXPECT_EQ(IntValue(game.ReadLine()), sum);
  EXPECT_GT(sum, 0);
  game.Send("prefs get Mission1Levels");
  EXPECT_EQ(IntValue(game.ReadLine()), 2);
  EXPECT_EQ(game.Finish(), 0);
}

// Mission 2 opens with the bomb door: once the first wave is down the bot walks to it, taps the
// prompt, holds the plant button until the charge is set, and the door's task object is gone
// (blown) before the bot wins the level.
TEST(Autoplay, BotBlowsTheBombDoorOnTheWayToWinningMission2Level1) {
  const TempDataDir dir("autoplay");
  Game game({"--headless", "--autoplay", "--mission", "2", "--level", "1", "--seed", "7",
             "--data-dir", dir.path(), "--script", "-"});
  bool won = false, doorShown = false;
  ASSERT_NO_FATAL_FAILURE(PlayUntilWon(game, 480, won, [&] {
    game.Send("active BombTrigger");
    const bool shown = game.ReadLine().find("true") != std::string::npos;  // read it every time
    doorShown = doorShown || shown;
  }));
  ASSERT_TRUE(won) << "no win within 240 s of game time";
  EXPECT_TRUE(doorShown);
  game.Send("get @Scene_Controller Scene_Controller bombTrigger");
  EXPECT_NE(game.ReadLine().find("null"), std::string::npos) << "the door was not blown";
  EXPECT_EQ(game.Finish(), 0);
}

// Without --mission the bot starts on the main menu and goes through it as a player does:
// play, the first mission, its newest open level, on through the store into that level.
TEST(Autoplay, BotGoesThroughTheMenuIntoTheNewestOpenLevel) {
  const TempDataDir dir("autoplay");
  Game game({"--headless", "--autoplay", "--seed", "7", "--data-dir", dir.path(), "--script", "-"});
  game.Send("prefs set Mission1Levels int 3");
  bool inLevel = false;
  for (int step = 0; step < 120 && !inLevel; ++step) {
    game.Send("frames 30");
    game.Send("scene");
    const std::string answer = game.ReadLine();
    ASSERT_NE(answer, "<eof>") << "the game ended early";
    inLevel = answer.find("\"GameePlay\"") != std::string::npos;
  }
  ASSERT_TRUE(inLevel) << "the bot did not reach a level within 60 s";
  game.Send("get @Game_Controller Game_Controller selected_Mission");
  EXPECT_EQ(IntValue(game.ReadLine()), 1);
  game.Send("get @Game_Controller Game_Controller selected_Level");
  EXPECT_EQ(IntValue(game.ReadLine()), 3);
  EXPECT_EQ(game.Finish(), 0);
}

// One level of each mission that brings something new, won headless by the bot: mission 1's
// bomb door, mission 2's tower gun (with aim assist) among the roaming soldier variant, and
// mission 3's swimming creatures beside soldiers that fall as ragdolls.
TEST(Autoplay, BotWinsALevelOfEachMissionWithItsNewEnemiesAndTasks) {
  const struct {
    const char* mission;
    const char* level;
  } levels[] = {{"1", "1"}, {"2", "6"}, {"3", "2"}};
  for (const auto& l : levels) {
    SCOPED_TRACE(std::string("mission ") + l.mission + " level " + l.level);
    const TempDataDir dir("autoplay");
    Game game({"--headless", "--autoplay", "--mission", l.mission, "--level", l.level, "--seed",
               "7", "--data-dir", dir.path(), "--script", "-"});
    bool won = false;
    ASSERT_NO_FATAL_FAILURE(PlayUntilWon(game, 600, won));
    ASSERT_TRUE(won) << "no win within 300 s of game time";
    game.Send("get @Scene_Controller Scene_Controller total_Count");
    const int total = IntValue(game.ReadLine());
    EXPECT_GT(total, 0);
    game.Send("get @Scene_Controller Scene_Controller enemeis_Counter");
    EXPECT_EQ(IntValue(game.ReadLine()), total) << "every enemy of the waves was killed";
    EXPECT_EQ(game.Finish(), 0);
  }
}

// The campaign goes on to the next mission once a mission's last level is won: from a save
// where mission 1 stands at level 10, the bot wins it and goes into mission 2's first level.
TEST(Autoplay, BotGoesOnToTheNextMissionAfterTheLastLevel) {
  const TempDataDir dir("autoplay");
  Game game({"--headless", "--autoplay", "--seed", "7", "--data-dir", dir.path(), "--script", "-"});
  game.Send("prefs set Mission1Levels int 10");
  game.Send("prefs set UnlockedMissions int 2");
  bool inMission2 = false;
  for (int step = 0; step < 900 && !inMission2; ++step) {
    game.Send("frames 30");
    game.Send("scene");
    const std::string scene = game.ReadLine();
    ASSERT_NE(scene, "<eof>") << "the game ended early";
    if (scene.find("\"GameePlay\"") == std::string::npos) continue;
    game.Send("get @Game_Controller Game_Controller selected_Mission");
    inMission2 = IntValue(game.ReadLine()) == 2;
  }
  ASSERT_TRUE(inMission2) << "the bot did not reach mission 2 within 450 s";
  game.Send("get @Game_Controller Game_Controller selected_Level");
  EXPECT_EQ(IntValue(game.ReadLine()), 1);
  game.Send("prefs get Mission1Levels");
  EXPECT_EQ(IntValue(game.ReadLine()), 10);
  game.Send("prefs get Gold");
  EXPECT_GT(IntValue(game.ReadLine()), 0) << "the last level paid";
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
