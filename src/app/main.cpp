// ridgeline: the game's entry point.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/options.h"
#include "app/runner.h"
#include "app/setting_overrides.h"
#include "content/data_reader.h"
#include "engine/core/heap.h"
#include "platform/ui_language.h"

namespace {

// The game's data lies at the same place from its binary in the build tree and in an installed
// prefix (bin/ridgeline and share/ridgeline/data): found from where the program is, so that it
// runs from any folder and a prefix can be moved.
void FindOwnData() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const std::filesystem::path root = self.parent_path() / RIDGELINE_DATA_FROM_BIN;
  if (std::filesystem::is_directory(root / "data", ec))
    rl::SetAssetRoot(root.lexically_normal().string());
  if (std::filesystem::is_directory(root / "locale", ec))
    rl::ui::SetLocaleFolder((root / "locale").lexically_normal().string());
}

}  // namespace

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
  if (std::string problem = rl::OptionPathProblem(*options); !problem.empty()) {
    std::cerr << "ridgeline: " << problem << "\n";
    return 2;
  }
  FindOwnData();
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
