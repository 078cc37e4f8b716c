// A process killed in the middle of a burst of writes loses none of the writes
// it had acknowledged, and leaves a file that opens cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"
#include "platform/prefs.h"
#include "prefs_test_support.h"

namespace rl {
namespace {

constexpr int32_t kBurstLimit = 10'000'000;  // far more than a child gets through before the kill

std::string Key(int round, int32_t i) {
  return "r" + std::to_string(round) + "/k" + std::to_string(i);
}

// The child: writes "k<i>" = i, telling the parent each index once Set has returned.
[[noreturn]] void WriteBurst(const std::string& path, int round, int reportFd) {
  auto store = OpenFilePrefStore(path);
  for (int32_t i = 0; i < kBurstLimit; ++i) {
    if (!store->Set(Key(round, i), PrefValue::Int(i))) ::_exit(2);
    if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(3);
  }
  ::_exit(0);
}

// Runs one child, kills it after `killAfter` acknowledgements and returns how
// many writes it acknowledged in all (some arrive after the kill).
int32_t BurstAndKill(const std::string& path, int round, int32_t killAfter) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return 0;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    WriteBurst(path, round, fds[1]);
  }
  ::close(fds[1]);
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    ::close(fds[0]);
    return 0;
  }
  int32_t acknowledged = 0;
  bool killed = false;
  for (;;) {
    int32_t index;
    const ssize_t n = ::read(fds[0], &index, sizeof index);  // 4-byte pipe writes are atomic
    if (n < 0 && errno == EINTR) continue;
    if (n != sizeof index) break;
    EXPECT_EQ(index, acknowledged) << "acknowledgements arrive in order";
    ++acknowledged;
    if (!killed && acknowledged >= killAfter) {
      ::kill(child, SIGKILL);
      killed = true;
    }
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child should die by the kill, mid-burst (status " << status << ")";
  return acknowledged;
}

TEST(PrefCrash, KilledWriterLosesNoAcknowledgedWrite) {
  prefs_test::TempFolder folder;
  const std::string path = folder / "prefs.db";
  std::vector<int32_t> acknowledged;
  for (int32_t killAfter : {700, 1900, 3100}) {
    const int round = static_cast<int>(acknowledged.size());
    SCOPED_TRACE("round " + std::to_string(round));
    acknowledged.push_back(BurstAndKill(path, round, killAfter));
    ASSERT_GE(acknowledged.back(), killAfter);

    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    EXPECT_TRUE(capture.lines().empty())
        << "the file should open cleanly: " << capture.lines().front();
    std::size_t expectedKeys = 0;
    for (int r = 0; r <= round; ++r) {
      for (int32_t i = 0; i < acknowledged[r]; ++i)
        ASSERT_EQ(store->Get(Key(r, i)), PrefValue::Int(i)) << Key(r, i);
      expectedKeys += acknowledged[r];
    }
    // Besides what was acknowledged, at most the write in flight at the kill.
    const std::size_t keys = store->Keys().size();
    EXPECT_GE(keys, expectedKeys);
    EXPECT_LE(keys, expectedKeys + round + 1);
    EXPECT_TRUE(prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-").empty());
  }
}

}  // namespace
}  // namespace rl
