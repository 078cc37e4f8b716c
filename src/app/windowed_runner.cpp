#include <iostream>

#include "app/runner.h"

namespace rl {

int RunWindowed(const Options&) {
  std::cerr << "ridgeline: the windowed game is not available in this build; run with --headless\n";
  return 1;
}

}  // namespace rl
