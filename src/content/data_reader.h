#pragma once
// What every data table of the game (levels, store, menu, daily rewards, more games) needs to
// be read safely: the file's text from the assets folder, and a reader that checks each field
// and keeps the first complaint, naming the file, the entry and the field
// ("<assets>/data/store.json: weapons[2].price: must be between 0 and 1000000, is -5").
//
// Every table names its file by one rule: the path it was read from (AssetPath), and every
// text, count and number a table holds has a stated bound, so no file can make the game hold
// or draw more than it was made for.
#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/value.h"

namespace rl {

/// A file under the game's assets folder: $RIDGELINE_ASSETS when set, else the folder given to
/// SetAssetRoot (the program's own, beside its binary), else the one the build came from.
std::string AssetPath(const std::string& relative);
/// The assets folder the program found for itself; empty: none.
void SetAssetRoot(std::string root);

/// The largest data file read (100 times the level table we ship).
inline constexpr std::size_t kMostDataFileBytes = 4 * 1024 * 1024;

/// The whole text of assets/`relative`; nothing when it cannot be read, is not a regular file
/// or holds more than kMostDataFileBytes, with `error` set to "<path>: what".
std::optional<std::string> ReadAssetText(const std::string& relative, std::string& error);

/// Logs a table's complaint as an error, prefixed with the scene being built (the one that
/// read the file) when there is one, and followed by what the game does instead:
/// "Main_MenuS: <assets>/data/menu.json: missions[1].price: ...; locked missions cannot be
/// bought".
void LogDataError(std::string_view error, std::string_view instead);

/// Bounds shared by the tables.
inline constexpr std::size_t kMostNameBytes = 40;       ///< names and captions shown on a button
inline constexpr std::size_t kMostKeyBytes = 64;        ///< stored-setting keys and picture names
inline constexpr std::size_t kMostLinkBytes = 2048;     ///< web addresses
inline constexpr std::size_t kMostBriefingBytes = 600;  ///< the typed mission briefing

class DataReader {
 public:
  /// `error` receives the first complaint; it is cleared here.
  DataReader(std::string file, std::string& error);

  /// Parses the file's text; a text that is not JSON is the complaint
  /// "the file: is not valid JSON (line L, column C)", naming where reading stopped.
  std::optional<Value> Parse(const std::string& text);

  /// Records the complaint unless an earlier one stands; always false, so callers can return it.
  bool Fail(const std::string& where, const std::string& what);

  /// The field `name` of `record`; null (with the complaint) when the record is not an object
  /// or lacks it. `where` is the record's place ("missions[0]"), empty at the top level.
  const Value* Field(const Value& record, const std::string& where, const std::string& name);

  bool Integer(const Value& record, const std::string& where, const std::string& name, int& out,
               int min, int max);
  /// A finite number from `min` to `max`.
  bool Number(const Value& record, const std::string& where, const std::string& name, float& out,
              float min, float max);
  bool Bool(const Value& record, const std::string& where, const std::string& name, bool& out);
  /// A text of 1 to `maxBytes` bytes.
  bool Text(const Value& record, const std::string& where, const std::string& name,
            std::string& out, std::size_t maxBytes);
  /// A text of 0 to `maxBytes` bytes.
  bool TextOrEmpty(const Value& record, const std::string& where, const std::string& name,
                   std::string& out, std::size_t maxBytes);
  /// A text that is one of `allowed`.
  bool Choice(const Value& record, const std::string& where, const std::string& name,
              const std::vector<std::string>& allowed, std::string& out);
  /// A list of `minSize` to `maxSize` entries.
  const Value::Array* List(const Value& record, const std::string& where, const std::string& name,
                           std::size_t minSize, std::size_t maxSize);
  /// A ground placement [x, z] (the value `v` at place `where`), finite and strictly inside
  /// the square of half size `half` around the world's centre.
  bool Placement(const Value& v, const std::string& where, float half, glm::vec2& out);

  /// The place of field `name` inside `where` ("missions[0].name", or "name" at the top).
  static std::string At(const std::string& where, const std::string& name);

 private:
  bool CheckText(const Value* v, const std::string& at, std::size_t minBytes, std::size_t maxBytes,
                 std::string& out);

  std::string file_;
  std::string& error_;
};

}  // namespace rl
