// Runs the real program headless, as an outside tool would.
#include <gtest/gtest.h>

#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using rl::test::Game;

struct Process : ::testing::Test {
  void SetUp() override {
    char tmpl[] = "/tmp/ridgeline-process-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::vector<std::string> Headless(std::vector<std::string> extra = {}) {
    std::vector<std::string> a{"--headless", "--data-dir", dir, "--seed", "1", "--script", "-"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  std::string dir;
};

TEST_F(Process, AnswersEachLineBeforeTheNextIsSent) {
  Game game(Headless());
  game.Send("scene");
  EXPECT_EQ(game.ReadLine().rfind("{\"scene\":", 0), 0u);
  game.Send("prefs set Gold int 75");
  game.Send("prefs get Gold");
  EXPECT_EQ(game.ReadLine(), R"({"prefs":"Gold","value":75})");
  EXPECT_EQ(game.Finish(), 0);

  // The saved state outlives the process.
  Game again(Headless());
  again.Send("prefs get Gold");
  EXPECT_EQ(again.ReadLine(), R"({"prefs":"Gold","value":75})");
  EXPECT_EQ(again.Finish(), 0);
}

TEST_F(Process, ExitStatusTellsErrorsAndMalformedLines) {
  struct Case {
    std::vector<std::string> extra;
    std::string script;
    int status;
  } cases[] = {
      {{}, "get Nowhere X y\n", 1},         {{"--keep-going"}, "get Nowhere X y\n", 0},
      {{}, "frames 2\nnonsense here\n", 2}, {{"--bogus"}, "", 2},
      {{"--scene", "NoSuchScene"}, "", 2},
  };
  for (const auto& c : cases) {
    Game game(Headless(c.extra));
    game.Send(c.script);
    EXPECT_EQ(game.Finish(), c.status) << c.script;
  }
}

TEST_F(Process, HelpAndFramesRunWithoutAScript) {
  Game help({"--help"});
  EXPECT_NE(help.ReadLine().find("usage: ridgeline"), std::string::npos);
  EXPECT_EQ(help.Finish(), 0);
  Game frames({"--headless", "--data-dir", dir, "--frames", "5"});
  EXPECT_EQ(frames.Finish(), 0);
}

}  // namespace
