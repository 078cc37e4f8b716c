#pragma once
// The reward days of the daily reward as authored data (assets/data/daily_rewards.json), read
// and checked before the panel is built.
#include <optional>
#include <string>
#include <vector>

#include "menus/daily_reward.h"

namespace rl {

struct DailyRewardTable {
  /// The wait after each claim, in hours (what every day button passes to StartCounter).
  int waitHours = 24;
  /// The days in order; their button and caption references are left for the builder.
  std::vector<Get_Daily_Bonus> days;
};

/// Parses and checks a table. On failure returns nothing and sets `error` to one line naming
/// `fileName`, the entry and the field ("daily_rewards.json: days[2].bonus_Quantity: ...").
std::optional<DailyRewardTable> ParseDailyRewards(const std::string& text,
                                                  const std::string& fileName, std::string& error);

/// The week the game falls back on when the file is missing or damaged.
DailyRewardTable BuiltInDailyRewards();

/// Reads assets/data/daily_rewards.json; when it is missing or damaged, logs why and that the
/// built-in week is used, and returns that week.
DailyRewardTable LoadDailyRewards();

}  // namespace rl
