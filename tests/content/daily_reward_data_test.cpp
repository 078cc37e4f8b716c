// The daily reward table: the shipped file is sound, and a damaged one names the entry and
// field and falls back on the built-in week.
#include <gtest/gtest.h>

#include <string>

#include "content/daily_reward_data.h"

namespace rl {
namespace {

// Builds small reward tables as JSON text, runs them through ParseDailyRewards and checks the
// parsed days or the start of the error text. kDay is one sound entry and File wraps entries in a
// whole table, so a damaged input is a sound one with a single part changed. The last test works
// on the results of LoadDailyRewards and BuiltInDailyRewards instead and compares them day by day.
const std::string kDay =
    R"({"bonus_day_string": "Day 1", "selected_Item": "Coins", "bonus_Quantity": 100,
        "noraml_Sprite": "a", "claim_Sprite": "b", "reward_Sprite": "c"})";

// Both arguments are spliced in as raw JSON: days may hold several entries joined by commas, or
// nothing for an empty list, and wait must be written as a number.
std::string File(const std::string& days, const std::string& wait = "24") {
  return R"({"waitHours": )" + wait + R"(, "days": [)" + days + "]}";
}

TEST(DailyRewardData, ReadsDaysInOrder) {
  std::string error;
  const std::string second =
      R"({"bonus_day_string": "Day 2", "selected_Item": "DoubleCoins", "bonus_Quantity": 0,
          "noraml_Sprite": "a", "claim_Sprite": "b", "reward_Sprite": "c"})";
  // The wait is 12 rather than File's default of 24, so the check below shows that the value is
  // taken from the text.
  auto t = ParseDailyRewards(File(kDay + "," + second, "12"), "daily_rewards.json", error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->waitHours, 12);
  ASSERT_EQ(t->days.size(), 2u);
  EXPECT_EQ(t->days[0].selected_Item, item_Type::Coins);
  EXPECT_EQ(t->days[0].bonus_Quantity, 100);
  EXPECT_EQ(t->days[1].bonus_day_string, "Day 2");
  EXPECT_EQ(t->days[1].selected_Item, item_Type::DoubleCoins);
}

TEST(DailyRewardData, DamagedFilesNameTheEntryAndTheField) {
  struct Case {
    std::string text;
    std::string message;
  };
  std::string bad = kDay;
  // Indices in the messages count from 0, so the entry after kDay is days[1]. The replace calls
  // pass the exact length of the text they cut out: "claim_Sprite" with its two quotes is 14
  // characters. Renaming that key leaves the entry without the one the parser looks for, hence
  // "missing".
  const Case cases[] = {
      {"{", "daily_rewards.json: the file: is not valid JSON"},
      {R"({"days": []})", "daily_rewards.json: waitHours: missing"},
      {File(kDay, "0"), "daily_rewards.json: waitHours: must be between 1 and 168, is 0"},
      {File(""), "daily_rewards.json: days: needs 1 to 14 entries, has 0"},
      {File(kDay + ", 5"), "daily_rewards.json: days[1]: expected an object"},
      {File(kDay + "," + std::string(kDay).replace(kDay.find("Coins"), 5, "Gold")),
       "daily_rewards.json: days[1].selected_Item: expected one of"},
      {File(std::string(kDay).replace(kDay.find("100"), 3, "-5")),
       "daily_rewards.json: days[0].bonus_Quantity: must be between 0 and 1000000, is -5"},
      {File(std::string(kDay).replace(kDay.find("100"), 3, "1.5")),
       "daily_rewards.json: days[0].bonus_Quantity: expected a whole number"},
      {File(std::string(kDay).replace(kDay.find("\"c\""), 3, "\"\"")),
       "daily_rewards.json: days[0].reward_Sprite: expected a text that is not empty"},
      {File(std::string(kDay).replace(kDay.find("\"claim_Sprite\""), 14, "\"claimSprite\"")),
       "daily_rewards.json: days[0].claim_Sprite: missing"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDailyRewards(c.text, "daily_rewards.json", error)) << c.text;
    // rfind with position 0 matches at the very start, so a message may go on after the expected
    // part, as "expected one of" does.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(DailyRewardData, TheShippedFileIsSoundAndTheBuiltInWeekMatchesItsShape) {
  const DailyRewardTable shipped = LoadDailyRewards();
  const DailyRewardTable builtIn = BuiltInDailyRewards();
  // This must be an ASSERT, because the loop indexes both tables with the same i.
  ASSERT_EQ(shipped.days.size(), builtIn.days.size());
  EXPECT_EQ(shipped.waitHours, builtIn.waitHours);
  for (size_t i = 0; i < shipped.days.size(); ++i) {
    EXPECT_EQ(shipped.days[i].selected_Item, builtIn.days[i].selected_Item) << i;
    EXPECT_EQ(shipped.days[i].bonus_Quantity, builtIn.days[i].bonus_Quantity) << i;
  }
}

}  // namespace
}  // namespace rl
