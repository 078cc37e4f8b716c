// ridgeline: the game's entry point.
#include <iostream>

#include "app/options.h"
#include "app/runner.h"
#include "app/setting_overrides.h"

int main(int argc, char** argv) {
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
  if (std::string problem = rl::OptionPathProblem(*options); !problem.empty()) {
    std::cerr << "ridgeline: " << problem << "\n";
    return 2;
  }
  // The default file is optional; one named on the command line must be there and be readable.
  // A default file that is there but unusable (a folder, a pipe, too big) costs only the
  // overrides: the game goes on with the built-in settings.
  const bool named = !options->settingsFile.empty();
  const std::string file = named ? options->settingsFile : rl::DefaultSettingsFile();
  bool absent = false;
  if (!rl::ApplySettingsFile(file, error, &absent)) {
    if (named) {
      std::cerr << "ridgeline: option --settings: " << error << "\n";
      return 2;
    }
    if (!absent)
      std::cerr << "ridgeline: settings file " << error
                << "; going on with the built-in settings\n";
  }
  for (const auto& [name, value] : options->settings)
    if (!rl::ApplySetting(name, value, error)) {
      std::cerr << "ridgeline: " << error << "\n";
      return 2;
    }
  return options->headless ? rl::RunHeadless(*options) : rl::RunWindowed(*options);
}
