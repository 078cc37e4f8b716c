// Runs the real program headless, as an outside tool would.
#include <gtest/gtest.h>

#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using rl::test::Game;

struct Process : ::testing::Test {
  std::vector<std::string> Headless(std::vector<std::string> extra = {}) {
    std::vector<std::string> a{"--headless", "--data-dir", dir, "--seed", "1", "--script", "-"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  rl::test::TempDataDir data{"process"};
  const std::string dir = data.path();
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

// An option the driver writes reaches the level in the same run, and the driver answers its
// prefs lines as it always did: a set says nothing, a get prints the stored value.
TEST_F(Process, ADriverWrittenOptionTakesEffectAtOnce) {
  Game game(Headless({"--scene", "GameePlay"}));
  game.Send("frames 5");
  game.Send("tap HUD/Skip");
  game.Send("frames 30");
  game.Send("get @FPSPlayer FPSPlayer normalFov");
  EXPECT_EQ(game.ReadLine(), R"({"get":"@FPSPlayer FPSPlayer normalFov","value":60})");
  game.Send("prefs set rl.fov int 90");
  game.Send("frames 1");
  game.Send("get @FPSPlayer FPSPlayer normalFov");
  EXPECT_EQ(game.ReadLine(), R"({"get":"@FPSPlayer FPSPlayer normalFov","value":90})");
  game.Send("prefs get rl.fov");
  EXPECT_EQ(game.ReadLine(), R"({"prefs":"rl.fov","value":90})");
  // Clearing the store puts every option back to its default, in the level too.
  game.Send("prefs clear");
  game.Send("frames 1");
  game.Send("get @FPSPlayer FPSPlayer normalFov");
  EXPECT_EQ(game.ReadLine(), R"({"get":"@FPSPlayer FPSPlayer normalFov","value":60})");
  EXPECT_EQ(game.Finish(), 0);
}

// Runs the program to its end with `env` added, standard input from /dev/null; its status (-1
// when it was killed, as after hanging for 20 seconds) and what it wrote on standard error.
struct Finished {
  int status;
  std::string errors;
};
Finished RunToEnd(const std::vector<std::string>& args, const std::string& scratch,
                  const std::vector<std::string>& env = {}) {
  const std::string errPath = scratch + "/stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    alarm(20);  // a run that hangs is killed, and the test sees it
    std::vector<char*> argv{const_cast<char*>(RIDGELINE_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(RIDGELINE_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::string errors;
  if (FILE* f = fopen(errPath.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) errors.append(buf, n);
    fclose(f);
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

// Options naming nothing, a folder or a file that cannot be read stop the program with status 2
// and a message naming the option, instead of running for ever or passing silently.
TEST_F(Process, UnusableFileOptionsStopWithStatusTwo) {
  std::filesystem::create_directories(dir + "/folder");
  struct Case {
    std::vector<std::string> args;
    const char* option;
  } cases[] = {
      {{"--headless", "--data-dir", dir, "--script", ""}, "option --script"},
      {{"--headless", "--data-dir", dir, "--script", dir + "/folder"}, "option --script"},
      {{"--headless", "--data-dir", dir, "--script", "/proc/self/mem"}, "option --script"},
      {{"--headless", "--data-dir", dir, "--settings", dir + "/folder", "--frames", "1"},
       "option --settings"},
      {{"--headless", "--data-dir", "", "--frames", "1"}, "option --data-dir"},
      {{"--headless", "--data-dir", dir, "--width", "+800", "--frames", "1"}, "option --width"},
  };
  for (const Case& c : cases) {
    const Finished run = RunToEnd(c.args, dir);
    EXPECT_EQ(run.status, 2) << c.option << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.option), std::string::npos) << run.errors;
  }
}

// The default settings file being a pipe or a device costs only the overrides: one message
// naming the file, and the game runs on its built-in settings.
TEST_F(Process, AnOddDefaultSettingsFileIsReportedAndPlayGoesOn) {
  const std::string config = dir + "/config";
  const std::string file = config + "/ridgeline/settings.conf";
  std::filesystem::create_directories(config + "/ridgeline");
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  Finished run = RunToEnd({"--headless", "--data-dir", dir, "--frames", "2"}, dir,
                          {"XDG_CONFIG_HOME=" + config});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find(file + ": is a pipe"), std::string::npos) << run.errors;

  std::filesystem::remove(file);
  std::filesystem::create_symlink("/dev/zero", file);
  run = RunToEnd({"--headless", "--data-dir", dir, "--frames", "2"}, dir,
                 {"XDG_CONFIG_HOME=" + config});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find(file + ": is a device"), std::string::npos) << run.errors;
}

}  // namespace
