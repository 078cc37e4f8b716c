#pragma once
// The size of the game's window (or of the headless screen).

namespace rl {

class Screen {
 public:
  /// Window width in pixels (1280 until the runner says otherwise).
  static int width();
  /// Window height in pixels (720 until the runner says otherwise).
  static int height();
};

}  // namespace rl
