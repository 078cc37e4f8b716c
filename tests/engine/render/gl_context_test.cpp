// Opening the GL context when the driver cannot give OpenGL 3.3 core.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/sdl/window.h"
#include "platform/log.h"

namespace rl {
namespace {

TEST(WindowGlContext, TooOldAContextNamesTheVersionOffered) {
  // Mesa reads the override when it creates its first context in the process;
  // ctest runs every case in a process of its own.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
  log::Capture capture;
  std::string error;
  WindowOptions options;
  options.width = 64;
  options.height = 64;
  options.hidden = true;
  const std::unique_ptr<Window> window = Window::Open(options, &error);
  unsetenv("MESA_GL_VERSION_OVERRIDE");
  if (window)
    GTEST_SKIP() << "this driver ignores MESA_GL_VERSION_OVERRIDE: " << window->gl_description();
  EXPECT_NE(error.find("3.3"), std::string::npos) << error;
  EXPECT_NE(error.find("3.0"), std::string::npos) << "names what the driver offers: " << error;
}

}  // namespace
}  // namespace rl
