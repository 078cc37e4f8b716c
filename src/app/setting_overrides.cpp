/*
 * Turns text into changes of named web addresses and ad ids. One table pairs each name with the
 * kind of check its value needs and a setter that stores it. A file is read whole, cut into lines,
 * and each line split into name and value before it reaches the table; a single override can enter
 * at the split or directly by name. Nothing is stored here except that table, so results live
 * wherever the setters write, and a later override of an ad id replaces an earlier one.
 */
#include "app/setting_overrides.h"

#include <cstdlib>
#include <functional>
#include <sstream>

#include "app/bounded_file.h"
#include "core/game_settings.h"
#include "kit/ads/mediation_settings.h"
#include "platform/log.h"
#include "platform/web.h"

namespace rl {

namespace {

// The kind picks the check: WebAddress must pass the web check, AdUnit must not be empty, and
// OptionalAdUnit may be empty, which clears it.
enum class Kind { WebAddress, AdUnit, OptionalAdUnit };

struct Setting {
  const char* name;
  Kind kind;
  std::function<void(std::string)> set;
};

// The setter keeps a reference, so the field must outlive the table; the static members of
// MediationSettings do.
std::function<void(std::string)> Assign(std::string& field) {
  return [&field](std::string v) { field = std::move(v); };
}

const std::vector<Setting>& Table() {
  using M = MediationSettings;
  static const std::vector<Setting> table = {
      {"FeaturedGameUrl", Kind::WebAddress, SetFeaturedGameUrl},
      {"PromotedGameUrl", Kind::WebAddress, SetPromotedGameUrl},
      {"RateUsUrl", Kind::WebAddress, SetRateUsUrl},
      {"MoreAppsUrl", Kind::WebAddress, SetMoreAppsUrl},
      {"MoreAppsEnglishUrl", Kind::WebAddress, SetMoreAppsEnglishUrl},
      {"HotGameUrl", Kind::WebAddress, SetHotGameUrl},
      {"CrossPromotionServer", Kind::WebAddress, SetCrossPromotionServer},
      {"ConnectivityCheckUrl", Kind::WebAddress, SetConnectivityCheckUrl},
      {"applicationId", Kind::AdUnit, Assign(M::applicationId)},
      {"smartBannerAdUnitId", Kind::AdUnit, Assign(M::smartBannerAdUnitId)},
      {"simpleBannerAdUnitId", Kind::AdUnit, Assign(M::simpleBannerAdUnitId)},
      {"adaptiveBannerAdUnit", Kind::AdUnit, Assign(M::adaptiveBannerAdUnit)},
      {"rectangleAdUnitId", Kind::AdUnit, Assign(M::rectangleAdUnitId)},
      {"rewardedAdUnitId", Kind::AdUnit, Assign(M::rewardedAdUnitId)},
      {"videoInterstial", Kind::AdUnit, Assign(M::videoInterstial)},
      {"cpInterstial", Kind::AdUnit, Assign(M::cpInterstial)},
      {"testDeviceIDForAdmob", Kind::OptionalAdUnit, Assign(M::testDeviceIDForAdmob)},
  };
  return table;
}

// For "  a b " first is 2 and last is 4, so three characters, "a b", remain. Dropping '\r' lets
// files with CRLF line ends work.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Longer values are refused; an address is bounded to the same length by the web check.
constexpr std::size_t kMaxValueBytes = 4096;

// A value as messages show it: at most 60 bytes, control characters as '?'.
std::string Shown(const std::string& value) {
  std::string out = value.substr(0, 60);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (value.size() > 60) out += "...";
  return out;
}

bool HasControlCharacters(const std::string& s) {
  // Unsigned bytes matter: as negative chars, UTF-8 bytes from 0x80 up would count as below 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const Setting& s : Table()) names.push_back(s.name);
  return names;
}

bool ApplySetting(const std::string& name, const std::string& value, std::string& error) {
  // The first match decides and returns, so a second row with the same name would never be
  // reached.
  for (const Setting& s : Table()) {
    if (name != s.name) continue;
    if (HasControlCharacters(value)) {
      error = "setting " + name + ": the value holds control characters";
      return false;
    }
    if (value.size() > kMaxValueBytes) {
      error = "setting " + name + ": the value is " + std::to_string(value.size()) +
              " bytes long, at most " + std::to_string(kMaxValueBytes) + " are allowed";
      return false;
    }
    if (s.kind == Kind::WebAddress) {
      if (std::string problem = Web::WebAddressProblem(value); !problem.empty()) {
        error = "setting " + name + ": expected an http or https address, got '" + Shown(value) +
                "': " + problem;
        return false;
      }
    }
    if (s.kind == Kind::AdUnit && value.empty()) {
      error = "setting " + name + ": an ad unit id cannot be empty";
      return false;
    }
    // Reached only after every check has passed, so a refused value leaves the setting as it was.
    s.set(value);
    return true;
  }
  error = "unknown setting '" + name + "' (see --help)";
  return false;
}

bool SplitSetting(const std::string& text, std::string& name, std::string& value) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  name = Trim(text.substr(0, eq));
  value = Trim(text.substr(eq + 1));
  return !name.empty();
}

bool ApplySettingsFile(const std::string& path, std::string& error, bool* absent) {
  std::string text;
  const FileRead read = ReadBoundedFile(path, kMaxSettingsFileBytes, text, error);
  if (absent) *absent = read == FileRead::Absent;
  if (read != FileRead::Ok) return false;
  // Skipped lines are only logged, so the result is true even when no line could be applied.
  ApplySettingsText(text, path);
  return true;
}

void ApplySettingsText(const std::string& text, const std::string& label) {
  std::istringstream in(text);
  std::string line;
  // The count rises on blank and comment lines too, so it matches the line an editor shows.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = Trim(line);
    // '#' starts a comment only at the beginning of a line; later on it belongs to the value, as
    // in an address with a fragment.
    if (text.empty() || text[0] == '#') continue;
    std::string name, value, problem;
    if (!SplitSetting(text, name, value))
      problem = "expected NAME = VALUE";
    else if (ApplySetting(name, value, problem))
      continue;
    log::Warnf(label, ":", number, ": ", problem, "; the line is skipped");
  }
}

std::string DefaultSettingsFile() {
  // A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME; without either, the path
  // is relative to the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    return std::string(xdg) + "/ridgeline/settings.conf";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.config/ridgeline/settings.conf";
  return ".ridgeline/settings.conf";
}

}  // namespace rl
