#pragma once
// The real program started with pipes on its standard input and output, as an outside tool
// drives it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace rl::test {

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

/// A fresh data folder for one run of the game, "/tmp/ridgeline-STEM-XXXXXX", removed with
/// everything in it when it goes out of scope (declare it before the Game that uses it).
class TempDataDir {
 public:
  explicit TempDataDir(const std::string& stem) {
    std::string name = "/tmp/ridgeline-" + stem + "-XXXXXX";
    if (mkdtemp(name.data())) path_ = name;
    EXPECT_FALSE(path_.empty()) << "no temporary folder for " << stem;
  }
  ~TempDataDir() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace rl::test
