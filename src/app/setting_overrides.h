#pragma once
// The built-in settings a maintainer may change without rebuilding: the web addresses the game
// opens or fetches and the ad layer's unit ids. Each has a compiled-in default; a settings file
// ("NAME = VALUE" lines) and `--set NAME=VALUE` on the command line override it, in that order.
#include <cstddef>
#include <string>
#include <vector>

namespace rl {

/// The names `ApplySetting` knows, in the order --help lists them.
std::vector<std::string> SettingNames();

/// Sets one setting. False, with `error` naming it, for an unknown name, a value with control
/// characters or longer than 4096 bytes, an address Web::IsWebAddress refuses, or an empty ad
/// unit id.
bool ApplySetting(const std::string& name, const std::string& value, std::string& error);

/// Splits "NAME=VALUE" (spaces around either side are trimmed). False for a text without "=" or
/// with an empty name.
bool SplitSetting(const std::string& text, std::string& name, std::string& value);

/// The largest settings file read (a few dozen lines of addresses fit many times over).
inline constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;

/// Applies every line of a settings text: "NAME = VALUE", blank lines and "#" comments. A line
/// that cannot be applied is logged with `label` (the file) and its line number and skipped, so
/// one typo costs only that setting.
void ApplySettingsText(const std::string& text, const std::string& label);

/// Applies a settings file (see ApplySettingsText). Only a regular file of at most
/// kMaxSettingsFileBytes is read; false (with `error` naming the file and the cause) when it
/// cannot be read, is not a regular file or is too big, and then no setting changes. `absent`,
/// when given, tells whether nothing had that name.
bool ApplySettingsFile(const std::string& path, std::string& error, bool* absent = nullptr);

/// $XDG_CONFIG_HOME/ridgeline/settings.conf, else ~/.config/ridgeline/settings.conf.
std::string DefaultSettingsFile();

}  // namespace rl
