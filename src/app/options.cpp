/*
 * Turns the program's argument list into an Options record and words the complaints about it.
 * ParseOptions walks the list once and keeps both the values and the names of the options that
 * took one, because an empty string in Options otherwise means "not given". It does not touch the
 * disk: OptionPathProblem looks at the named files and the data folder in a separate call on the
 * finished record. The help text joins a fixed table with a list of setting names built at run
 * time. Failures come back as text; nothing here prints or exits.
 */
#include "app/options.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>

#include "app/bounded_file.h"
#include "app/setting_overrides.h"

namespace rl {
namespace {
// Digits only, with an optional leading minus: no spaces, no plus sign, nothing after.
bool ParseLong(const std::string& s, long& out) {
  long v = 0;
  // from_chars stops at the first character it cannot use, so the end pointer must be compared
  // too: "12x" yields 12 but stops at the x and is refused. A number too big for long is reported
  // through ec. On failure out keeps its old value.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  out = v;
  return true;
}

// What a file-naming option's value must be; empty when it is fine.
std::string FileOptionProblem(const std::string& option, const std::string& path,
                              bool pipeToo = false) {
  // A reason that starts with "is " reads on directly after the quoted path; other reasons need
  // "cannot be used: " in between to make a sentence.
  if (std::string why = RegularFileProblem(path, pipeToo); !why.empty())
    return "option " + option + ": '" + path + "' " +
           (why.rfind("is ", 0) == 0 ? why : "cannot be used: " + why);
  return {};
}

// The options that name something and must not be given an empty name.
std::string EmptyValueProblem(const Options& o, const std::vector<std::string>& given) {
  // Walks the options actually given, since an empty field alone also means the option was absent.
  // The field holds the last value, so an empty --scene followed by a named one passes.
  for (const std::string& option : given) {
    if (option == "--script" && o.script.empty())
      return "option --script needs a file name (\"-\" for standard input), got an empty one";
    if (option == "--data-dir" && o.dataDir.empty())
      return "option --data-dir needs a folder, got an empty name";
    if (option == "--settings" && o.settingsFile.empty())
      return "option --settings needs a file name, got an empty one";
    if (option == "--scene" && o.scene.empty())
      return "option --scene needs a scene name, got an empty one";
  }
  return {};
}

std::string SettingsHelp() {
  std::string text = "settings:";
  size_t column = text.size();
  for (const std::string& name : SettingNames()) {
    // Wraps before a name that would carry the line past 96 columns, counting its leading space.
    // At column 76 a name of 19 letters still fits (96), while one of 20 starts a new line, where
    // the column restarts at 1 for the indent.
    if (column + name.size() + 1 > 96) {
      text += "\n ";
      column = 1;
    }
    text += " " + name;
    column += name.size() + 1;
  }
  return text + "\n";
}
}  // namespace

std::string UsageText() {
  return R"(usage: ridgeline [options]
  --headless           run without a window, sound card or network (tests, scripts, benchmarks)
  --data-dir DIR       folder of the saved state (default: $XDG_DATA_HOME/ridgeline)
  --seed N             seed of the random source
  --scene NAME         scene loaded first (default: the first scene of the build)
  --script FILE        run a scenario script ("-" reads standard input line by line)
  --frames N           without a script: run N frames, then exit
  --keep-going         exit 0 even when the script printed errors
  --net                headless: reach web servers on this machine (127.0.0.1, localhost)
  --mission M --level L  start straight in that level
  --autoplay           let the bot play
  --dev                behave as inside the authoring environment
  --fullscreen         start in full screen (F11 toggles)
  --width W --height H window size (default 1280x720)
  --no-vsync           do not wait for the display's refresh
  --fps-cap N          draw at most N frames a second (0: no limit; default: the display's rate,
                       menus and the pause panel 30)
  --stats              print frame times, time per phase, draw calls and peak memory at exit
  --settings FILE      built-in settings to override (default: $XDG_CONFIG_HOME/ridgeline/settings.conf)
  --set NAME=VALUE     override one built-in setting, after the file
  --help, --version
)" + SettingsHelp();
}

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is ignored, as if it were unset. With no usable HOME either, the
  // result is a folder relative to the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::string(xdg) + "/ridgeline";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/ridgeline";
  return ".ridgeline";
}

std::string OptionPathProblem(const Options& o) {
  if (!o.script.empty() && o.script != "-")
    // A script may come through a pipe, as from standard input; a settings file may not.
    if (std::string e = FileOptionProblem("--script", o.script, /*pipeToo=*/true); !e.empty())
      return e;
  if (!o.settingsFile.empty())
    if (std::string e = FileOptionProblem("--settings", o.settingsFile); !e.empty()) return e;
  if (!o.dataDir.empty()) {
    struct stat st;
    // A failing stat passes, so a folder that does not exist yet is accepted. stat follows links,
    // so a link to a folder counts as a folder.
    if (::stat(o.dataDir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      return "option --data-dir: '" + o.dataDir + "' is not a folder";
  }
  return {};
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::vector<std::string> given;  // the options that took a value, for the path checks
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves the loop index past it. The reference a was
    // bound before the move, so given receives the option's name and not its value. The next
    // argument is taken whatever it looks like: "--scene --dev" names a scene "--dev".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      given.push_back(a);
      return true;
    };
    // Both bounds are inclusive. "--width 100" fails against 320 to 16384, and the message quotes
    // the text as typed. On false, error is already set, so callers just return nullopt.
    auto number = [&](long& out, long min, long max) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseLong(text, out) || out < min || out > max) {
        error = "option " + a + " needs a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", got '" + text + "'";
        return false;
      }
      return true;
    };
    long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--seed") {
      if (!number(n, 0, 2147483647L)) return std::nullopt;
      // The lower bound of 0 keeps the value unchanged by the cast to unsigned.
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--frames") {
      if (!number(n, 0, 1000000000L)) return std::nullopt;
      o.frames = n;
    } else if (a == "--keep-going") {
      o.keepGoing = true;
    } else if (a == "--net") {
      o.net = true;
    } else if (a == "--mission") {
      if (!number(n, 1, 1000)) return std::nullopt;
      o.mission = static_cast<int>(n);
    } else if (a == "--level") {
      if (!number(n, 1, 1000)) return std::nullopt;
      o.level = static_cast<int>(n);
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--width") {
      if (!number(n, 320, 16384)) return std::nullopt;
      o.width = static_cast<int>(n);
    } else if (a == "--height") {
      if (!number(n, 200, 16384)) return std::nullopt;
      o.height = static_cast<int>(n);
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--fps-cap") {
      if (!number(n, 0, 1000)) return std::nullopt;
      o.fpsCap = static_cast<int>(n);
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--settings") {
      if (!value(o.settingsFile)) return std::nullopt;
    } else if (a == "--set") {
      std::string text, name, setting;
      if (!value(text)) return std::nullopt;
      if (!SplitSetting(text, name, setting)) {
        error = "option --set needs NAME=VALUE, got '" + text + "'";
        return std::nullopt;
      }
      // Repeats add up in command-line order here, whereas repeating a single-valued option
      // replaces its earlier value.
      o.settings.emplace_back(name, setting);
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help and --version, so a later bad argument still makes the whole
      // call fail.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  if (std::string problem = EmptyValueProblem(o, given); !problem.empty()) {
    error = problem;
    return std::nullopt;
  }
  // One of the pair implies the other: "--level 3" becomes mission 1, level 3, and "--mission 2"
  // becomes mission 2, level 1. With neither given both stay empty, which leaves the direct start
  // off.
  if (o.level && !o.mission) o.mission = 1;
  if (o.mission && !o.level) o.level = 1;
  return o;
}

}  // namespace rl
