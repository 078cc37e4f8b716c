// The daily reward's stored date ("FutureDate") fed arbitrary text: a text that parses is
// exactly the text form of the moment it parses to, so nothing is read as a different date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/device_clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<rl::DateTime> parsed = rl::DateTime::Parse(text);
  if (!parsed) return 0;
  if (parsed->ToText() != text) std::abort();
  if (*parsed < rl::DateTime::MinValue() || *parsed > rl::DateTime::MaxValue()) std::abort();
  return 0;
}
