// The scenario driver's line parser fed arbitrary lines: tokenising either succeeds or says
// why, and every word it yields is read as a literal without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_driver.h"
#include "platform/value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<rl::ScriptToken> tokens;
    std::string error;
    if (!rl::TokenizeScriptLine(line, tokens, error)) {
      if (error.empty()) std::abort();  // a refused line always says why
      continue;
    }
    for (const rl::ScriptToken& t : tokens) {
      rl::Value value;
      rl::ScriptDriver::ParseLiteral(t, value);
    }
  }
  return 0;
}
