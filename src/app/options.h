#pragma once
// The command line of the ridgeline program.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rl {

struct Options {
  bool headless = false;
  std::string dataDir;  // empty: the XDG data folder
  std::optional<unsigned long long> seed;
  std::string scene;   // empty: build index 0
  std::string script;  // "-" for standard input
  std::optional<long> frames;
  bool keepGoing = false;
  bool net = false;  // headless: reach web servers on this machine
  bool dev = false;
  bool autoplay = false;
  std::optional<int> mission, level;  // start straight in a level
  bool fullscreen = false;
  int width = 1280, height = 720;
  bool vsync = true;
  std::optional<int> fpsCap;  // --fps-cap: frames a second, 0 unlimited; absent: the display's
  bool stats = false;  // print frame statistics at exit (windowed runs)
  bool help = false, version = false;
  std::string settingsFile;  // empty: the default file, which may be absent
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE, in order
};

/// Parses argv; on failure returns nullopt and sets `error` to a message naming the option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// Checks what the file and folder options name, before anything starts: the script must be a
/// regular file or a pipe, the settings file a regular file, the data folder a folder if it
/// exists. Empty when all
/// is well, else a message naming the option.
std::string OptionPathProblem(const Options& options);
std::string UsageText();
/// $XDG_DATA_HOME/ridgeline, else ~/.local/share/ridgeline.
std::string DefaultDataDir();

}  // namespace rl
