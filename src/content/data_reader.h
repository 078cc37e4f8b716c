#pragma once
// What every data table of the game (levels, store, menu, daily rewards, more games) needs to
// be read safely: the file's text from the assets folder, and a reader that checks each field
// and keeps the first complaint, naming the file, the entry and the field
// ("store.json: weapons[2].price: must be between 0 and 1000000, is -5").
#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace rl {

/// A file under the game's assets folder: $RIDGELINE_ASSETS when set, else the folder given to
/// SetAssetRoot (the program's own, beside its binary), else the one the build came from.
std::string AssetPath(const std::string& relative);
/// The assets folder the program found for itself; empty: none.
void SetAssetRoot(std::string root);

/// The whole text of assets/`relative`; nothing when it cannot be read, with `error` set to
/// "<path>: cannot be read".
std::optional<std::string> ReadAssetText(const std::string& relative, std::string& error);

class DataReader {
 public:
  /// `error` receives the first complaint; it is cleared here.
  DataReader(std::string file, std::string& error);

  /// Parses the file's text; a text that is not JSON is the complaint "the file: ...".
  std::optional<Value> Parse(const std::string& text);

  /// Records the complaint unless an earlier one stands; always false, so callers can return it.
  bool Fail(const std::string& where, const std::string& what);

  /// The field `name` of `record`; null (with the complaint) when the record is not an object
  /// or lacks it. `where` is the record's place ("missions[0]"), empty at the top level.
  const Value* Field(const Value& record, const std::string& where, const std::string& name);

  bool Integer(const Value& record, const std::string& where, const std::string& name, int& out,
               int min = INT_MIN, int max = INT_MAX);
  bool Number(const Value& record, const std::string& where, const std::string& name, float& out,
              float min, float max);
  bool Bool(const Value& record, const std::string& where, const std::string& name, bool& out);
  /// A text that is not empty.
  bool Text(const Value& record, const std::string& where, const std::string& name,
            std::string& out);
  /// A text that is one of `allowed`.
  bool Choice(const Value& record, const std::string& where, const std::string& name,
              const std::vector<std::string>& allowed, std::string& out);
  /// A list of `minSize` to `maxSize` entries.
  const Value::Array* List(const Value& record, const std::string& where, const std::string& name,
                           std::size_t minSize = 0, std::size_t maxSize = SIZE_MAX);

  /// The place of field `name` inside `where` ("missions[0].name", or "name" at the top).
  static std::string At(const std::string& where, const std::string& name);

 private:
  std::string file_;
  std::string& error_;
};

}  // namespace rl
