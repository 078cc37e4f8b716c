#pragma once
// The options screen's display choices (window or full screen, window size, vsync, frame-rate
// cap, 3D resolution) put onto the game's window and renderer: once at the start, where the
// command line did not choose, and again whenever the player changes one.
#include <cstdint>
#include <optional>

#include "app/options.h"

namespace rl {

class GlRenderer;
class Window;

class DisplayOptions {
 public:
  /// `options` are the command line's; what they set explicitly wins at the start.
  DisplayOptions(Window& window, GlRenderer& renderer, const Options& options);
  /// Re-applies the stored choices when one changed since the last call.
  void Sync();
  /// The frame-rate cap to pace to (see FrameRateInputs::requested).
  std::optional<int> fpsCap() const { return fpsCap_; }

 private:
  void Apply(bool start);

  Window& window_;
  GlRenderer& renderer_;
  const Options& options_;
  std::uint64_t applied_ = 0;
  std::optional<int> fpsCap_;
};

}  // namespace rl
