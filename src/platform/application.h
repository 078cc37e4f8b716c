#pragma once
// Process-level requests the game makes: quitting, opening a link.
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class Application {
 public:
  /// Asks the runner to end the game after this frame.
  static void Quit();
  static bool quitRequested();
  /// Opens an http or https link in the user's browser (other schemes are refused).
  static void OpenURL(std::string_view url);
  /// Links asked for so far (the null backend only records them).
  static const std::vector<std::string>& openedUrls();
  /// True when running as inside the authoring environment (--dev).
  static bool devMode();
  static void set_devMode(bool on);
  static void ResetForTests();
};

}  // namespace rl
