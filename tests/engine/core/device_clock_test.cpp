// Calendar date-times: parts, text form, arithmetic across months and years, and the clock a
// test can set.
#include <gtest/gtest.h>

#include "platform/device_clock.h"

namespace rl {
namespace {

TEST(DateTime, PartsRoundTripThroughTheTextForm) {
  // 2024 is a leap year, so 29 February is accepted here, while the same day in 2023 is refused
  // further down. The one-digit month, minute and second show that the text pads with zeros.
  auto d = DateTime::FromParts(2024, 2, 29, 23, 5, 9);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ToText(), "2024-02-29 23:05:09");
  EXPECT_EQ(DateTime::Parse("2024-02-29 23:05:09"), d);
  EXPECT_EQ(d->year(), 2024);
  EXPECT_EQ(d->month(), 2);
  EXPECT_EQ(d->day(), 29);
  EXPECT_EQ(d->hour(), 23);
  EXPECT_EQ(d->minute(), 5);
  EXPECT_EQ(d->second(), 9);
  EXPECT_EQ(DateTime::MinValue().ToText(), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime::MaxValue().ToText(), "9999-12-31 23:59:59");
}

TEST(DateTime, AddingHoursCrossesDaysMonthsAndYears) {
  const DateTime eve = *DateTime::FromParts(2026, 12, 31, 20, 0, 0);
  EXPECT_EQ(eve.AddSeconds(24 * 3600).ToText(), "2027-01-01 20:00:00");
  // 5 * 3600 + 61 is 5 h 1 min 1 s, so 20:00:00 runs past midnight to 01:01:01, carrying into the
  // day, the month and the year at once.
  EXPECT_EQ(eve.AddSeconds(5 * 3600 + 61).ToText(), "2027-01-01 01:01:01");
  EXPECT_EQ(DateTime::FromParts(2023, 2, 28, 12, 0, 0)->AddSeconds(24 * 3600).ToText(),
            "2023-03-01 12:00:00");
  // Sums that leave the calendar stop at its ends instead of wrapping: an hour past 9999-12-31
  // 23:59:59 is still that second.
  EXPECT_EQ(eve.AddSeconds(-eve.ticks() - 100), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(3600), DateTime::MaxValue());
  EXPECT_EQ(eve.AddSeconds(90).SecondsSince(eve), 90);
}

TEST(DateTime, RejectsImpossibleDatesAndOtherTextForms) {
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2023, 13, 1, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2023, 1, 1, 24, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1, 0, 0, 0));
  // Parse wants the exact shape that ToText writes, so a missing time, a trailing space, a
  // one-digit month, a T separator or a sign fails. 2023-02-30 has the right shape but names no
  // real day.
  for (const char* text :
       {"", "2023-01-01", "2023-01-01 00:00:00 ", "12/23/2026 8:00:00 AM", "2023-1-01 00:00:00",
        "2023-02-30 00:00:00", "2023-01-01T00:00:00", "+023-01-01 00:00:00"})
    EXPECT_FALSE(DateTime::Parse(text)) << text;
}

TEST(DeviceClock, ATestSourceReplacesTheSystemClockUntilCleared) {
  const DateTime fixed = *DateTime::FromParts(2030, 6, 1, 12, 0, 0);
  // The source belongs to DeviceClock as a whole, not to this test, so it has to be cleared again
  // or later readers of the clock would stay in 2030.
  DeviceClock::SetSource([fixed] { return fixed; });
  EXPECT_EQ(DeviceClock::Now(), fixed);
  DeviceClock::SetSource(nullptr);
  EXPECT_GT(DeviceClock::Now().year(), 2000);
}

}  // namespace
}  // namespace rl
