#pragma once
// The window and GL renderer of the benchmarks that draw: 1280x720 with vsync off, on SDL's
// offscreen driver unless SDL_VIDEODRIVER names another (an explicit choice in the environment
// wins, as `xvfb-run ... env SDL_VIDEODRIVER=x11 bench_...` makes it).
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"

namespace rl {

enum class BenchWindowShown {
  UnderX,  ///< shown under any driver but the offscreen one, so Present pays for the copy to X
  Never,   ///< hidden under every driver: the benchmark draws only into offscreen targets
};

/// Opens the window, then its renderer; false, with `error` saying why, when either fails.
/// Keep the renderer where it dies before the window that holds its context.
inline bool OpenBenchWindow(std::unique_ptr<Window>& window, std::unique_ptr<GlRenderer>& renderer,
                            std::string& error, BenchWindowShown shown = BenchWindowShown::UnderX) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.vsync = false;
  options.hidden = shown == BenchWindowShown::Never ||
                   std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen";
  window = Window::Open(options, &error);
  if (window) renderer = GlRenderer::Create(*window, &error);
  return renderer != nullptr;
}

/// One window for every benchmark of a program, opened at the first call; members die in
/// reverse order, the renderer before the window.
struct BenchDisplay {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;  ///< null when no window or context could be had
  std::string error;
};

inline BenchDisplay& SharedBenchDisplay() {
  static BenchDisplay d = [] {
    BenchDisplay out;
    OpenBenchWindow(out.window, out.renderer, out.error);
    return out;
  }();
  return d;
}

}  // namespace rl
