#pragma once
// The size of the game's window (or of the headless screen).

namespace rl {

class Screen {
 public:
  /// Window width in pixels (1280 until the runner says otherwise).
  static int width();
  /// Window height in pixels (720 until the runner says otherwise).
  static int height();

  /// Window pixels along the top and bottom edges that a banner ad covers now (0 when none).
  /// Canvases that keep clear of banners lay themselves out in the rest of the window.
  static float bannerTop();
  static float bannerBottom();
  /// Set by the ad layer whenever its banners change size or come and go.
  static void SetBannerEdges(float top, float bottom);
};

}  // namespace rl
