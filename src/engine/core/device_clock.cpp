/*
 * Keeps a date and time as one count of seconds from 0001-01-01 00:00:00 in the proleptic
 * Gregorian calendar. FromParts checks calendar fields and turns them into that count, for Parse
 * and for the system clock reading alike; civil turns the count back into a date for the getters
 * and ToText. DeviceClock::Now asks a replaceable source first and falls back on local system
 * time.
 */
#include "platform/device_clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace rl {

namespace {

constexpr std::int64_t kDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (the usual era arithmetic).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before. 1970-01-01 becomes year 1969, era 4, year 369 of it, day 306, and 584388 +
  // 135080 - 719468 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr std::int64_t kFirstDay = DaysFromCivil(1, 1, 1);
// The last second of 9999-12-31: 3652059 days of 86400 seconds, less one, is 315537897599.
constexpr std::int64_t kLastSecond = (DaysFromCivil(9999, 12, 31) - kFirstDay + 1) * kDay - 1;

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::function<DateTime()>& Source() {
  static std::function<DateTime()> source;
  return source;
}

DateTime SystemNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (!::localtime_r(&now, &local)) return DateTime::MinValue();
  // A leap second reads as the last ordinary second of its minute.
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, std::min(local.tm_sec, 59))
      .value_or(DateTime::MinValue());
}

}  // namespace

DateTime DateTime::MaxValue() { return DateTime(kLastSecond); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
  // The month is checked before the day, because DaysInMonth indexes its table with it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  const std::int64_t days = DaysFromCivil(year, month, day) - kFirstDay;
  return DateTime(days * kDay + hour * 3600 + minute * 60 + second);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // Exactly "YYYY-MM-DD HH:MM:SS": fixed widths, digits only, nothing before or after.
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A '0' in the shape stands for any digit; the other characters must match exactly.
    if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  auto number = [&](size_t at, size_t width) {
    int n = 0;
    for (size_t i = at; i < at + width; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  // A text of the right shape can still be refused here, such as 2023-02-29 00:00:00.
  return FromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                   number(17, 2));
}

DateTime::Civil DateTime::civil() const {
  // Undoes DaysFromCivil, again with years from March. Second 0 gives z = 306, so mp = 10, d = 1
  // and m = 1, and the year goes from 0 to 1 because January belongs to the next calendar year.
  std::int64_t z = seconds_ / kDay + kFirstDay + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

int DateTime::year() const { return civil().year; }
int DateTime::month() const { return civil().month; }
int DateTime::day() const { return civil().day; }
int DateTime::hour() const { return static_cast<int>(seconds_ % kDay / 3600); }
int DateTime::minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
int DateTime::second() const { return static_cast<int>(seconds_ % 60); }

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
  // Both values are far inside the 64-bit range, so the sum cannot overflow before the clamp.
  const std::int64_t limit = kLastSecond;
  // Shortening the step changes no result, since a step of `limit` already reaches either end from
  // anywhere.
  seconds = std::clamp<std::int64_t>(seconds, -limit, limit);
  return DateTime(std::clamp<std::int64_t>(seconds_ + seconds, 0, limit));
}

std::string DateTime::ToText() const {
  const Civil c = civil();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                hour(), minute(), second());
  return buffer;
}

DateTime DeviceClock::Now() { return Source() ? Source()() : SystemNow(); }

// An empty function brings the system clock back.
void DeviceClock::SetSource(std::function<DateTime()> source) { Source() = std::move(source); }

}  // namespace rl
