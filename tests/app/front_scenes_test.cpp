// End to end: a run with --mission/--level starts straight in the level, past the consent
// dialog and the splash, with the ad layer started from the stored answer; a plain run asks
// for consent first and a script can answer it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using rl::test::Game;
using rl::test::TempDataDir;

TEST(FrontScenes, MissionAndLevelStartStraightInTheLevelWithAdsRunning) {
  const TempDataDir dir("front");
  Game game({"--headless", "--mission", "1", "--level", "1", "--seed", "3", "--data-dir",
             dir.path(), "--script", "-"});
  game.Send("scene");
  EXPECT_EQ(game.ReadLine(), R"({"scene":"GameePlay","index":3})");
  game.Send("frames 5");
  game.Send("get AdsPlugin AdsPlugin initialised");
  EXPECT_NE(game.ReadLine().find("true"), std::string::npos);
  game.Send("prefs get TermsShown");
  EXPECT_EQ(game.ReadLine(), R"({"prefs":"TermsShown","value":null})") << "nobody was asked";
  EXPECT_EQ(game.Finish(), 0);
}

TEST(FrontScenes, APlainRunWaitsForTheScriptsAnswerThenShowsTheSplash) {
  const TempDataDir dir("front");
  Game game({"--headless", "--seed", "3", "--data-dir", dir.path(), "--script", "-"});
  game.Send("frames 600");
  game.Send("scene");
  EXPECT_EQ(game.ReadLine(), R"({"scene":"Startup","index":0})");
  game.Send("tap UserConsentManager.OnClickYes()");
  game.Send("frames 370");
  game.Send("scene");
  EXPECT_EQ(game.ReadLine(), R"({"scene":"Splash","index":1})");
  game.Send("prefs get userConsent");
  EXPECT_NE(game.ReadLine().find("\"value\":1"), std::string::npos);
  EXPECT_EQ(game.Finish(), 0);
}

TEST(FrontScenes, TheLevelFailedVideoGoesThroughTheAdLayerAndPaysOnceWatched) {
  for (bool dev : {false, true}) {
    const TempDataDir dir("front");
    std::vector<std::string> args{"--headless", "--mission", "1",        "--seed", "4",
                                  "--data-dir", dir.path(),  "--script", "-"};
    if (dev) args.push_back("--dev");
    Game game(args);
    game.Send("frames 60");
    game.Send("call @UIController UIController GameFailed");
    game.ReadLine();
    game.Send("frames 30");
    game.Send("tap LevelFailedPanel.EarnCoins()");
    game.Send("frames 2");
    game.Send("prefs get Gold");
    if (dev) {
      EXPECT_EQ(game.ReadLine(), R"({"prefs":"Gold","value":500})") << "--dev pays at once";
    } else {
      EXPECT_EQ(game.ReadLine(), R"({"prefs":"Gold","value":null})") << "not before the video";
      game.Send("get AdsPlugin AdsPlugin adOnScreen");
      EXPECT_EQ(game.ReadLine(),
                R"({"get":"AdsPlugin AdsPlugin adOnScreen","value":"ridgeline/rewarded"})");
      game.Send("frames 320");  // the video plays in real time while the level is paused
      game.Send("tap AdsPlugin.CloseAd()");
      game.Send("frames 2");
      game.Send("prefs get Gold");
      EXPECT_EQ(game.ReadLine(), R"({"prefs":"Gold","value":500})");
    }
    EXPECT_EQ(game.Finish(), 0);
  }
}

}  // namespace
