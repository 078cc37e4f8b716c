#include "engine/render/sdl/window.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/usable_cores.h"
#include "platform/log.h"

namespace rl {
namespace {

// Mesa's CPU rasteriser threads at most (see Window::Open).
constexpr int kMostRasteriserThreads = 6;

constexpr int kMinSize = 64;
constexpr int kMaxSize = 16384;

bool ParseSize(std::string_view text, int* out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (value < kMinSize || value > kMaxSize) return false;
  *out = value;
  return true;
}

std::string CurrentGlDescription() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "unknown version") + " (" +
         (renderer ? renderer : "unknown renderer") + ")";
}

void RequestCoreContext() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth buffer: the 3D view draws into a target of its own (see GlRenderer), and the
  // window only takes its upscaled picture and the flat overlay. On Mesa's CPU rasteriser
  // a window without one costs less to draw into (about a tenth of a frame on two cores),
  // and the window's buffers are a quarter smaller.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// After the core context failed: what does the driver give when asked for
// nothing in particular? Only to tell the user which version they have.
std::string ProbeDefaultGlVersion(SDL_Window* window) {
  SDL_GL_ResetAttributes();
  SDL_GLContext probe = SDL_GL_CreateContext(window);
  if (!probe) return "none";
  std::string description = CurrentGlDescription();
  SDL_GL_DeleteContext(probe);
  return description;
}

double MsSince(std::chrono::steady_clock::time_point& since) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - since).count();
  since = now;
  return ms;
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

WindowArgument ApplyWindowArgument(std::string_view arg, WindowOptions& options) {
  const auto value_of = [&](std::string_view prefix, std::string_view* value) {
    if (arg.substr(0, prefix.size()) != prefix) return false;
    *value = arg.substr(prefix.size());
    return true;
  };
  std::string_view value;
  if (arg == "--fullscreen") {
    options.fullscreen = true;
  } else if (arg == "--windowed") {
    options.fullscreen = false;
  } else if (arg == "--vsync") {
    options.vsync = true;
  } else if (arg == "--no-vsync") {
    options.vsync = false;
  } else if (value_of("--width=", &value)) {
    if (!ParseSize(value, &options.width)) return WindowArgument::Invalid;
  } else if (value_of("--height=", &value)) {
    if (!ParseSize(value, &options.height)) return WindowArgument::Invalid;
  } else if (value_of("--size=", &value)) {
    const std::size_t x = value.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseSize(value.substr(0, x), &w) ||
        !ParseSize(value.substr(x + 1), &h))
      return WindowArgument::Invalid;
    options.width = w;
    options.height = h;
  } else {
    return WindowArgument::NotWindowOption;
  }
  return WindowArgument::Applied;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  const auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
  };
  // Left to itself with no X or Wayland display, SDL falls back to its
  // invisible offscreen driver and the game would run unseen. A driver named in
  // SDL_VIDEODRIVER (offscreen for tests, kmsdrm for a bare console) is obeyed.
  if (!options.appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  const bool driver_requested = EnvSet("SDL_VIDEODRIVER");
  if (!driver_requested && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
    return fail(std::string(kNoDisplayError));
  // Mesa's CPU rasteriser starts a thread for every core. Past a handful they wait on each
  // other more than they draw, at the sizes the 3D view is drawn at: level 3-9 on a 15-core
  // machine ran at 47 fps on 15 threads and 60-67 on 4 to 6. A count in the environment wins.
  if (!EnvSet("LP_NUM_THREADS"))
    setenv("LP_NUM_THREADS", std::to_string(std::min(UsableCores(), kMostRasteriserThreads)).c_str(),
           0);
  auto step = std::chrono::steady_clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Infof("SDL video: ", SDL_GetError());
    return fail(std::string(kNoDisplayError));
  }
  std::unique_ptr<Window> w(new Window());  // from here on its destructor cleans up
  w->open_times_.video_ms = MsSince(step);
  const std::string driver = w->video_driver();
  if (!driver_requested && driver == "offscreen") return fail(std::string(kNoDisplayError));
  if (driver == "dummy")
    return fail("SDL video driver 'dummy' has no OpenGL (use offscreen, x11 or wayland)");

  RequestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->window_)
    return fail("the window cannot be created (video driver '" + driver + "'): " + SDL_GetError());
  w->fullscreen_ = options.fullscreen;
  w->open_times_.window_ms = MsSince(step);
  w->offscreen_ = driver == "offscreen";

  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    const std::string reason = SDL_GetError();
    return fail("OpenGL 3.3 core is needed but the context failed (" + reason +
                "); the driver offers " + ProbeDefaultGlVersion(w->window_));
  }
  w->open_times_.context_ms = MsSince(step);
  w->gl_description_ = CurrentGlDescription();
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33)
    return fail("OpenGL 3.3 core is needed; got " + w->gl_description_);
  if (!w->SetVsync(options.vsync) && options.vsync)
    log::Warnf("vsync could not be turned on: ", SDL_GetError());
  log::Infof("window ", options.width, "x", options.height, " on '", driver, "', OpenGL ",
             w->gl_description_);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Present() {
  // SDL's offscreen driver draws into a surface whose swap shows nothing and waits for nothing:
  // Mesa's CPU rasteriser then never lets go of what the frames before used (a frame drawn
  // straight into it, not through a target of its own, kept about 150 MB a second). Waiting
  // for the frame here is what the swap of a window on a display does.
  if (offscreen_) glFinish();
  SDL_GL_SwapWindow(window_);
  ++presents_;
}

void Window::PresentColor(glm::vec3 color) {
  const glm::ivec2 pixels = DrawableSize();
  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(color.r, color.g, color.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  Present();
}

bool Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warnf("fullscreen switch refused: ", SDL_GetError());
    return false;
  }
  fullscreen_ = fullscreen;
  return true;
}

bool Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return false;
  vsync_ = on;
  return true;
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void Window::SetIcon(const std::uint8_t* rgba, int width, int height) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) {
    log::Warnf("window icon: ", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool Window::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
    ToggleFullscreen();
    return true;
  }
  return false;
}

std::string Window::video_driver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "none";
}

}  // namespace rl
