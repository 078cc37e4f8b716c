// One data table's reader fed arbitrary text: it must return a table or one complaint, never
// crash, hang or trip a sanitizer. Built once per table (RL_FUZZ_TABLE_<name>).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/daily_reward_data.h"
#include "content/level_data.h"
#include "content/menu_data.h"
#include "content/more_games_builder.h"
#include "content/store_catalogue.h"
#include "platform/log.h"

namespace {

template <class Parse>
void Check(const char* file, const std::string& text, Parse parse) {
  std::string error;
  const bool parsed = parse(text, file, error).has_value();
  // A refused table always says why; an accepted one never carries a complaint.
  if (parsed == error.empty()) return;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  rl::log::Capture quiet;
#if defined(RL_FUZZ_TABLE_levels)
  Check("levels.json", text, rl::ParseLevelCatalogue);
#elif defined(RL_FUZZ_TABLE_store)
  Check("store.json", text, rl::ParseStoreCatalogue);
#elif defined(RL_FUZZ_TABLE_menu)
  Check("menu.json", text, rl::ParseMenuData);
#elif defined(RL_FUZZ_TABLE_daily_rewards)
  Check("daily_rewards.json", text, rl::ParseDailyRewards);
#elif defined(RL_FUZZ_TABLE_more_games)
  Check("more_games.json", text, rl::ParseMoreGames);
#else
#error "RL_FUZZ_TABLE_<name> names the table"
#endif
  return 0;
}
