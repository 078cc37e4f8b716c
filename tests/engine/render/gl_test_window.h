#pragma once
// The window and GL renderer of the tests that draw real frames, on the SDL video driver that
// RL_RENDER_TEST_DRIVER names (SDL's offscreen one when it is unset or empty; x11 under Xvfb),
// vsync off. Where no GL window can be had such a test is skipped, or fails when
// RL_RENDER_TEST_REQUIRE=1 (a run that must draw).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"

namespace rl::test {

/// The environment variable's value, or `fallback` when it is unset or empty.
inline std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

/// The SDL video driver the drawing tests run on.
inline std::string RenderTestDriver() { return EnvOr("RL_RENDER_TEST_DRIVER", "offscreen"); }

enum class TestWindowShown {
  UnderX,  ///< hidden on the offscreen driver, shown on any other
  Always,
};

/// Points SDL at the test driver and opens a `width` x `height` window, then its renderer;
/// false, with `error` saying why, when either fails. The renderer must go before the window.
inline bool OpenTestGlWindow(int width, int height, std::unique_ptr<Window>& window,
                             std::unique_ptr<GlRenderer>& renderer, std::string& error,
                             TestWindowShown shown = TestWindowShown::UnderX) {
  const std::string driver = RenderTestDriver();
  setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  options.hidden = shown == TestWindowShown::UnderX && driver == "offscreen";
  window = Window::Open(options, &error);
  if (window) renderer = GlRenderer::Create(*window, &error);
  return renderer != nullptr;
}

/// Ends the test for want of a GL window: a failure when RL_RENDER_TEST_REQUIRE=1, a skip
/// otherwise. Call it from SetUp or the test body, then return.
inline void NoGlWindow(const std::string& error) {
  const std::string driver = RenderTestDriver();
  if (EnvOr("RL_RENDER_TEST_REQUIRE", "0") == "1")
    FAIL() << "no GL window on driver '" << driver << "': " << error;
  GTEST_SKIP() << "no GL window on SDL driver '" << driver << "' (" << error << ")";
}

}  // namespace rl::test
