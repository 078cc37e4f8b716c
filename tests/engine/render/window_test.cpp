/*
 * Checks how window options are read from single command-line arguments, and which error
 * Window::Open gives when there is no usable display. The opening cases steer SDL through
 * environment variables. These belong to the whole process and outlast a test, so each case sets
 * or clears the ones it relies on.
 */
#include "engine/render/sdl/window.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"

namespace rl {
namespace {

TEST(ApplyWindowArgument, ReadsTheWindowOptions) {
  struct Case {
    const char* arg;
    WindowArgument result;
    int width, height;
    bool fullscreen, vsync;
  };
  // Each row lists the full state expected afterwards, not just the field it changes, so it also
  // shows that the others keep their defaults of 1280x720, windowed, with vsync. Invalid rows must
  // leave everything as it was: "--size=800x" may not apply its width. 12 and 99999 are readable
  // numbers but lie outside the accepted range.
  const Case cases[] = {
      {"--fullscreen", WindowArgument::Applied, 1280, 720, true, true},
      {"--windowed", WindowArgument::Applied, 1280, 720, false, true},
      {"--no-vsync", WindowArgument::Applied, 1280, 720, false, false},
      {"--width=1600", WindowArgument::Applied, 1600, 720, false, true},
      {"--height=900", WindowArgument::Applied, 1280, 900, false, true},
      {"--size=800x600", WindowArgument::Applied, 800, 600, false, true},
      {"--size=800", WindowArgument::Invalid, 1280, 720, false, true},
      {"--size=800x", WindowArgument::Invalid, 1280, 720, false, true},
      {"--width=abc", WindowArgument::Invalid, 1280, 720, false, true},
      {"--width=12", WindowArgument::Invalid, 1280, 720, false, true},
      {"--width=99999", WindowArgument::Invalid, 1280, 720, false, true},
      {"--headless", WindowArgument::NotWindowOption, 1280, 720, false, true},
  };
  for (const Case& c : cases) {
    // New options for each row, so that no row sees what an earlier one applied.
    WindowOptions options;
    EXPECT_EQ(ApplyWindowArgument(c.arg, options), c.result) << c.arg;
    EXPECT_EQ(options.width, c.width) << c.arg;
    EXPECT_EQ(options.height, c.height) << c.arg;
    EXPECT_EQ(options.fullscreen, c.fullscreen) << c.arg;
    EXPECT_EQ(options.vsync, c.vsync) << c.arg;
  }
}

TEST(WindowOpen, WithoutADisplayReportsHowToRunAnyway) {
  // With x11 demanded and no DISPLAY, SDL has nothing to connect to.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  log::Capture capture;
  std::string error;
  EXPECT_EQ(Window::Open(WindowOptions{}, &error), nullptr);
  EXPECT_EQ(error, kNoDisplayError);
}

TEST(WindowOpen, NoReachableDisplayAndNoDriverChosenIsNoDisplay) {
  // SDL would otherwise fall back to its invisible offscreen driver. An empty
  // runtime folder keeps Wayland's probe quiet.
  const std::string runtime = testing::TempDir() + "rl_window_test_runtime";
  std::filesystem::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  for (const char* display : {"", ":4321"}) {  // none at all; one with no server behind it
    // An earlier test may have left a driver set, and this case is about none being chosen.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", display, 1);
    log::Capture capture;
    std::string error;
    EXPECT_EQ(Window::Open(WindowOptions{}, &error), nullptr) << "DISPLAY=" << display;
    EXPECT_EQ(error, kNoDisplayError) << "DISPLAY=" << display;
  }
}

TEST(WindowOpen, TheDummyDriverIsRefusedByName) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  log::Capture capture;
  std::string error;
  EXPECT_EQ(Window::Open(WindowOptions{}, &error), nullptr);
  // Only the driver's name is looked for, so the rest of the message may change freely.
  EXPECT_NE(error.find("dummy"), std::string::npos) << error;
}

}  // namespace
}  // namespace rl
