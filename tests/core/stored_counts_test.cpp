// Amounts in the preference store: sums and products stop at the 32-bit limits and never go
// below 0; a stored value outside its meaning reads as the nearest meaningful one, with one
// warning naming the key, and stays stored until the game writes the key again.
#include <climits>
#include <string>

#include "core/stored_counts.h"
#include "core_fixture.h"
#include "platform/log.h"

namespace rl::test {
namespace {

constexpr int kUnset = -1000;  // "the key is absent" in the tables below

class StoredCountsTest : public CoreTest {
 protected:
  StoredCountsTest() { stored_counts::ForgetWarnings(); }
};

TEST_F(StoredCountsTest, SumsAndProductsStopAtTheLimits) {
  struct Case {
    int a, b, sum, product;
  };
  for (Case c : {Case{2, 3, 5, 6}, Case{INT_MAX, 1, INT_MAX, INT_MAX},
                 Case{INT_MAX - 10, 500, INT_MAX, INT_MAX}, Case{INT_MIN, -1, INT_MIN, INT_MAX},
                 Case{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, Case{INT_MIN, INT_MAX, -1, INT_MIN},
                 Case{-7, 3, -4, -21}}) {
    EXPECT_EQ(stored_counts::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(stored_counts::SaturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

TEST_F(StoredCountsTest, AmountsAreHeldBetweenZeroAndTheLargestInteger) {
  struct Case {
    const char* what;
    int stored, delta, defaultValue, expected;
  };
  const Case cases[] = {
      {"absent, plus 5", kUnset, 5, 0, 5},
      {"absent medikits count 1 in a level", kUnset, -1, 1, 0},
      {"the tally's payout near the limit", INT_MAX - 490, 500, 0, INT_MAX},
      {"at the limit", INT_MAX, 1, 0, INT_MAX},
      {"a spend beyond the balance", 30, -50, 0, 0},
      {"a spend of the whole balance", 50, -50, 0, 0},
      {"a stored debt reads as 0", -200, 500, 0, 500},
      {"the most negative spend", 10, INT_MIN, 0, 0},
  };
  for (const Case& c : cases) {
    store_->Clear();
    if (c.stored != kUnset) Prefs::SetInt("Gold", c.stored);
    log::Capture quiet;
    EXPECT_EQ(stored_counts::AddToCount("Gold", c.delta, c.defaultValue), c.expected) << c.what;
    EXPECT_EQ(StoredInt("Gold"), c.expected) << c.what;
  }
  for (Case c : {Case{"double", 21, 2, 0, 42},
                 Case{"double near the limit", INT_MAX / 2 + 1, 2, 0, INT_MAX}}) {
    store_->Clear();
    Prefs::SetInt("Gold", c.stored);
    EXPECT_EQ(stored_counts::MultiplyCount("Gold", c.delta), c.expected) << c.what;
    EXPECT_EQ(StoredInt("Gold"), c.expected) << c.what;
  }
}

TEST_F(StoredCountsTest, AValueBelowItsMeaningReadsAsTheLeastWithOneWarningAndStaysStored) {
  Prefs::SetInt("Gold", -75);
  log::Capture capture;
  EXPECT_EQ(stored_counts::ReadCount("Gold"), 0);
  EXPECT_EQ(stored_counts::ReadCount("Gold"), 0);
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_TRUE(capture.Contains("\"Gold\" holds -75"));
  EXPECT_EQ(StoredInt("Gold"), -75) << "reading leaves the stored value alone";

  // Another bad value is worth a warning of its own; a write puts a meaningful value back.
  Prefs::SetInt("Gold", -3);
  EXPECT_EQ(stored_counts::ReadCount("Gold"), 0);
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
  EXPECT_EQ(stored_counts::AddToCount("Gold", 10), 10);
  EXPECT_EQ(stored_counts::ReadCount("Gold"), 10);
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);

  // A meaningful value (or the default) is read as it is, without a word.
  EXPECT_EQ(stored_counts::ReadAtLeast("Mission1Levels", 1, 1), 1);
  Prefs::SetInt("Mission1Levels", 4);
  EXPECT_EQ(stored_counts::ReadAtLeast("Mission1Levels", 1, 1), 4);
  Prefs::SetInt("Mission1Levels", 0);
  EXPECT_EQ(stored_counts::ReadAtLeast("Mission1Levels", 1, 1), 1);
  EXPECT_EQ(capture.Count(log::Level::Warning), 3);
  EXPECT_TRUE(capture.Contains("\"Mission1Levels\" holds 0"));
}

}  // namespace
}  // namespace rl::test
