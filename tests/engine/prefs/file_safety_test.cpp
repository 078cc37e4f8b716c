// The settings file on disk: private permissions, damaged files moved aside
// untouched, fallbacks when no file can be kept, refused writes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/prefs/sqlite_pref_store.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "prefs_test_support.h"

namespace rl {
namespace {

using prefs_test::ModeOf;
using prefs_test::ReadBytes;
using prefs_test::TempFolder;

// Restores the umask on leaving, so a test can prove modes do not depend on it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// A folder made read-only; false (and the test should skip) when this user
// can write there anyway, as root can.
bool MakeReadOnly(const std::string& folder) {
  ::chmod(folder.c_str(), 0500);
  return ::access(folder.c_str(), W_OK) != 0;
}

void FillWithRows(const std::string& path, int rows) {
  auto store = OpenFilePrefStore(path);
  for (int i = 0; i < rows; ++i)
    ASSERT_TRUE(
        store->Set("row " + std::to_string(i), PrefValue::Text(std::string(200, 'a' + i % 26))));
}

TEST(PrefFile, FileAndSideFilesAreReadableByTheirUserOnly) {
  ScopedUmask permissive(0);
  TempFolder folder;
  const std::string path = folder / "new/nested/prefs.db";
  auto store = OpenFilePrefStore(path);
  ASSERT_TRUE(store->Set("volume", PrefValue::Float(0.5f)));
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf(path + "-wal"), 0600u) << "the store is expected to run with a write-ahead log";
  EXPECT_EQ(ModeOf(path + "-shm"), 0600u);
  EXPECT_EQ(ModeOf(folder / "new"), 0700u);
  EXPECT_EQ(ModeOf(folder / "new/nested"), 0700u);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
};

std::vector<DamageCase> DamageCases() {
  return {
      {"garbage",
       [](const std::string& p) {
         prefs_test::WriteBytes(p, "volume=0.5\nthis is a text file, not a database\n");
       }},
      {"truncated database",
       [](const std::string& p) {
         FillWithRows(p, 400);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
       }},
      {"corrupted page",
       [](const std::string& p) {
         FillWithRows(p, 400);
         std::string bytes = ReadBytes(p);
         ASSERT_GT(bytes.size(), 8u * 4096);
         for (std::size_t i = 4 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         prefs_test::WriteBytes(p, bytes);
       }},
      {"wrong table shape",
       [](const std::string& p) {
         prefs_test::RunSql(p,
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                            "INSERT INTO prefs VALUES('volume', '0.5');");
       }},
      {"extra column",
       [](const std::string& p) {
         prefs_test::RunSql(p,
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                            "NOT NULL, ival INTEGER, fval REAL, sval TEXT, extra BLOB);");
       }},
      {"prefs is a view",
       [](const std::string& p) {
         prefs_test::RunSql(p,
                            "CREATE VIEW prefs AS SELECT 'a' AS key, 0 AS kind, 1 AS ival, "
                            "NULL AS fval, NULL AS sval;");
       }},
      {"row of unknown kind",
       [](const std::string& p) {
         FillWithRows(p, 3);
         prefs_test::RunSql(p, "UPDATE prefs SET kind = 7 WHERE key = 'row 1';");
       }},
      {"int row holding text",
       [](const std::string& p) {
         FillWithRows(p, 3);
         prefs_test::RunSql(p, "UPDATE prefs SET kind = 0, ival = 'x' WHERE key = 'row 1';");
       }},
  };
}

TEST(PrefFile, DamagedFileIsMovedAsideUntouchedAndAFreshStoreStarts) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    c.damage(path);
    ASSERT_TRUE(prefs_test::NamesStartingWith(folder.path(), "prefs.db-").empty())
        << "the damaged file should have no side files left";
    const std::string original = ReadBytes(path);

    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    EXPECT_TRUE(store->Keys().empty());
    ASSERT_TRUE(store->Set("after", PrefValue::Int(1)));
    store.reset();

    const auto moved = prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-");
    ASSERT_EQ(moved.size(), 1u);
    const std::string movedPath = folder / moved[0];
    EXPECT_EQ(ReadBytes(movedPath), original);
    EXPECT_EQ(capture.Count(log::Level::Warning), 1);
    EXPECT_EQ(capture.Count(log::Level::Error), 0);
    EXPECT_TRUE(capture.Contains(path + " is damaged")) << capture.lines().front();
    EXPECT_TRUE(capture.Contains(movedPath));

    log::Capture reopening;
    EXPECT_EQ(OpenFilePrefStore(path)->Get("after"), PrefValue::Int(1));
    EXPECT_TRUE(reopening.lines().empty()) << "the fresh file should open cleanly";
  }
}

TEST(PrefFile, SomethingThatIsNoFileIsMovedAsideToo) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  std::filesystem::create_directory(path);
  log::Capture capture;
  auto store = OpenFilePrefStore(path);
  EXPECT_TRUE(store->Set("after", PrefValue::Int(1)));
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_EQ(prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-").size(), 1u);
  EXPECT_EQ(ModeOf(path), 0600u);
}

TEST(PrefFile, TwoDamagedFilesInOneSecondAreBothKept) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  log::Capture capture;
  for (const char* text : {"first garbage", "second garbage"}) {
    prefs_test::WriteBytes(path, text);
    OpenFilePrefStore(path);
  }
  std::vector<std::string> kept;
  for (const auto& name : prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-"))
    kept.push_back(ReadBytes(folder / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST(PrefFile, UnmakeableFolderFallsBackToMemory) {
  TempFolder folder;
  prefs_test::WriteBytes(folder / "plain-file", "x");
  const std::string path = folder / "plain-file/prefs.db";  // a file where a folder should be
  log::Capture capture;
  auto store = OpenFilePrefStore(path);
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_TRUE(capture.Contains(path));
  EXPECT_TRUE(store->Set("volume", PrefValue::Float(0.25f)));
  EXPECT_EQ(store->Get("volume"), PrefValue::Float(0.25f));
  EXPECT_EQ(ReadBytes(folder / "plain-file"), "x");
}

TEST(PrefFile, ReadOnlyFolderFallsBackToMemory) {
  TempFolder folder;
  if (!MakeReadOnly(folder.path())) GTEST_SKIP() << "this user can write to read-only folders";
  const std::string path = folder / "prefs.db";
  log::Capture capture;
  auto store = OpenFilePrefStore(path);
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_TRUE(store->Set("volume", PrefValue::Float(0.25f)));
  EXPECT_EQ(store->Get("volume"), PrefValue::Float(0.25f));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrefFile, DamagedFileInReadOnlyFolderIsLeftAlone) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  prefs_test::WriteBytes(path, "garbage");
  if (!MakeReadOnly(folder.path())) GTEST_SKIP() << "this user can write to read-only folders";
  log::Capture capture;
  auto store = OpenFilePrefStore(path);
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_TRUE(store->Set("volume", PrefValue::Float(0.25f)));
  EXPECT_EQ(ReadBytes(path), "garbage");
}

TEST(PrefFile, ReadOnlyFileIsMovedAsideLikeOneThatCannotBeOpened) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  ASSERT_TRUE(OpenFilePrefStore(path)->Set("name", PrefValue::Text("old")));
  ::chmod(path.c_str(), 0400);
  if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "this user can write to read-only files";
  const std::string original = ReadBytes(path);
  log::Capture capture;
  auto store = OpenFilePrefStore(path);
  EXPECT_TRUE(capture.Contains("cannot be opened for writing"));
  EXPECT_TRUE(store->Set("name", PrefValue::Text("new")));
  const auto moved = prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(folder / moved[0]), original);
}

// A full disk, made by capping the database at its present size.
TEST(PrefFile, RefusedWriteLogsAnErrorAndKeepsTheOldValue) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  ASSERT_TRUE(OpenFilePrefStore(path)->Set("name", PrefValue::Text("old")));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  auto opening = SqlitePrefStore::Attach(db, path, /*durable=*/true);
  ASSERT_TRUE(opening.store) << opening.problem;
  PrefStore& store = *opening.store;

  const std::string big(20000, 'x');
  log::Capture capture;
  EXPECT_FALSE(store.Set("name", PrefValue::Text(big)));
  EXPECT_FALSE(store.Set("other", PrefValue::Text(big)));
  EXPECT_EQ(capture.Count(log::Level::Error), 2);
  EXPECT_TRUE(capture.Contains("'name'"));
  EXPECT_EQ(store.Get("name"), PrefValue::Text("old"));
  EXPECT_FALSE(store.Get("other").has_value());
  EXPECT_TRUE(store.Set("small", PrefValue::Int(1))) << "a write that fits still succeeds";

  opening.store.reset();
  auto reopened = OpenFilePrefStore(path);
  EXPECT_EQ(reopened->Get("name"), PrefValue::Text("old"));
  EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"name", "small"}));
}

}  // namespace
}  // namespace rl
