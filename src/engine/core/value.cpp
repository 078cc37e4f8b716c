/*
 * Turns JSON text into Value trees and back, and reads a Value as a plain C++ type, with a neutral
 * default when it holds something else. Parsing moves one cursor forward through the text: each
 * step looks at the character under it, steps past what it accepts and otherwise returns a failure
 * that ends the whole parse. The public entry then insists that only white space is left. Writing
 * is the same recursion in the other direction, with string values and record keys sharing one
 * escaping routine.
 */
#include "platform/value.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rl {
namespace {
// The accessors return references, so a Value of another type needs something that outlives the
// call to refer to; these three serve for that.
const std::string kEmpty;
const Value::Array kEmptyArray;
const Value::Record kEmptyRecord;

struct Parser {
  std::string_view s;
  size_t i = 0;

  void SkipSpace() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  // The cursor moves only on a full match. substr clips at the end of the text, so a cut-off word
  // such as "tru" simply compares unequal.
  bool Literal(std::string_view word) {
    if (s.substr(i, word.size()) != word) return false;
    i += word.size();
    return true;
  }
  // Splits the code point into groups of six bits behind a lead byte that tells the length. U+20AC
  // takes the three-byte branch: E0 | 2 gives E2, 80 | 02 gives 82 and 80 | 2C gives AC.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // The length is checked first, so the loop reads four characters without a bound of its own.
  // Each digit shifts the earlier ones up by four bits: "20AC" passes through 2, 20 and 20A.
  bool Hex4(unsigned& cp) {
    if (i + 4 > s.size()) return false;
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s[i++];
      cp <<= 4;
      if (c >= '0' && c <= '9')
        cp |= c - '0';
      else if (c >= 'a' && c <= 'f')
        cp |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        cp |= c - 'A' + 10;
      else
        return false;
    }
    return true;
  }
  std::optional<std::string> String() {
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    ++i;
    std::string out;
    while (i < s.size()) {
      char c = s[i++];
      if (c == '"') return out;
      // A raw line break or other control character inside a string fails the parse. The cast
      // matters where char is signed: bytes from 0x80 up would be negative and be refused here
      // too.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) return std::nullopt;
      char e = s[i++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp;
          if (!Hex4(cp)) return std::nullopt;
          if (cp >= 0xD800 && cp < 0xDC00 && Literal("\\u")) {
            unsigned lo;
            if (!Hex4(lo) || lo < 0xDC00 || lo >= 0xE000) return std::nullopt;
            // Each half of the pair carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }
  std::optional<Value> Number() {
    size_t start = i;
    if (i < s.size() && s[i] == '-') ++i;
    if (i >= s.size() || !(s[i] >= '0' && s[i] <= '9')) return std::nullopt;
    bool isFloat = false;
    // Collects every character that could belong to a number and leaves the grammar to strtoll and
    // strtod. "1-2" is taken whole, then fails because the conversion stops before the end.
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' ||
                            s[i] == 'E' || s[i] == '+' || s[i] == '-')) {
      if (s[i] == '.' || s[i] == 'e' || s[i] == 'E') isFloat = true;
      ++i;
    }
    std::string text(s.substr(start, i - start));
    char* end = nullptr;
    if (!isFloat) {
      // A successful strtoll leaves errno alone, so an old ERANGE would otherwise be mistaken for
      // this number's.
      errno = 0;
      long long v = std::strtoll(text.c_str(), &end, 10);
      if (!end || *end != 0) return std::nullopt;
      // Beyond 64 bits the number is still a number: it travels as a double
      // rather than as the saturated limit, so a range check sees it.
      if (errno != ERANGE) return Value(static_cast<std::int64_t>(v));
      end = nullptr;
    }
    double d = std::strtod(text.c_str(), &end);
    if (!end || *end != 0) return std::nullopt;
    return Value(d);
  }
  std::optional<Value> Parse(int depth = 0) {
    // Depth counts the containers around a value, so 64 is the deepest accepted. The bound keeps
    // hostile or broken nesting from using up the stack.
    if (depth > 64) return std::nullopt;
    SkipSpace();
    if (i >= s.size()) return std::nullopt;
    char c = s[i];
    if (c == 'n') return Literal("null") ? std::optional<Value>(Value()) : std::nullopt;
    if (c == 't') return Literal("true") ? std::optional<Value>(Value(true)) : std::nullopt;
    if (c == 'f') return Literal("false") ? std::optional<Value>(Value(false)) : std::nullopt;
    if (c == '"') {
      auto str = String();
      if (!str) return std::nullopt;
      return Value(std::move(*str));
    }
    if (c == '[') {
      ++i;
      Value::Array arr;
      SkipSpace();
      if (i < s.size() && s[i] == ']') {
        ++i;
        return Value(std::move(arr));
      }
      while (true) {
        auto v = Parse(depth + 1);
        if (!v) return std::nullopt;
        arr.push_back(std::move(*v));
        SkipSpace();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == ']') {
          ++i;
          return Value(std::move(arr));
        }
        return std::nullopt;
      }
    }
    if (c == '{') {
      ++i;
      Value::Record rec;
      SkipSpace();
      if (i < s.size() && s[i] == '}') {
        ++i;
        return Value::MakeRecord(std::move(rec));
      }
      while (true) {
        SkipSpace();
        auto key = String();
        // After a comma this demands another key, so a trailing comma fails. In an array the same
        // happens when Parse meets the closing bracket and hands it to Number.
        if (!key) return std::nullopt;
        SkipSpace();
        if (i >= s.size() || s[i] != ':') return std::nullopt;
        ++i;
        auto v = Parse(depth + 1);
        if (!v) return std::nullopt;
        // Duplicate keys are all kept, in the order of the text.
        rec.emplace_back(std::move(*key), std::move(*v));
        SkipSpace();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == '}') {
          ++i;
          return Value::MakeRecord(std::move(rec));
        }
        return std::nullopt;
      }
    }
    return Number();
  }
};
}  // namespace

// A double loses its fraction toward zero: 2.9 gives 2 and -2.9 gives -2. Strings are not parsed;
// they give 0, as null and containers do.
std::int64_t Value::asInt() const {
  if (isInt()) return std::get<std::int64_t>(v_);
  if (isDouble()) return static_cast<std::int64_t>(std::get<double>(v_));
  if (isBool()) return std::get<bool>(v_) ? 1 : 0;
  return 0;
}

double Value::asDouble() const {
  if (isDouble()) return std::get<double>(v_);
  if (isInt()) return static_cast<double>(std::get<std::int64_t>(v_));
  if (isBool()) return std::get<bool>(v_) ? 1.0 : 0.0;
  return 0.0;
}

const std::string& Value::asString() const {
  return isString() ? std::get<std::string>(v_) : kEmpty;
}
const Value::Array& Value::asArray() const { return isArray() ? std::get<Array>(v_) : kEmptyArray; }
const Value::Record& Value::asRecord() const {
  return isRecord() ? std::get<Record>(v_) : kEmptyRecord;
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string Value::ToJson() const {
  std::string out;
  if (isNull()) return "null";
  if (isBool()) return asBool() ? "true" : "false";
  if (isInt()) return std::to_string(asInt());
  if (isDouble()) {
    double d = asDouble();
    // JSON has no spelling for infinity or NaN, so such a value reads back as null and not as a
    // number.
    if (!std::isfinite(d)) return "null";
    // Shortest text that reads back as the same float where the value came from one.
    char buf[32];
    // 0.1f is held as about 0.10000000149; six digits print "0.1", which rounds to the same float,
    // so the loop stops at once. Seventeen digits are enough for any double, so the last round
    // always matches.
    for (int precision = 6; precision <= 17; ++precision) {
      std::snprintf(buf, sizeof buf, "%.*g", precision, d);
      double back = std::strtod(buf, nullptr);
      if (back == d || static_cast<float>(back) == static_cast<float>(d)) break;
    }
    return buf;
  }
  if (isString()) {
    AppendJsonString(out, asString());
    return out;
  }
  if (isArray()) {
    out += '[';
    bool first = true;
    for (const auto& v : asArray()) {
      if (!first) out += ',';
      first = false;
      out += v.ToJson();
    }
    out += ']';
    return out;
  }
  out += '{';
  bool first = true;
  for (const auto& [k, v] : asRecord()) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, k);
    out += ':';
    out += v.ToJson();
  }
  out += '}';
  return out;
}

std::optional<Value> Value::ParseJson(std::string_view text) {
  std::size_t failedAt = 0;
  return ParseJson(text, failedAt);
}

// Writes failedAt only on failure. For "1 2" the number parses, the space is skipped and the
// cursor stops at 2 with one byte left, so the result is nullopt and failedAt is 2.
std::optional<Value> Value::ParseJson(std::string_view text, std::size_t& failedAt) {
  Parser p{text};
  auto v = p.Parse();
  if (v) p.SkipSpace();
  if (!v || p.i != text.size()) {
    failedAt = std::min(p.i, text.size());
    return std::nullopt;
  }
  return v;
}

}  // namespace rl
