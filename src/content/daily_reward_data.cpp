#include "content/daily_reward_data.h"

#include <fstream>
#include <sstream>

#include "content/level_data.h"
#include "platform/log.h"
#include "platform/value.h"

namespace rl {

namespace {

constexpr int kMostDays = 14;
constexpr int kMostWaitHours = 24 * 7;
constexpr int kMostQuantity = 1000000;
constexpr const char* kFileName = "daily_rewards.json";

/// Remembers the first complaint, naming the file, the entry and the field.
class Checker {
 public:
  Checker(const std::string& file, std::string& error) : file_(file), error_(error) {}

  bool Fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + where + ": " + what;
    return false;
  }

  const Value* Field(const Value& record, const std::string& where, const std::string& name) {
    if (!record.isRecord()) return Fail(where, "expected an object"), nullptr;
    for (const auto& [key, value] : record.asRecord())
      if (key == name) return &value;
    Fail(where.empty() ? name : where + "." + name, "missing");
    return nullptr;
  }

  bool Whole(const Value& record, const std::string& where, const std::string& name, int min,
             int max, int& out) {
    const Value* v = Field(record, where, name);
    if (!v) return false;
    const std::string at = where.empty() ? name : where + "." + name;
    if (!v->isInt()) return Fail(at, "expected a whole number");
    if (v->asInt() < min || v->asInt() > max)
      return Fail(at, "must be between " + std::to_string(min) + " and " + std::to_string(max) +
                          ", is " + std::to_string(v->asInt()));
    out = static_cast<int>(v->asInt());
    return true;
  }

  bool Text(const Value& record, const std::string& where, const std::string& name,
            std::string& out) {
    const Value* v = Field(record, where, name);
    if (!v) return false;
    if (!v->isString() || v->asString().empty())
      return Fail(where + "." + name, "expected a non-empty text");
    out = v->asString();
    return true;
  }

 private:
  const std::string& file_;
  std::string& error_;
};

bool ReadDay(Checker& c, const Value& v, const std::string& at, Get_Daily_Bonus& day) {
  std::string item;
  if (!c.Text(v, at, "selected_Item", item)) return false;
  std::optional<item_Type> kind = ItemTypeFromName(item);
  if (!kind)
    return c.Fail(at + ".selected_Item",
                  "expected one of None, Coins, Cash, Gems, Medikit, Armors, GernadePack3, "
                  "DoubleCoins, is \"" +
                      item + "\"");
  day.selected_Item = *kind;
  return c.Whole(v, at, "bonus_Quantity", 0, kMostQuantity, day.bonus_Quantity) &&
         c.Text(v, at, "bonus_day_string", day.bonus_day_string) &&
         c.Text(v, at, "noraml_Sprite", day.noraml_Sprite) &&
         c.Text(v, at, "claim_Sprite", day.claim_Sprite) &&
         c.Text(v, at, "reward_Sprite", day.reward_Sprite);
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
  error.clear();
  Checker c(fileName, error);
  std::optional<Value> root = Value::ParseJson(text);
  if (!root) return c.Fail("(file)", "not valid JSON"), std::nullopt;
  DailyRewardTable table;
  if (!c.Whole(*root, "", "waitHours", 1, kMostWaitHours, table.waitHours)) return std::nullopt;
  const Value* days = c.Field(*root, "", "days");
  if (!days) return std::nullopt;
  if (!days->isArray()) return c.Fail("days", "expected a list"), std::nullopt;
  const auto& list = days->asArray();
  if (list.empty() || list.size() > kMostDays)
    return c.Fail("days", "needs 1 to " + std::to_string(kMostDays) + " entries, has " +
                              std::to_string(list.size())),
           std::nullopt;
  for (size_t i = 0; i < list.size(); ++i) {
    Get_Daily_Bonus day;
    if (!ReadDay(c, list[i], "days[" + std::to_string(i) + "]", day)) return std::nullopt;
    table.days.push_back(std::move(day));
  }
  return table;
}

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
  const std::string path = AssetPath(std::string("data/") + kFileName);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Errorf(kFileName, ": cannot be read at ", path, "; using the built-in week of rewards");
    return BuiltInDailyRewards();
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  if (std::optional<DailyRewardTable> table = ParseDailyRewards(text.str(), kFileName, error))
    return *table;
  log::Errorf(error, "; using the built-in week of rewards");
  return BuiltInDailyRewards();
}

}  // namespace rl
