/*
 * Gives the store tests a throwaway folder, raw access to the files in it and a way to run checks
 * without root's rights. TempFolder creates the folder and removes it again even after a test has
 * taken permissions away. The file helpers work by path and keep nothing open between calls, while
 * RunSql uses a connection of its own. AsOrdinaryUser runs its body in place or in a forked child
 * and turns the child's exit code back into a pass, failure or skip.
 */
#include "prefs_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rl::prefs_test {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a
  // temporary's c_str().
  std::string pattern = (fs::temp_directory_path() / "rl-prefs-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (!made) ADD_FAILURE() << "mkdtemp failed for " << pattern;
  path_ = made ? made : pattern;
}

TempFolder::~TempFolder() {
  // Every filesystem call here takes an error code, because an exception leaving a destructor
  // would end the test program.
  std::error_code ec;
  // Tests make folders read-only; give them back before removing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  // A folder is visited before the walk descends into it, so its permissions are restored just in
  // time for increment to read its contents.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_directory(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void AsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  // Kept apart from 0 (passed) and 1 (failed) so that the parent can tell the four outcomes apart.
  constexpr int kSkipped = 77, kCannotDrop = 78;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The user id has to change last: once root is given up, the process may no longer change its
    // groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(kCannotDrop);
    body();
    // _exit skips destructors and exit handlers, so the child does not remove the TempFolder that
    // the parent is still using.
    if (::testing::Test::HasFailure()) ::_exit(1);
    ::_exit(::testing::Test::IsSkipped() ? kSkipped : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child ended by a signal has no exit code, so this must be checked before WEXITSTATUS is
  // used.
  ASSERT_TRUE(WIFEXITED(status)) << "the child running as nobody did not finish";
  const int code = WEXITSTATUS(status);
  if (code == kSkipped) GTEST_SKIP() << "skipped as nobody";
  if (code == kCannotDrop) GTEST_SKIP() << "cannot become nobody here";
  EXPECT_EQ(code, 0) << "the checks run as nobody failed (see above)";
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  // directory_iterator gives no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  // A path that cannot be examined reads as 0, the same as a file with no permission bits set.
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in: " << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace rl::prefs_test
