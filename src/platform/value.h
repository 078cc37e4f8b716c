#pragma once
// A small dynamic value: what described fields and named operations exchange
// with the scenario driver, the data loaders and delayed calls by name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rl {

class Value {
 public:
  using Array = std::vector<Value>;
  using Record = std::vector<std::pair<std::string, Value>>;  // keeps field order

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(std::int64_t i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  static Value MakeRecord(Record r) {
    Value v;
    v.v_ = std::move(r);
    return v;
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isDouble() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isArray() const { return std::holds_alternative<Array>(v_); }
  bool isRecord() const { return std::holds_alternative<Record>(v_); }

  bool asBool() const { return isBool() ? std::get<bool>(v_) : (isNumber() && asDouble() != 0); }
  std::int64_t asInt() const;
  double asDouble() const;
  const std::string& asString() const;
  const Array& asArray() const;
  const Record& asRecord() const;

  /// Compact JSON text: numbers, booleans, texts, null, arrays, records as objects.
  std::string ToJson() const;
  /// Parses one JSON value (the whole text); nullopt when malformed.
  static std::optional<Value> ParseJson(std::string_view text);
  /// The same; when malformed, `failedAt` receives the byte offset where reading stopped.
  static std::optional<Value> ParseJson(std::string_view text, std::size_t& failedAt);

  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Record> v_;
};

/// Appends text as a JSON string literal (quotes and escapes included).
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace rl
