// Start-up of the game as a player starts it: the time from exec to the first picture on screen
// (the backdrop of the scenes in front of the menu) and to the first scene frame, read from the
// game's log as its lines arrive. Each repetition is one run of `ridgeline --frames 1` in a fresh
// data folder; the median of the repetitions is the figure.
//
// Run:  bench_first_frame                                     SDL offscreen driver unless
//                                                             DISPLAY or SDL_VIDEODRIVER is set
//       xvfb-run -a -s "-screen 0 1280x720x24" bench_first_frame
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_first_frame     as on a 2-core machine
// The game is the `ridgeline` beside this program, or the one RIDGELINE_BIN names.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string GameBinary() {
  if (const char* named = std::getenv("RIDGELINE_BIN"); named && *named) return named;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "ridgeline").string();
}

struct StartTimes {
  double backdrop_ms = -1.0;  // exec to "backdrop shown"
  double scene_ms = -1.0;     // exec to "first scene frame shown"
  std::string error;
};

// One run of the game; the times are taken when each line arrives on its standard error.
StartTimes RunOnce(const std::string& game, const std::filesystem::path& data) {
  StartTimes t;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return t.error = "no pipe", t;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  const std::string data_dir = data.string();
  std::vector<std::string> args = {game, "--frames", "1", "--data-dir", data_dir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    return t.error = "cannot start " + game, t;
  }
  std::string pending;
  char buffer[4096];
  for (;;) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) break;
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (t.backdrop_ms < 0 && line.find("backdrop shown") != std::string::npos) t.backdrop_ms = ms;
      if (t.scene_ms < 0 && line.find("first scene frame shown") != std::string::npos)
        t.scene_ms = ms;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (t.backdrop_ms < 0 || t.scene_ms < 0)
    t.error = "the game ended without showing its first frames (exit status " +
              std::to_string(WEXITSTATUS(status)) + ")";
  return t;
}

void BM_FirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string game = GameBinary();
  std::error_code ec;
  const auto data = std::filesystem::temp_directory_path() /
                    ("ridgeline-first-frame-" + std::to_string(getpid()));
  double scene_ms = 0.0;
  for (auto _ : state) {
    std::filesystem::remove_all(data, ec);  // a first start, every time
    const StartTimes t = RunOnce(game, data);
    if (!t.error.empty()) {
      state.SkipWithError(t.error.c_str());
      break;
    }
    state.SetIterationTime(t.backdrop_ms / 1000.0);
    scene_ms += t.scene_ms;
  }
  std::filesystem::remove_all(data, ec);
  state.counters["first_scene_frame_ms"] =
      benchmark::Counter(scene_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
