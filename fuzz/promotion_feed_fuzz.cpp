// The cross-promotion feed's readers of what the server sends: the game count and a game's
// store link. The first byte picks which one gets the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/web_text_file_checker.h"
#include "platform/web.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    const std::optional<int> count = rl::ParseGameCount(body);
    if (count && (*count < 0 || *count > rl::kMaxPromotedGames)) std::abort();
  } else {
    std::string problem;
    const std::optional<std::string> link = rl::ParseGameLink(body, problem);
    // A kept link is one the opener will open; a refused one says why.
    if (link ? !rl::Web::IsWebAddress(*link) || !problem.empty() : problem.empty()) std::abort();
  }
  return 0;
}
