// Opening the stores. The file backend first finds out what this process may do with the file:
// a file it may write is checked and used; one it may only read is loaded and shown, with
// changes kept for this session only; one it may not read is left alone and the session starts
// from defaults in memory. Only a file that SQLite reads and finds damaged, or that holds
// tables other than ours, is moved aside for a fresh one.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/prefs/private_files.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "platform/log.h"

namespace rl {
namespace {

using Opening = SqlitePrefStore::Opening;

Opening OpenFailed(PrefOpenFailure failure, std::string problem) {
  return {nullptr, failure, std::move(problem)};
}

// A failed sqlite3_open_v2 says little about the file's contents (those are read later, by the
// checks): only a plain "not a database" or "corrupt" counts as damage.
PrefOpenFailure OpenFailure(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? PrefOpenFailure::Damaged
                                                               : PrefOpenFailure::Unavailable;
}

// A file: URI naming `path` that tells SQLite the file will not change while it is open, so
// that it reads it without making a -shm file (for a save in a folder it may not write).
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

Opening OpenWith(const std::string& path, int flags, bool readOnly,
                 const std::string& name = {}) {
  sqlite3* db = nullptr;
  const std::string& target = name.empty() ? path : name;
  const int rc = sqlite3_open_v2(target.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string problem =
        log::Cat("cannot be opened: ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return OpenFailed(OpenFailure(rc), problem);
  }
  if (readOnly) return SqlitePrefStore::AttachReadOnly(db, path);
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close(db);
    return OpenFailed(PrefOpenFailure::Unavailable, "SQLite opened it read-only");
  }
  return SqlitePrefStore::Attach(db, path, /*durable=*/true);
}

struct Attempt {
  Opening opening;
  prefs_files::Access access = prefs_files::Access::ReadWrite;
  std::string cause;  // why the file may not be written (or read)
};

Attempt TryOpenFile(const std::string& path) {
  Attempt attempt;
  if (std::string e = prefs_files::MakePrivateFolders(prefs_files::FolderOf(path)); !e.empty()) {
    attempt.opening = OpenFailed(PrefOpenFailure::Unavailable, e);
    return attempt;
  }
  const prefs_files::Probe probe = prefs_files::ProbeFile(path);
  attempt.access = probe.access;
  attempt.cause = probe.cause;
  switch (probe.access) {
    case prefs_files::Access::Missing:
      // Made here rather than by SQLite so that it is private from the start; SQLite gives its
      // -wal and -shm files the same mode.
      if (std::string e = prefs_files::CreatePrivateFile(path); !e.empty()) {
        attempt.opening = OpenFailed(PrefOpenFailure::Unavailable, e);
        return attempt;
      }
      attempt.access = prefs_files::Access::ReadWrite;
      attempt.opening = OpenWith(path, SQLITE_OPEN_READWRITE, false);
      return attempt;
    case prefs_files::Access::ReadWrite:
      if (std::string e = prefs_files::MakePrivate(path); !e.empty())
        log::Warnf("prefs: ", e, "; the settings file stays readable by others");
      attempt.opening = OpenWith(path, SQLITE_OPEN_READWRITE, false);
      return attempt;
    case prefs_files::Access::ReadOnly:
      // With no -wal beside it the main file holds every write: it is read as it is, and no
      // side file is made next to a file the game may not write (nor needed in a folder it
      // may not write either). A -wal left by a crash needs SQLite's shared-memory file.
      if (prefs_files::ProbeFile(path + "-wal").access == prefs_files::Access::Missing)
        attempt.opening =
            OpenWith(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, true, ImmutableUri(path));
      else
        attempt.opening = OpenWith(path, SQLITE_OPEN_READONLY, true);
      return attempt;
    case prefs_files::Access::None:
      attempt.opening = OpenFailed(PrefOpenFailure::Unavailable, probe.cause);
      return attempt;
  }
  return attempt;
}

std::unique_ptr<PrefStore> InMemory(const std::string& path, const std::string& problem) {
  log::Errorf("prefs: cannot keep settings in ", path, " (", problem,
              "); starting from defaults, the file is left as it is and settings will not be "
              "saved this session");
  return OpenMemoryPrefStore();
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
  Attempt attempt = TryOpenFile(path);
  Opening& opening = attempt.opening;
  const PrefOpenFailure failure = opening.failure;
  if (failure == PrefOpenFailure::Damaged || failure == PrefOpenFailure::Foreign) {
    const prefs_files::MovedAside moved = prefs_files::MoveDamagedAside(path);
    const char* what = failure == PrefOpenFailure::Damaged ? " is damaged ("
                                                           : " is not a settings file of this game (";
    if (!moved.newPath.empty())
      log::Warnf("prefs: settings file ", path, what, opening.problem, "); moved it to ",
                 moved.newPath, " and starting from defaults");
    if (moved.error.empty())
      attempt = TryOpenFile(path);
    else
      opening.problem = log::Cat(opening.problem, "; ", moved.error);
  }
  if (!opening.store) return InMemory(path, opening.problem);
  if (attempt.access == prefs_files::Access::ReadOnly)
    log::Warnf("prefs: settings file ", path, " can be read but not written (", attempt.cause,
               "); the saved progress is shown, but changes will not be saved this session");
  return std::move(opening.store);
}

}  // namespace rl
