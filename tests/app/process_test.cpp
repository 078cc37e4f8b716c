// Runs the real program headless, as an outside tool would.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

/// The game started with pipes on its standard input and output.
class Game {
 public:
  explicit Game(std::vector<std::string> args) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(RIDGELINE_BINARY)};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(RIDGELINE_BINARY, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Game() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void Send(const std::string& line) {
    fputs((line + "\n").c_str(), to_);
    fflush(to_);
  }
  std::string ReadLine() {
    char buf[4096];
    if (!fgets(buf, sizeof buf, from_)) return "<eof>";
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  int Finish() {
    fclose(to_);
    to_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool waited_ = false;
};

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
