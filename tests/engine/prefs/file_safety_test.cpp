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
  // umask swaps the mask and returns the previous one. It belongs to the whole process, so leaving
  // it changed would alter the modes of files made by later tests.
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// A folder made read-only; false (and the test should skip) when this user
// can write there anyway, as root can.
bool MakeReadOnly(const std::string& folder) {
  ::chmod(folder.c_str(), 0500);
  // Mode 0500 still lets files inside be opened; what it refuses is creating, renaming or removing
  // entries.
  return ::access(folder.c_str(), W_OK) != 0;
}

// The store closes on return, which folds its write-ahead log into the main file, so callers can
// edit that file alone. A failed ASSERT leaves only this helper, and the caller carries on.
void FillWithRows(const std::string& path, int rows) {
  auto store = OpenFilePrefStore(path);
  for (int i = 0; i < rows; ++i)
    ASSERT_TRUE(
        store->Set("row " + std::to_string(i), PrefValue::Text(std::string(200, 'a' + i % 26))));
}

TEST(PrefFile, FileAndSideFilesAreReadableByTheirUserOnly) {
  // With no umask at work, 0600 and 0700 can only come from the store asking for them.
  ScopedUmask permissive(0);
  TempFolder folder;
  const std::string path = folder / "new/nested/prefs.db";
  auto store = OpenFilePrefStore(path);
  ASSERT_TRUE(store->Set("volume", PrefValue::Float(0.5f)));
  // Checked while the store is open, as SQLite normally removes both side files when the last
  // connection closes.
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf(path + "-wal"), 0600u) << "the store is expected to run with a write-ahead log";
  EXPECT_EQ(ModeOf(path + "-shm"), 0600u);
  EXPECT_EQ(ModeOf(folder / "new"), 0700u);
  EXPECT_EQ(ModeOf(folder / "new/nested"), 0700u);
}

// Each damage function has to leave one file at path and no side files, because the test compares
// that file's bytes before and after.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
};

// The cases go from the outside in: a file that is no database, broken pages, a table of the wrong
// form, and rows that do not hold what their kind says.
std::vector<DamageCase> DamageCases() {
  return {
      {"garbage",
       [](const std::string& p) {
         // Does not start with the header of a SQLite database, so it fails as soon as SQLite
         // reads it.
         prefs_test::WriteBytes(p, "volume=0.5\nthis is a text file, not a database\n");
       }},
      {"truncated database",
       [](const std::string& p) {
         FillWithRows(p, 400);
         // The first page survives, and with it a page count that the file no longer lives up to.
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
       }},
      {"corrupted page",
       [](const std::string& p) {
         FillWithRows(p, 400);
         std::string bytes = ReadBytes(p);
         // 400 rows of 200 letters are about 80,000 bytes, so at 4096 bytes a page there should be
         // well over 8 pages, and the one overwritten next is certain to exist.
         ASSERT_GT(bytes.size(), 8u * 4096);
         // Bytes 16384 to 20479 are the fifth page. The header in the first stays whole, so the
         // file looks like a database until its content is checked.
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
         // Has all the columns of the real table, so looking for the known ones is not enough; the
         // extra one has to be noticed.
         prefs_test::RunSql(p,
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                            "NOT NULL, ival INTEGER, fval REAL, sval TEXT, extra BLOB);");
       }},
      {"prefs is a view",
       [](const std::string& p) {
         // Selecting from this view works and gives the right column names, but SQLite refuses to
         // write to a plain view.
         prefs_test::RunSql(p,
                            "CREATE VIEW prefs AS SELECT 'a' AS key, 0 AS kind, 1 AS ival, "
                            "NULL AS fval, NULL AS sval;");
       }},
      {"row of unknown kind",
       [](const std::string& p) {
         FillWithRows(p, 3);
         // Table and pages are sound here. One bad row among three still condemns the whole file,
         // since the test expects an empty store.
         prefs_test::RunSql(p, "UPDATE prefs SET kind = 7 WHERE key = 'row 1';");
       }},
      {"int row holding text",
       [](const std::string& p) {
         FillWithRows(p, 3);
         // An INTEGER column in SQLite only prefers numbers: text that does not convert, such as
         // 'x', is stored as text. The column's declared type therefore says nothing certain about
         // what a row holds.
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
    // Taken before the store opens, which is what moves the file.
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

    // Opening again shows that the new file took the old one's name and that the write reached it.
    log::Capture reopening;
    EXPECT_EQ(OpenFilePrefStore(path)->Get("after"), PrefValue::Int(1));
    EXPECT_TRUE(reopening.lines().empty()) << "the fresh file should open cleanly";
  }
}

// Only what SQLite reads and finds damaged is moved aside: a folder in the file's place is
// left where it is, and the session runs on defaults in memory.
TEST(PrefFile, SomethingThatIsNoFileIsLeftAloneAndTheSessionRunsInMemory) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  std::filesystem::create_directory(path);
  log::Capture capture;
  auto store = OpenFilePrefStore(path);
  EXPECT_TRUE(store->Set("after", PrefValue::Int(1)));
  EXPECT_EQ(store->Get("after"), PrefValue::Int(1));
  // An error here, where a damaged file gives a warning, because this session's changes will be
  // lost.
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_TRUE(capture.Contains(path + " (it is a folder, not a file)")) << capture.lines().front();
  EXPECT_TRUE(capture.Contains("will not be saved this session"));
  EXPECT_TRUE(prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-").empty());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(PrefFile, TwoDamagedFilesInOneSecondAreBothKept) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  log::Capture capture;
  for (const char* text : {"first garbage", "second garbage"}) {
    // On the second pass this overwrites the fresh file left by the first.
    prefs_test::WriteBytes(path, text);
    // The store closes at once; opening it is enough to move the garbage aside. Both moves can
    // fall in the same second, and the second must not replace the first.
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
  prefs_test::AsOrdinaryUser([] {
    TempFolder folder;
    if (!MakeReadOnly(folder.path())) GTEST_SKIP() << "this user can write to read-only folders";
    const std::string path = folder / "prefs.db";
    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    EXPECT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_TRUE(store->Set("volume", PrefValue::Float(0.25f)));
    EXPECT_EQ(store->Get("volume"), PrefValue::Float(0.25f));
    EXPECT_FALSE(std::filesystem::exists(path));
  });
}

TEST(PrefFile, DamagedFileInReadOnlyFolderIsLeftAlone) {
  prefs_test::AsOrdinaryUser([] {
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    prefs_test::WriteBytes(path, "garbage");
    // The folder is closed off after the file is in place. Renaming needs write access to the
    // folder, so the damaged file cannot be moved aside and has to stay.
    if (!MakeReadOnly(folder.path())) GTEST_SKIP() << "this user can write to read-only folders";
    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    EXPECT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_TRUE(store->Set("volume", PrefValue::Float(0.25f)));
    EXPECT_EQ(ReadBytes(path), "garbage");
  });
}

// A save this process may read but not write (copied from another account, or marked
// read-only) is shown as it is; changes last for the session and the file is never touched.
// The superuser keeps to the file's mode too, so these cases hold whoever runs them.
TEST(PrefFile, ReadOnlyFileIsShownAndChangesLastOnlyThisSession) {
  for (const mode_t mode : {0444, 0400}) {
    SCOPED_TRACE(mode);
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    {
      // This scope closes the store before the mode changes, so both values are in the main file
      // and no log is left beside it.
      auto store = OpenFilePrefStore(path);
      ASSERT_TRUE(store->Set("Gold", PrefValue::Int(1200)));
      ASSERT_TRUE(store->Set("name", PrefValue::Text("old")));
    }
    ::chmod(path.c_str(), mode);
    const std::string original = ReadBytes(path);

    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    EXPECT_EQ(store->Get("Gold"), PrefValue::Int(1200)) << "the progress is shown";
    EXPECT_TRUE(store->Set("name", PrefValue::Text("new")));
    EXPECT_EQ(store->Get("name"), PrefValue::Text("new"));
    store.reset();

    // Only a warning: the saved values are shown, though changes will be lost.
    EXPECT_EQ(capture.Count(log::Level::Warning), 1);
    EXPECT_EQ(capture.Count(log::Level::Error), 0);
    EXPECT_TRUE(capture.Contains(path + " can be read but not written")) << capture.lines().front();
    EXPECT_TRUE(capture.Contains("will not be saved this session"));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(ModeOf(path), static_cast<unsigned>(mode));
    EXPECT_TRUE(prefs_test::NamesStartingWith(folder.path(), "prefs.db").size() == 1u)
        << "neither moved aside nor given side files";

    ::chmod(path.c_str(), 0600);
    // Once writable again, the file still holds the old name: the new one lived in the session
    // only.
    EXPECT_EQ(OpenFilePrefStore(path)->Get("name"), PrefValue::Text("old"));
  }
}

// Writes still in the write-ahead log (the game was killed before they reached the main file)
// are shown from a read-only save too.
TEST(PrefFile, ReadOnlyFileShowsWritesStillInItsLog) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  auto writer = OpenFilePrefStore(path);  // kept open: its writes stay in prefs.db-wal
  ASSERT_TRUE(writer->Set("Gold", PrefValue::Int(1200)));
  // Makes sure the log holds something, or the test could pass on the main file alone.
  ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
  ::chmod(path.c_str(), 0444);
  log::Capture capture;
  auto reader = OpenFilePrefStore(path);
  EXPECT_EQ(reader->Get("Gold"), PrefValue::Int(1200));
  EXPECT_TRUE(capture.Contains(path + " can be read but not written")) << capture.lines().front();
}

TEST(PrefFile, ReadOnlyFileInAReadOnlyFolderIsShownToo) {
  prefs_test::AsOrdinaryUser([] {
    TempFolder folder;
    // In a SQLite URI, '?' starts the parameters, '#' the fragment and '%' an escape, so a path
    // put into one unescaped would name another file.
    const std::string path = folder / "odd name?#%.db";
    ASSERT_TRUE(OpenFilePrefStore(path)->Set("Gold", PrefValue::Int(1200)));
    ::chmod(path.c_str(), 0444);
    if (!MakeReadOnly(folder.path())) GTEST_SKIP() << "this user can write to read-only folders";
    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    EXPECT_EQ(store->Get("Gold"), PrefValue::Int(1200));
    EXPECT_TRUE(capture.Contains(path + " can be read but not written")) << capture.lines().front();
    EXPECT_TRUE(prefs_test::NamesStartingWith(folder.path(), "odd name?#%.db-").empty());
  });
}

TEST(PrefFile, UnreadableFileIsLeftAloneAndTheSessionStartsFromDefaults) {
  // No permission at all, and write without read: either way the content cannot be shown, and
  // being able to write must not lead to it being replaced.
  for (const mode_t mode : {0000, 0200}) {
    SCOPED_TRACE(mode);
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    ASSERT_TRUE(OpenFilePrefStore(path)->Set("Gold", PrefValue::Int(1200)));
    const std::string original = ReadBytes(path);
    ::chmod(path.c_str(), mode);

    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    EXPECT_FALSE(store->Get("Gold").has_value());
    EXPECT_TRUE(store->Set("Gold", PrefValue::Int(5)));
    EXPECT_EQ(store->Get("Gold"), PrefValue::Int(5));
    store.reset();

    EXPECT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_TRUE(capture.Contains(path + " (it cannot be read: ")) << capture.lines().front();
    EXPECT_TRUE(capture.Contains("will not be saved this session"));
    EXPECT_EQ(ModeOf(path), static_cast<unsigned>(mode));
    EXPECT_TRUE(prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-").empty());
    ::chmod(path.c_str(), 0600);
    // Compared only after the mode is opened up again, as this process may be unable to read the
    // file before.
    EXPECT_EQ(ReadBytes(path), original);
  }
}

// A sound SQLite file that holds anything besides our table is another program's database:
// it is not adopted, but moved aside whole, as a damaged file is.
TEST(PrefFile, ADatabaseWithOtherTablesIsMovedAsideNotAdopted) {
  struct Case {
    const char* name;
    const char* sql;
    const char* named;  // what the message names
  } cases[] = {
      {"another program's database", "CREATE TABLE contacts(name TEXT, phone TEXT);"
                                     "INSERT INTO contacts VALUES('Ann', '555');",
       "the table 'contacts'"},
      {"our table and one more",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
       "fval REAL, sval TEXT); INSERT INTO prefs VALUES('Gold', 0, 5, NULL, NULL);"
       "CREATE TABLE history(at TEXT);",
       "the table 'history'"},
      {"our table with a trigger",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
       "fval REAL, sval TEXT); CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;",
       "the trigger 't'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    prefs_test::RunSql(path, c.sql);
    const std::string original = ReadBytes(path);

    log::Capture capture;
    auto store = OpenFilePrefStore(path);
    // In the second case this covers Gold = 5: the row is well formed, but nothing is taken over
    // from a file that is not adopted.
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(store->Set("after", PrefValue::Int(1)));
    store.reset();

    const auto moved = prefs_test::NamesStartingWith(folder.path(), "prefs.db.damaged-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(folder / moved[0]), original);
    EXPECT_EQ(capture.Count(log::Level::Warning), 1);
    EXPECT_TRUE(capture.Contains(path + " is not a settings file of this game"))
        << capture.lines().front();
    EXPECT_TRUE(capture.Contains(c.named)) << capture.lines().front();
    EXPECT_EQ(OpenFilePrefStore(path)->Get("after"), PrefValue::Int(1));
  }
}

// A save made under a loose umask or copied in with 0644 is made private when opened, and so
// are the journal files beside it.
TEST(PrefFile, AnExistingSaveAndItsJournalFilesBecomePrivate) {
  ScopedUmask permissive(0);
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  // Kept open for the whole test, since the journal files normally exist only while a connection
  // does.
  auto first = OpenFilePrefStore(path);
  ASSERT_TRUE(first->Set("Gold", PrefValue::Int(3)));
  for (const std::string& name : {path, path + "-wal", path + "-shm"}) {
    ASSERT_EQ(::chmod(name.c_str(), 0644), 0) << name;
  }
  auto second = OpenFilePrefStore(path);
  EXPECT_EQ(second->Get("Gold"), PrefValue::Int(3));
  for (const std::string& name : {path, path + "-wal", path + "-shm"})
    EXPECT_EQ(ModeOf(name), 0600u) << name;
}

// A full disk, made by capping the database at its present size.
TEST(PrefFile, RefusedWriteLogsAnErrorAndKeepsTheOldValue) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  ASSERT_TRUE(OpenFilePrefStore(path)->Set("name", PrefValue::Text("old")));

  // The page cap holds for one connection and is not saved in the file, so the test opens its own
  // and hands it to the store.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // SQLite does not lower the cap below the present size, so a small number here means no further
  // growth.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  auto opening = SqlitePrefStore::Attach(db, path, /*durable=*/true);
  ASSERT_TRUE(opening.store) << opening.problem;
  PrefStore& store = *opening.store;

  // At 4096 bytes a page this needs about five pages, which the cap cannot give.
  const std::string big(20000, 'x');
  log::Capture capture;
  // One write replaces a value and the other adds a key; each must be refused and log an error of
  // its own.
  EXPECT_FALSE(store.Set("name", PrefValue::Text(big)));
  EXPECT_FALSE(store.Set("other", PrefValue::Text(big)));
  EXPECT_EQ(capture.Count(log::Level::Error), 2);
  EXPECT_TRUE(capture.Contains("'name'"));
  // A refused replacement must not have removed the old value first.
  EXPECT_EQ(store.Get("name"), PrefValue::Text("old"));
  EXPECT_FALSE(store.Get("other").has_value());
  EXPECT_TRUE(store.Set("small", PrefValue::Int(1))) << "a write that fits still succeeds";

  // Drops the capped store first, so the one opened next shows what is in the file rather than
  // what this one remembered.
  opening.store.reset();
  auto reopened = OpenFilePrefStore(path);
  EXPECT_EQ(reopened->Get("name"), PrefValue::Text("old"));
  EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"name", "small"}));
}

}  // namespace
}  // namespace rl
