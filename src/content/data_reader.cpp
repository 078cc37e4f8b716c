/*
 * Loads asset files as text and checks the parsed JSON field by field, so that a table's own
 * parser only has to chain calls and stop at the first false. A typed getter finds its value
 * through Field, tests type and then range, and writes its output only when all tests pass, so a
 * failed call leaves the caller's variable as it was. Complaints go through Fail into a string
 * owned by the caller, which must outlive the reader. Pointers handed out by Field and List lead
 * into the parsed Value and are good only while it lives.
 */
#include "content/data_reader.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/scene.h"

#ifndef RIDGELINE_ASSETS_DIR
// A relative path, so this fallback is resolved against the working directory of the process.
#define RIDGELINE_ASSETS_DIR "assets"
#endif

namespace rl {

namespace {

// Held inside a function so that it is constructed on first use, whatever the order in which other
// static objects are set up.
std::string& AssetRoot() {
  static std::string root;
  return root;
}

// The stream's default of six significant digits keeps bounds readable: 0.1f widened to double
// prints as 0.1, not 0.10000000149. Large values turn to exponents, 1000000 printing as 1e+06.
std::string Num(double d) {
  std::ostringstream s;
  s << d;
  return s.str();
}

}  // namespace

void SetAssetRoot(std::string root) { AssetRoot() = std::move(root); }

// Worked out afresh on each call, so a later SetAssetRoot affects the next file read.
std::string AssetPath(const std::string& relative) {
  const char* env = std::getenv("RIDGELINE_ASSETS");
  const std::string& found = AssetRoot();
  // A variable that is set but empty counts as not set; otherwise paths would start at the
  // filesystem root.
  const std::string root = env && *env ? env : !found.empty() ? found : RIDGELINE_ASSETS_DIR;
  return root + "/" + relative;
}

std::optional<std::string> ReadAssetText(const std::string& relative, std::string& error) {
  const std::string path = AssetPath(relative);
  // Only a regular file of a bounded size is read: a pipe or a device would never end.
  std::error_code ec;
  // Links are followed, so a link to a regular file passes. A path that does not exist is let
  // through here and reported by the failed open below.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = path + ": is not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string text;
  char chunk[64 * 1024];
  // The last, short chunk makes read() fail yet still delivers bytes, hence the gcount test. A
  // file of 100000 bytes comes as 65536, then 34464, then 0, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk rather than once at the end, so an oversized file is given up at
    // most one chunk past the limit. Exactly kMostDataFileBytes is still accepted.
    if (text.size() > kMostDataFileBytes) {
      error = path + ": is larger than " + std::to_string(kMostDataFileBytes) +
              " bytes, more than any table needs";
      return std::nullopt;
    }
  }
  return text;
}

void LogDataError(std::string_view error, std::string_view instead) {
  const std::string scene = Scenes::Current().name;
  log::Errorf(scene.empty() ? "" : scene + ": ", error, instead.empty() ? "" : "; ", instead);
}

DataReader::DataReader(std::string file, std::string& error)
    : file_(std::move(file)), error_(error) {
  // Fail writes only into an empty string, so text left over from an earlier use would hide this
  // reader's complaints.
  error_.clear();
}

std::optional<Value> DataReader::Parse(const std::string& text) {
  std::size_t failedAt = 0;
  std::optional<Value> root = Value::ParseJson(text, failedAt);
  if (root) return root;
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < failedAt && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;  // columns count characters, not the bytes of one
    }
  }
  Fail("the file", "is not valid JSON (line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ")");
  return std::nullopt;
}

bool DataReader::Fail(const std::string& where, const std::string& what) {
  // The first complaint is the one kept because later ones may merely follow from it.
  if (error_.empty()) error_ = file_ + ": " + where + ": " + what;
  return false;
}

std::string DataReader::At(const std::string& where, const std::string& name) {
  return where.empty() ? name : where + "." + name;
}

const Value* DataReader::Field(const Value& record, const std::string& where,
                               const std::string& name) {
  if (!record.isRecord())
    return Fail(where.empty() ? "top level" : where, "expected an object"), nullptr;
  // A linear search that takes the first entry of that name; names are compared exactly, case
  // included.
  for (const auto& [key, value] : record.asRecord())
    if (key == name) return &value;
  Fail(At(where, name), "missing");
  return nullptr;
}

bool DataReader::Integer(const Value& record, const std::string& where, const std::string& name,
                         int& out, int min, int max) {
  const Value* v = Field(record, where, name);
  if (!v) return false;
  if (!v->isInt()) return Fail(At(where, name), "expected a whole number");
  // Compared at 64 bits before narrowing: 4294967297 cut to an int would be 1 and could slip
  // through the range.
  const std::int64_t i = v->asInt();
  if (i < min || i > max)
    return Fail(At(where, name), "must be between " + std::to_string(min) + " and " +
                                     std::to_string(max) + ", is " + std::to_string(i));
  out = static_cast<int>(i);
  return true;
}

bool DataReader::Number(const Value& record, const std::string& where, const std::string& name,
                        float& out, float min, float max) {
  const Value* v = Field(record, where, name);
  if (!v) return false;
  if (!v->isNumber()) return Fail(At(where, name), "expected a number");
  const double d = v->asDouble();
  // Must come before the range test, since NaN compares false with both bounds and would pass it.
  if (!std::isfinite(d)) return Fail(At(where, name), "expected a finite number");
  if (d < min || d > max)
    return Fail(At(where, name),
                "must be between " + Num(min) + " and " + Num(max) + ", is " + Num(d));
  // Rounding cannot leave the range, as both bounds are floats themselves.
  out = static_cast<float>(d);
  return true;
}

bool DataReader::Bool(const Value& record, const std::string& where, const std::string& name,
                      bool& out) {
  const Value* v = Field(record, where, name);
  if (!v) return false;
  if (!v->isBool()) return Fail(At(where, name), "expected true or false");
  out = v->asBool();
  return true;
}

bool DataReader::CheckText(const Value* v, const std::string& at, std::size_t minBytes,
                           std::size_t maxBytes, std::string& out) {
  // Null means Field has already recorded why, so nothing is added here.
  if (!v) return false;
  if (!v->isString() || v->asString().size() < minBytes)
    return Fail(at, minBytes > 0 ? "expected a text that is not empty" : "expected a text");
  // The limit is in bytes of UTF-8, so 40 bytes hold only 20 characters of two bytes each.
  if (v->asString().size() > maxBytes)
    return Fail(at, "is " + std::to_string(v->asString().size()) + " bytes long, at most " +
                        std::to_string(maxBytes) + " fit");
  out = v->asString();
  return true;
}

bool DataReader::Text(const Value& record, const std::string& where, const std::string& name,
                      std::string& out, std::size_t maxBytes) {
  return CheckText(Field(record, where, name), At(where, name), 1, maxBytes, out);
}

bool DataReader::TextOrEmpty(const Value& record, const std::string& where, const std::string& name,
                             std::string& out, std::size_t maxBytes) {
  return CheckText(Field(record, where, name), At(where, name), 0, maxBytes, out);
}

bool DataReader::Placement(const Value& v, const std::string& where, float half, glm::vec2& out) {
  // The order matters: the elements are touched only once the value is known to be an array of
  // two.
  if (!v.isArray() || v.asArray().size() != 2 || !v.asArray()[0].isNumber() ||
      !v.asArray()[1].isNumber())
    return Fail(where, "expected a placement [x, z]");
  const double x = v.asArray()[0].asDouble(), z = v.asArray()[1].asDouble();
  if (!std::isfinite(x) || !std::isfinite(z))
    return Fail(where, "expected a placement of finite numbers");
  // The edge itself is refused: with `half` 50, an x of 50 fails and 49.5 passes.
  if (std::abs(x) >= half || std::abs(z) >= half)
    return Fail(where, "[" + Num(x) + ", " + Num(z) + "] is outside the level's world (x and z " +
                           "must lie between -" + Num(half) + " and " + Num(half) + ")");
  out = {static_cast<float>(x), static_cast<float>(z)};
  return true;
}

bool DataReader::Choice(const Value& record, const std::string& where, const std::string& name,
                        const std::vector<std::string>& allowed, std::string& out) {
  const Value* v = Field(record, where, name);
  if (!v) return false;
  if (v->isString())
    for (const std::string& a : allowed)
      if (a == v->asString()) return out = a, true;
  // Reached by a text that matches nothing and by a value that is no text at all; both get the
  // same list of choices.
  std::string list;
  for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
  return Fail(At(where, name), "expected one of " + list);
}

const Value::Array* DataReader::List(const Value& record, const std::string& where,
                                     const std::string& name, std::size_t minSize,
                                     std::size_t maxSize) {
  const Value* v = Field(record, where, name);
  if (!v) return nullptr;
  if (!v->isArray()) return Fail(At(where, name), "expected a list"), nullptr;
  const std::size_t n = v->asArray().size();
  if (n >= minSize && n <= maxSize) return &v->asArray();
  const std::string have = std::to_string(n), least = std::to_string(minSize);
  // SIZE_MAX stands for no upper limit, so only too few entries can lead here. With a minimum of 0
  // only too many can. The last branch covers both: 15 entries where 1 to 14 are allowed gives
  // "needs 1 to 14 entries, has 15".
  if (maxSize == SIZE_MAX)
    Fail(At(where, name), "needs at least " + least + " entries");
  else if (minSize == 0)
    Fail(At(where, name), "has " + have + " entries, at most " + std::to_string(maxSize) + " fit");
  else
    Fail(At(where, name),
         "needs " + least + " to " + std::to_string(maxSize) + " entries, has " + have);
  return nullptr;
}

}  // namespace rl
