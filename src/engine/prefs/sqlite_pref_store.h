#pragma once
// The SQLite preference backend: one table, every row also held in memory so
// that reads cost no SQL (some keys are read every frame).
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rl {

/// Why a connection could not become a store.
enum class PrefOpenFailure {
  None,
  Damaged,      ///< SQLite read the file and found it broken or of another shape: move it aside
  Foreign,      ///< a sound database that holds tables other than ours: move it aside
  Unavailable,  ///< the file may be fine but cannot be used now (busy, disk full, no memory)
};

class SqlitePrefStore final : public PrefStore {
 public:
  struct Opening {
    std::unique_ptr<SqlitePrefStore> store;  ///< null on failure
    PrefOpenFailure failure = PrefOpenFailure::None;
    std::string problem;  ///< what was wrong, for the log
  };

  /// Takes ownership of an open connection (closing it on failure), checks the
  /// file (integrity, table shape, every row) and loads every row. With
  /// `durable`, switches to WAL with synchronous=FULL so that a write is on
  /// disk before Set returns. `label` names the database in log lines.
  static Opening Attach(sqlite3* db, std::string label, bool durable);

  /// Like Attach for a file this process may read but not write: checks it and loads every row,
  /// then lets the connection go. The store shows what was saved and keeps changes in memory
  /// only, for this session.
  static Opening AttachReadOnly(sqlite3* db, std::string label);

  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  /// A store with no database behind it, for when not even SQLite in memory opens.
  static std::unique_ptr<SqlitePrefStore> CacheOnly();

  std::optional<PrefValue> Get(std::string_view key) const override;
  bool Set(std::string_view key, const PrefValue& value) override;
  bool Clear() override;
  std::vector<std::string> Keys() const override;

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  SqlitePrefStore(sqlite3* db, std::string label);
  Opening Prepare(bool durable, bool readOnly);
  std::string Run(sqlite3_stmt* statement);  // empty, or SQLite's reason for refusing

  sqlite3* db_ = nullptr;
  std::string label_;
  Statement upsert_;
  Statement deleteAll_;
  mutable std::mutex mutex_;  // guards the cache and the statements
  std::map<std::string, PrefValue, std::less<>> cache_;
};

}  // namespace rl
