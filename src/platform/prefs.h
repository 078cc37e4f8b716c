#pragma once
// The persisted settings store: a flat map from text key to one integer, float
// or text. It is the game's only saved state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

enum class PrefKind { Int = 0, Float = 1, Text = 2 };

struct PrefValue {
  PrefKind kind = PrefKind::Int;
  std::int32_t i = 0;
  float f = 0.0f;
  std::string s;

  static PrefValue Int(std::int32_t v) { return {PrefKind::Int, v, 0.0f, {}}; }
  static PrefValue Float(float v) { return {PrefKind::Float, 0, v, {}}; }
  static PrefValue Text(std::string v) { return {PrefKind::Text, 0, 0.0f, std::move(v)}; }
  bool operator==(const PrefValue&) const = default;
};

/// A backend of the store. Set returns only once the value is durable (a crash
/// or power cut right after it cannot lose it); false means the write was refused.
class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
  virtual bool Set(std::string_view key, const PrefValue& value) = 0;
  /// Empties the store (test and scenario set-up only; the game never deletes keys).
  virtual bool Clear() = 0;
  virtual std::vector<std::string> Keys() const = 0;
};

/// The store the game reads and writes: every read names its default, and a
/// key stored with another kind than the one asked for reads as the default.
class Prefs {
 public:
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);

  /// The raw stored value, for the scenario driver; empty when absent.
  static std::optional<PrefValue> GetRaw(std::string_view key);
  static void DeleteAll();

  /// The active backend; with none set, a process-local memory store is used.
  static void SetStore(PrefStore* store);
  static PrefStore& Store();
};

/// SQLite kept in memory: the test backend.
std::unique_ptr<PrefStore> OpenMemoryPrefStore();

/// SQLite file: the real backend, made (and kept) mode 0600. A file that SQLite
/// reads and finds damaged, or that holds tables other than the game's, is moved
/// aside (same folder, name + ".damaged-<time>") with a warning and a fresh store
/// is started. A file this process may read but not write is shown as saved, with
/// changes kept for the session only (a warning says so); one it may not read, or
/// something that is not a file, is left alone and the session starts from
/// defaults in memory (an error names the file and the cause). Never returns null.
std::unique_ptr<PrefStore> OpenFilePrefStore(const std::string& path);

}  // namespace rl
