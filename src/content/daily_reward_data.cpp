/*
 * Turns the daily reward JSON into a checked table, with a week built in code to use when that
 * fails. LoadDailyRewards reads the text and hands it to ParseDailyRewards, which walks the list
 * and fills each day through ReadDay. One error string is passed along the whole path, so the
 * complaint of the step that failed is what gets logged.
 */
#include "content/daily_reward_data.h"

#include "content/data_reader.h"
#include "platform/log.h"
#include "platform/value.h"

namespace rl {

namespace {

constexpr int kMostDays = 14;
constexpr int kMostWaitHours = 24 * 7;
constexpr int kMostQuantity = 1000000;
constexpr const char* kFile = "data/daily_rewards.json";

// Stops at the first bad field and can leave `day` half filled, so the caller must drop it on
// false.
bool ReadDay(DataReader& c, const Value& v, const std::string& at, Get_Daily_Bonus& day) {
  std::string item;
  if (!c.Text(v, at, "selected_Item", item, kMostNameBytes)) return false;
  std::optional<item_Type> kind = ItemTypeFromName(item);
  // The names in this message are written out by hand and must be kept in step with what
  // ItemTypeFromName accepts.
  if (!kind)
    return c.Fail(at + ".selected_Item",
                  "expected one of None, Coins, Cash, Gems, Medikit, Armors, GernadePack3, "
                  "DoubleCoins, is \"" +
                      item + "\"");
  day.selected_Item = *kind;
  // Zero is a valid quantity: the built-in DoubleCoins day carries it.
  return c.Integer(v, at, "bonus_Quantity", day.bonus_Quantity, 0, kMostQuantity) &&
         c.Text(v, at, "bonus_day_string", day.bonus_day_string, kMostNameBytes) &&
         c.Text(v, at, "noraml_Sprite", day.noraml_Sprite, kMostKeyBytes) &&
         c.Text(v, at, "claim_Sprite", day.claim_Sprite, kMostKeyBytes) &&
         c.Text(v, at, "reward_Sprite", day.reward_Sprite, kMostKeyBytes);
}

Get_Daily_Bonus Day(item_Type item, int quantity, const std::string& caption,
                    const std::string& reward) {
  Get_Daily_Bonus d;
  d.selected_Item = item;
  d.bonus_Quantity = quantity;
  d.bonus_day_string = caption;
  d.noraml_Sprite = "rounded_rect";
  d.claim_Sprite = "checkbox";
  d.reward_Sprite = reward;
  return d;
}

}  // namespace

std::optional<DailyRewardTable> ParseDailyRewards(const std::string& text,
                                                  const std::string& fileName, std::string& error) {
  DataReader c(fileName, error);
  std::optional<Value> root = c.Parse(text);
  if (!root) return std::nullopt;
  DailyRewardTable table;
  if (!c.Integer(*root, "", "waitHours", table.waitHours, 1, kMostWaitHours)) return std::nullopt;
  // The list belongs to `root`, which has to outlive the loop. At least one entry is required, so
  // a parsed table is never empty.
  const Value::Array* days = c.List(*root, "", "days", 1, kMostDays);
  if (!days) return std::nullopt;
  const auto& list = *days;
  for (size_t i = 0; i < list.size(); ++i) {
    Get_Daily_Bonus day;
    if (!ReadDay(c, list[i], "days[" + std::to_string(i) + "]", day)) return std::nullopt;
    table.days.push_back(std::move(day));
  }
  return table;
}

// These days do not pass through the parser, so a change here must respect the limits above by
// hand.
DailyRewardTable BuiltInDailyRewards() {
  DailyRewardTable t;
  t.waitHours = 24;
  t.days = {Day(item_Type::Coins, 100, "Day 1", "coin"),
            Day(item_Type::Coins, 200, "Day 2", "coin"),
            Day(item_Type::Medikit, 1, "Day 3", "medikit"),
            Day(item_Type::Coins, 300, "Day 4", "coin"),
            Day(item_Type::Cash, 5, "Day 5", "star"),
            Day(item_Type::Medikit, 2, "Day 6", "medikit"),
            Day(item_Type::DoubleCoins, 0, "Day 7", "coin")};
  return t;
}

DailyRewardTable LoadDailyRewards() {
  std::string error;
  std::optional<std::string> text = ReadAssetText(kFile, error);
  std::optional<DailyRewardTable> table;
  if (text) table = ParseDailyRewards(*text, AssetPath(kFile), error);
  if (table) return *table;
  LogDataError(error, "using the built-in week of rewards");
  return BuiltInDailyRewards();
}

}  // namespace rl
