/*
 * Keeps settings in one SQLite table with a full copy in a map: reads come from the map, and
 * writes go to the table before the map. Attach and AttachReadOnly take over an open connection
 * and run Prepare, which checks the file, loads the rows and, for a writable store, readies the
 * journal, table and statements. Each step reports a Verdict; the first failure stops the later
 * steps and tells the caller what kind of trouble it was. With no connection, as after a read-only
 * opening or from CacheOnly, Set and Clear change the map alone. A mutex guards the map and
 * statements once the store is handed out; Prepare runs before that and takes no lock.
 */
#include "engine/prefs/sqlite_pref_store.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/log.h"

namespace rl {
namespace {

// How long SQLite retries a locked file before it reports SQLITE_BUSY. Set waits with the mutex
// held, so a larger value can also hold up Get for longer.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
    "fval REAL, sval TEXT)";
// All four value columns are overwritten on conflict, so a key that changes kind keeps nothing of
// its old value: going from the text 'abc' to the integer 5 leaves ival 5 and sval NULL.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
    "fval = excluded.fval, sval = excluded.sval";

// The table as kCreateTable makes it; a file with any other shape is not ours.
struct Column {
  const char* name;
  const char* type;
  int notNull;
  int primaryKey;
};
// Must match kCreateTable in order, type and constraints. Changing the two together makes
// CheckShape report every file with the earlier shape as Damaged, so a new column needs a way to
// convert existing files first.
constexpr Column kColumns[] = {{"key", "TEXT", 1, 1},
                               {"kind", "INTEGER", 1, 0},
                               {"ival", "INTEGER", 0, 0},
                               {"fval", "REAL", 0, 0},
                               {"sval", "TEXT", 0, 0}};

// A default-built Verdict means success, which is why checks and row callbacks return an empty one
// to carry on.
struct Verdict {
  PrefOpenFailure failure = PrefOpenFailure::None;
  std::string problem;
  bool ok() const { return failure == PrefOpenFailure::None; }
};

Verdict Damaged(std::string problem) { return {PrefOpenFailure::Damaged, std::move(problem)}; }

// Damage says the file is not ours or is broken; anything else may pass (a
// second instance holding a lock, a full disk) and must not cost the player the file.
PrefOpenFailure Classify(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 & 0xff
  // is 10, SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
      return PrefOpenFailure::Unavailable;
    // Whatever is not listed above counts as damage, SQLITE_CORRUPT and SQLITE_NOTADB included,
    // and lets the file be moved aside. A code for a passing condition has to be added to the
    // list.
    default:
      return PrefOpenFailure::Damaged;
  }
}

// Copies the connection's message at once, since a later call on the same connection may replace
// it.
Verdict SqlFailure(sqlite3* db, int rc, std::string_view during) {
  return {Classify(rc), log::Cat(during, ": ", sqlite3_errmsg(db))};
}

// The text is fetched before the byte count so that the count is that of the UTF-8 form. Using the
// count keeps text with embedded NUL characters whole; SQL NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  if (!text) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

// Runs one statement, handing each row to `row` (which may reject it).
template <class RowFn>
Verdict Each(sqlite3* db, const char* sql, std::string_view during, RowFn&& row) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    Verdict v = SqlFailure(db, rc, during);
    sqlite3_finalize(s);
    return v;
  }
  Verdict v;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    v = row(s);
    if (!v.ok()) break;
  }
  // A row rejected by the callback keeps its own verdict; only a loop that ended by itself is
  // checked for an SQLite error.
  if (v.ok() && rc != SQLITE_DONE) v = SqlFailure(db, rc, during);
  sqlite3_finalize(s);
  return v;
}

Verdict Exec(sqlite3* db, const char* sql, std::string_view during) {
  return Each(db, sql, during, [](sqlite3_stmt*) { return Verdict{}; });
}

Verdict CheckIntegrity(sqlite3* db) {
  std::string verdict;
  // The argument 1 stops the check at the first problem. A sound file gives the single row 'ok'; a
  // check that runs but reports anything else, or no row, is Damaged.
  Verdict v = Each(db, "PRAGMA quick_check(1)", "integrity check", [&](sqlite3_stmt* s) {
    verdict = ColumnText(s, 0);
    for (char& c : verdict)
      if (c == '\n') c = ' ';  // SQLite lists the problems one per line
    return Verdict{};
  });
  if (v.ok() && verdict != "ok") return Damaged("integrity check failed: " + verdict);
  return v;
}

// The only schema entries a settings file of ours has: the table and its key's index (what
// else may be called 'prefs' is judged by CheckShape).
Verdict CheckNothingElse(sqlite3* db) {
  std::string others;
  int count = 0;
  Verdict v = Each(db,
                   "SELECT type, name FROM sqlite_schema WHERE NOT (name = 'prefs' COLLATE NOCASE "
                   "OR (type = 'index' AND name = 'sqlite_autoindex_prefs_1' COLLATE NOCASE)) "
                   "ORDER BY type DESC, name",
                   "reading the schema", [&](sqlite3_stmt* s) {
                     // Counts every stray entry but names only three: with five, the message lists
                     // three and ends with 'and 2 more'.
                     if (++count <= 3)
                       others += log::Cat(count > 1 ? ", " : "", "the ", ColumnText(s, 0), " '",
                                          ColumnText(s, 1), "'");
                     return Verdict{};
                   });
  if (!v.ok() || count == 0) return v;
  if (count > 3) others += log::Cat(" and ", count - 3, " more");
  // Foreign rather than Damaged: the file may be sound but belong to another program, and the
  // caller words its log message accordingly.
  return {PrefOpenFailure::Foreign, "it holds " + others};
}

// Leaves *present false for a database with no 'prefs' entry, such as an empty new file; that is a
// success, and Prepare then creates the table. With a table present, its columns are compared one
// by one with kColumns.
Verdict CheckShape(sqlite3* db, bool* present) {
  if (Verdict v = CheckNothingElse(db); !v.ok()) return v;
  int tables = 0;
  Verdict v = Each(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE",
                   "reading the schema", [&](sqlite3_stmt* s) {
                     if (ColumnText(s, 0) != "table") return Damaged("'prefs' is not a table");
                     ++tables;
                     return Verdict{};
                   });
  *present = tables > 0;
  if (!v.ok() || !*present) return v;
  std::size_t n = 0;
  v = Each(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')",
           "reading the table shape", [&](sqlite3_stmt* s) {
             const std::string name = ColumnText(s, 0);
             // This bound has to come before the indexing below, or a sixth column would read past
             // the end of kColumns.
             if (n >= std::size(kColumns))
               return Damaged(log::Cat("table 'prefs' has an extra column '", name, "'"));
             // n is raised here, so the message below counts columns from 1.
             const Column& want = kColumns[n++];
             const bool same = sqlite3_stricmp(name.c_str(), want.name) == 0 &&
                               sqlite3_stricmp(ColumnText(s, 1).c_str(), want.type) == 0 &&
                               sqlite3_column_int(s, 2) == want.notNull &&
                               sqlite3_column_int(s, 3) == want.primaryKey;
             if (same) return Verdict{};
             return Damaged(log::Cat("table 'prefs' has column ", n, " '", name, "' where ",
                                     want.name, " ", want.type, want.notNull ? " NOT NULL" : "",
                                     want.primaryKey ? " PRIMARY KEY" : "", " was expected"));
           });
  // Catches a table that stops early: with only key, kind and ival each row matches, but n ends at
  // 3 instead of 5.
  if (v.ok() && n != std::size(kColumns))
    return Damaged(log::Cat("table 'prefs' has ", n, " columns, expected ", std::size(kColumns)));
  return v;
}

// Reads one row strictly: the game only ever writes rows of this shape, so
// anything else means the file was damaged or written by something else.
Verdict DecodeRow(sqlite3_stmt* s, std::string* key, PrefValue* value) {
  if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return Damaged("a row has a key that is not text");
  *key = ColumnText(s, 0);
  auto bad = [&](std::string_view what) { return Damaged(log::Cat("row '", *key, "' ", what)); };
  if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return bad("has a kind that is not a number");
  const sqlite3_int64 kind = sqlite3_column_int64(s, 1);
  switch (kind) {
    case static_cast<int>(PrefKind::Int): {
      // Read as 64 bits so that the range test sees the whole number; a 32-bit read would turn
      // 4294967297 into 1 and let it pass.
      const sqlite3_int64 i = sqlite3_column_int64(s, 2);
      if (sqlite3_column_type(s, 2) != SQLITE_INTEGER || i < std::numeric_limits<int32_t>::min() ||
          i > std::numeric_limits<int32_t>::max())
        return bad("has no 32-bit integer");
      *value = PrefValue::Int(static_cast<int32_t>(i));
      return {};
    }
    case static_cast<int>(PrefKind::Float): {
      const int type = sqlite3_column_type(s, 3);
      if (type == SQLITE_NULL) {  // SQLite stores a NaN as NULL
        *value = PrefValue::Float(std::numeric_limits<float>::quiet_NaN());
        return {};
      }
      if (type != SQLITE_FLOAT) return bad("has no float");
      *value = PrefValue::Float(static_cast<float>(sqlite3_column_double(s, 3)));
      return {};
    }
    case static_cast<int>(PrefKind::Text):
      if (sqlite3_column_type(s, 4) != SQLITE_TEXT) return bad("has no text");
      *value = PrefValue::Text(ColumnText(s, 4));
      return {};
    default:
      return bad(log::Cat("has unknown kind ", kind));
  }
}

// The first bad row ends the load and may leave earlier rows in the map; Prepare clears them when
// the verdict is a failure.
Verdict LoadRows(sqlite3* db, std::map<std::string, PrefValue, std::less<>>* cache) {
  return Each(db, "SELECT key, kind, ival, fval, sval FROM prefs", "reading the settings",
              [&](sqlite3_stmt* s) {
                std::string key;
                PrefValue value;
                Verdict v = DecodeRow(s, &key, &value);
                if (v.ok()) cache->insert_or_assign(std::move(key), std::move(value));
                return v;
              });
}

// WAL with synchronous=FULL syncs the log on every commit, so an acknowledged
// write survives a power cut; a rollback journal with FULL is the fallback
// where WAL is refused (it is as durable, only slower).
Verdict UseDurableJournal(sqlite3* db, const std::string& label) {
  std::string mode;
  Verdict v = Each(db, "PRAGMA journal_mode=WAL", "choosing the journal", [&](sqlite3_stmt* s) {
    mode = ColumnText(s, 0);
    return Verdict{};
  });
  if (!v.ok()) return v;
  if (sqlite3_stricmp(mode.c_str(), "wal") != 0) {
    log::Warnf("prefs: ", label, " cannot use a write-ahead log (journal mode '", mode,
               "'); using a rollback journal");
    v = Exec(db, "PRAGMA journal_mode=DELETE", "choosing the journal");
    if (!v.ok()) return v;
  }
  // Needed at every opening, because this setting belongs to the connection and is not stored in
  // the file.
  return Exec(db, "PRAGMA synchronous=FULL", "choosing the sync mode");
}

bool KnownKind(PrefKind kind) {
  return kind == PrefKind::Int || kind == PrefKind::Float || kind == PrefKind::Text;
}

// Only the field of the value's kind is stored, so a value reads back the same
// from the cache as from the file.
PrefValue Normalised(const PrefValue& v) {
  switch (v.kind) {
    case PrefKind::Int:
      return PrefValue::Int(v.i);
    case PrefKind::Float:
      return PrefValue::Float(v.f);
    case PrefKind::Text:
      return PrefValue::Text(v.s);
  }
  return v;
}

// Decides whether Set can skip a write. Floats are compared by their bits because a NaN is never
// == to itself, so saving the same NaN again would otherwise write each time.
bool SameStored(const PrefValue& a, const PrefValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case PrefKind::Int:
      return a.i == b.i;
    case PrefKind::Float:
      return std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
    case PrefKind::Text:
      return a.s == b.s;
  }
  return false;
}

}  // namespace

void SqlitePrefStore::StatementDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SqlitePrefStore::SqlitePrefStore(sqlite3* db, std::string label)
    : db_(db), label_(std::move(label)) {}

SqlitePrefStore::~SqlitePrefStore() {
  // Statements must be finalized before the close: sqlite3_close refuses with SQLITE_BUSY while
  // any is left and the connection would stay open.
  upsert_.reset();
  deleteAll_.reset();
  if (db_) sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::CacheOnly() {
  return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(nullptr, "memory"));
}

// Owns db from the first line on: if Prepare fails, the store is destroyed on return and closes
// it, so the caller must not close it again.
SqlitePrefStore::Opening SqlitePrefStore::Attach(sqlite3* db, std::string label, bool durable) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(db, std::move(label)));
  Opening opening = store->Prepare(durable, /*readOnly=*/false);
  if (opening.failure == PrefOpenFailure::None) opening.store = std::move(store);
  return opening;
}

SqlitePrefStore::Opening SqlitePrefStore::AttachReadOnly(sqlite3* db, std::string label) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(db, std::move(label)));
  Opening opening = store->Prepare(/*durable=*/true, /*readOnly=*/true);
  if (opening.failure == PrefOpenFailure::None) opening.store = std::move(store);
  return opening;
}

// Returns only the failure and its text; Attach and AttachReadOnly put the store in on success.
// The order matters: checks and loading only read, while the journal choice and table creation may
// write and so wait for a good verdict.
SqlitePrefStore::Opening SqlitePrefStore::Prepare(bool durable, bool readOnly) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Only reads until the file is known to be good, so that a damaged file is
  // moved aside exactly as it was found.
  Verdict v;
  // Skipped for a memory database, which has just been made and has no file to be damaged.
  if (durable) v = CheckIntegrity(db_);
  bool present = false;
  if (v.ok()) v = CheckShape(db_, &present);
  if (v.ok() && present) v = LoadRows(db_, &cache_);
  if (readOnly) {
    // Everything is in the cache; the file is not touched again this session.
    sqlite3_close(db_);
    // A null db_ keeps the destructor from closing twice and makes Set and Clear work on the cache
    // alone.
    db_ = nullptr;
    if (!v.ok()) cache_.clear();
    return {nullptr, v.failure, std::move(v.problem)};
  }
  if (v.ok() && durable) v = UseDurableJournal(db_, label_);
  if (v.ok() && !present) v = Exec(db_, kCreateTable, "creating the table");
  // Comes after the table is created, since preparing a statement that names a missing table
  // fails.
  for (auto [sql, statement] : {std::pair{kUpsert, &upsert_}, {"DELETE FROM prefs", &deleteAll_}}) {
    if (!v.ok()) break;
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    statement->reset(s);
    if (rc != SQLITE_OK) v = SqlFailure(db_, rc, "preparing the statements");
  }
  if (!v.ok()) cache_.clear();
  return {nullptr, v.failure, std::move(v.problem)};
}

std::string SqlitePrefStore::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  // The message is copied before the reset and clearing below. Those leave the statement ready for
  // its next use, with no old values in columns the next Set does not bind and no pointers to
  // strings that are gone.
  std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return message;
}

// Never asks SQLite, and returns a copy, so the result stays valid after the lock is released and
// the key is changed.
std::optional<PrefValue> SqlitePrefStore::Get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = cache_.find(key);
  if (it == cache_.end()) return std::nullopt;
  return it->second;
}

// Writes through: the row is saved first and the cache follows only on success, so after a failed
// save Get still returns the old value. Returns true without a connection as well, when the value
// lasts for this session only.
bool SqlitePrefStore::Set(std::string_view key, const PrefValue& value) {
  if (!KnownKind(value.kind)) {
    log::Errorf("prefs: refused '", key, "': unknown kind ", static_cast<int>(value.kind));
    return false;
  }
  const PrefValue stored = Normalised(value);
  std::lock_guard lock(mutex_);
  auto it = cache_.find(key);
  if (it != cache_.end() && SameStored(it->second, stored)) return true;  // already on disk
  if (db_) {
    sqlite3_stmt* s = upsert_.get();
    // An empty string_view may have a null data pointer, which SQLite would bind as NULL and the
    // NOT NULL key would reject. SQLITE_STATIC makes no copy, so key and stored must outlive Run,
    // which drops the bindings.
    sqlite3_bind_text64(s, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
    sqlite3_bind_int(s, 2, static_cast<int>(stored.kind));
    if (stored.kind == PrefKind::Int) sqlite3_bind_int(s, 3, stored.i);
    // Every float fits a double exactly, so DecodeRow's narrowing gives back the same number.
    if (stored.kind == PrefKind::Float) sqlite3_bind_double(s, 4, stored.f);
    if (stored.kind == PrefKind::Text)
      sqlite3_bind_text64(s, 5, stored.s.data(), stored.s.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (std::string error = Run(s); !error.empty()) {
      log::Errorf("prefs: could not save '", key, "' in ", label_, ": ", error);
      return false;
    }
  }
  if (it != cache_.end())
    it->second = stored;
  else
    cache_.emplace(std::string(key), stored);
  return true;
}

// Same order as in Set: if the DELETE fails, the cache keeps its entries and still agrees with the
// table.
bool SqlitePrefStore::Clear() {
  std::lock_guard lock(mutex_);
  if (std::string error = db_ ? Run(deleteAll_.get()) : std::string(); !error.empty()) {
    log::Errorf("prefs: could not clear ", label_, ": ", error);
    return false;
  }
  cache_.clear();
  return true;
}

// The keys are copied under the lock and come out sorted, in the map's order.
std::vector<std::string> SqlitePrefStore::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(cache_.size());
  for (const auto& [key, value] : cache_) keys.push_back(key);
  return keys;
}

}  // namespace rl
