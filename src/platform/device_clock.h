#pragma once
// The device's calendar clock: the local date and time the player sees, to the second, and the
// date-time arithmetic the daily reward needs. Tests replace the clock with their own.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/type_info.h"

namespace rl {

/// A local calendar date and time to the second, with no time zone attached (what the device's
/// clock shows). Years 1 to 9999; arithmetic past either end stops at that end.
class DateTime {
 public:
  /// 0001-01-01 00:00:00, the earliest representable moment.
  static DateTime MinValue() { return DateTime(0); }
  /// 9999-12-31 23:59:59, the latest.
  static DateTime MaxValue();
  /// The moment of these calendar parts; nothing when a part is out of its range (month 13,
  /// 30 February, hour 24...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute,
                                           int second);
  /// Reads the text form of ToText ("2026-12-23 07:05:09"); nothing for any other text.
  static std::optional<DateTime> Parse(std::string_view text);

  DateTime() = default;

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

  /// Whole seconds since MinValue.
  std::int64_t ticks() const { return seconds_; }
  /// This moment moved by `seconds` (negative goes back), kept between MinValue and MaxValue.
  DateTime AddSeconds(std::int64_t seconds) const;
  /// Seconds from `other` to this moment (negative when this one is earlier).
  std::int64_t SecondsSince(const DateTime& other) const { return seconds_ - other.seconds_; }
  /// "YYYY-MM-DD HH:MM:SS", the same in every language the device may use.
  std::string ToText() const;

  auto operator<=>(const DateTime&) const = default;

 private:
  explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}
  struct Civil {
    int year, month, day;
  };
  Civil civil() const;
  std::int64_t seconds_ = 0;
};

/// The device's local date and time now.
class DeviceClock {
 public:
  /// The local date-time now, from the system clock unless a test source is set.
  static DateTime Now();
  /// Replaces the clock (tests, scripted runs); an empty function restores the system clock.
  static void SetSource(std::function<DateTime()> source);
};

/// A date-time travels as its text form (the driver reads and sets it as text).
template <>
struct ValueTraits<DateTime> {
  static Value To(const DateTime& d) { return Value(d.ToText()); }
  static bool From(const Value& v, DateTime& out) {
    if (!v.isString()) return false;
    std::optional<DateTime> parsed = DateTime::Parse(v.asString());
    if (!parsed) return false;
    out = *parsed;
    return true;
  }
};

}  // namespace rl
