// Opening the stores: the file backend checks what it finds, moves a damaged
// file aside and starts afresh, and falls back to memory rather than fail.
#include <sqlite3.h>

#include "engine/prefs/private_files.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "platform/log.h"

namespace rl {
namespace {

using Opening = SqlitePrefStore::Opening;

Opening OpenFailed(PrefOpenFailure failure, std::string problem) {
  return {nullptr, failure, std::move(problem)};
}

Opening TryOpenFile(const std::string& path) {
  // The file is made here rather than by SQLite so that it is private from
  // the start; SQLite gives its -wal and -shm files the same mode.
  if (std::string e = prefs_files::MakePrivateFolders(prefs_files::FolderOf(path)); !e.empty())
    return OpenFailed(PrefOpenFailure::Unavailable, e);
  if (std::string e = prefs_files::CreatePrivateFile(path); !e.empty())
    return OpenFailed(PrefOpenFailure::Unavailable, e);

  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string problem =
        log::Cat("cannot be opened: ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    const bool passing = (rc & 0xff) == SQLITE_NOMEM || (rc & 0xff) == SQLITE_BUSY;
    return OpenFailed(passing ? PrefOpenFailure::Unavailable : PrefOpenFailure::Damaged, problem);
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    // Every write would be refused: treat it like a file that cannot be opened.
    sqlite3_close(db);
    return OpenFailed(PrefOpenFailure::Damaged, "cannot be opened for writing");
  }
  return SqlitePrefStore::Attach(db, path, /*durable=*/true);
}

}  // namespace

std::unique_ptr<PrefStore> OpenMemoryPrefStore() {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(
      ":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::string problem;
  if (rc == SQLITE_OK) {
    Opening opening = SqlitePrefStore::Attach(db, "memory", /*durable=*/false);
    if (opening.store) return std::move(opening.store);
    problem = opening.problem;
  } else {
    problem = sqlite3_errstr(rc);
    sqlite3_close(db);
  }
  log::Errorf("prefs: cannot open an SQLite memory database (", problem,
              "); keeping settings in plain memory");
  return SqlitePrefStore::CacheOnly();
}

std::unique_ptr<PrefStore> OpenFilePrefStore(const std::string& path) {
  if (path.empty()) {
    log::Error("prefs: no settings file named; settings will not be saved this session");
    return OpenMemoryPrefStore();
  }
  Opening opening = TryOpenFile(path);
  if (opening.failure == PrefOpenFailure::Damaged) {
    const prefs_files::MovedAside moved = prefs_files::MoveDamagedAside(path);
    if (!moved.newPath.empty())
      log::Warnf("prefs: settings file ", path, " is damaged (", opening.problem, "); moved it to ",
                 moved.newPath, " and starting from defaults");
    if (moved.error.empty())
      opening = TryOpenFile(path);
    else
      opening.problem = log::Cat(opening.problem, "; ", moved.error);
  }
  if (opening.store) return std::move(opening.store);
  log::Errorf("prefs: cannot keep settings in ", path, " (", opening.problem,
              "); settings will not be saved this session");
  return OpenMemoryPrefStore();
}

}  // namespace rl
