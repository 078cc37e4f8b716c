// ridgeline: the game's entry point.
#include <iostream>

#include "app/options.h"
#include "app/runner.h"
#include "app/setting_overrides.h"
#include "engine/core/heap.h"

int main(int argc, char** argv) {
  rl::LimitHeapArenas();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = rl::ParseOptions(args, error);
  if (!options) {
    std::cerr << "ridgeline: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << rl::UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "ridgeline " RIDGELINE_VERSION "\n";
    return 0;
  }
  // The default file is optional; one named on the command line must be there.
  const bool named = !options->settingsFile.empty();
  const std::string file = named ? options->settingsFile : rl::DefaultSettingsFile();
  if (!rl::ApplySettingsFile(file, error) && named) {
    std::cerr << "ridgeline: " << error << "\n";
    return 2;
  }
  for (const auto& [name, value] : options->settings)
    if (!rl::ApplySetting(name, value, error)) {
      std::cerr << "ridgeline: " << error << "\n";
      return 2;
    }
  return options->headless ? rl::RunHeadless(*options) : rl::RunWindowed(*options);
}
