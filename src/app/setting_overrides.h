#pragma once
// The built-in settings a maintainer may change without rebuilding: the web addresses the game
// opens or fetches and the ad layer's unit ids. Each has a compiled-in default; a settings file
// ("NAME = VALUE" lines) and `--set NAME=VALUE` on the command line override it, in that order.
#include <string>
#include <vector>

namespace rl {

/// The names `ApplySetting` knows, in the order --help lists them.
std::vector<std::string> SettingNames();

/// Sets one setting. False, with `error` naming it, for an unknown name, an address that is not
/// http or https, or an empty ad unit id.
bool ApplySetting(const std::string& name, const std::string& value, std::string& error);

/// Splits "NAME=VALUE" (spaces around either side are trimmed). False for a text without "=" or
/// with an empty name.
bool SplitSetting(const std::string& text, std::string& name, std::string& value);

/// Applies every line of a settings file: "NAME = VALUE", blank lines and "#" comments. A line
/// that cannot be applied is logged with the file and its line number and skipped, so one typo
/// costs only that setting. False (with `error`) only when the file cannot be read.
bool ApplySettingsFile(const std::string& path, std::string& error);

/// $XDG_CONFIG_HOME/ridgeline/settings.conf, else ~/.config/ridgeline/settings.conf.
std::string DefaultSettingsFile();

}  // namespace rl
