#pragma once
// The game window and its OpenGL 3.3 core context (SDL2, functions through libepoxy).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace rl {

struct WindowOptions {
  std::string title = "Ridgeline";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  ///< borderless at desktop resolution
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  ///< never shown (tests, benchmarks)
  /// The window's class on X11 and application id on Wayland, which desktops match to the
  /// desktop entry; empty: SDL's default (the program's name). A class set in the
  /// environment (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS) wins.
  std::string appId;
};

enum class WindowArgument { NotWindowOption, Applied, Invalid };

/// Applies one command-line argument if it is a window option: --fullscreen,
/// --windowed, --width=N, --height=N, --size=WxH, --vsync, --no-vsync.
/// Invalid means it was one but its value is unusable (options unchanged).
WindowArgument ApplyWindowArgument(std::string_view arg, WindowOptions& options);

/// The message the app prints when no video device can be opened.
inline constexpr std::string_view kNoDisplayError =
    "no display found (set DISPLAY, or run with --headless)";

/// How long the steps of Window::Open took, in milliseconds (for the start-up figures).
struct WindowOpenTimes {
  double video_ms = 0.0;    ///< SDL's video subsystem: the display connection
  double window_ms = 0.0;   ///< the window, with the GL driver it loads
  double context_ms = 0.0;  ///< the GL context
};

class Window {
 public:
  /// Opens the window with a current GL 3.3 core context. On failure returns
  /// nullptr and a one-line reason in `error` (kNoDisplayError when there is
  /// no display; the GL version obtained when the context is too old).
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Shows the back buffer; afterwards its contents are undefined until the next render.
  void Present();
  /// Fills the whole window with one colour and shows it: a first picture that needs no
  /// shader, drawn before the renderer is set up.
  void PresentColor(glm::vec3 color);
  /// How many times Present was called.
  std::uint64_t presents() const { return presents_; }
  /// Switches between desktop fullscreen and windowed; false if SDL refused.
  bool SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  /// Turns waiting for the display's refresh on or off; false if the driver refused.
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }
  /// Window size in screen coordinates.
  glm::ivec2 Size() const;
  void SetSize(int width, int height);
  /// Framebuffer size in pixels (what the renderer draws into).
  glm::ivec2 DrawableSize() const;
  /// The window's icon: `width` x `height` straight-alpha RGBA pixels.
  void SetIcon(const std::uint8_t* rgba, int width, int height);
  /// The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
  int RefreshRate() const;
  /// Reacts to the window's own keys (F11 toggles fullscreen); true if it consumed the event.
  bool HandleEvent(const SDL_Event& event);

  SDL_Window* sdl_window() const { return window_; }
  const WindowOpenTimes& open_times() const { return open_times_; }
  /// GL_VERSION and GL_RENDERER of the context, for the log.
  const std::string& gl_description() const { return gl_description_; }
  /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string video_driver() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool offscreen_ = false;  // SDL's offscreen driver: nothing on a display
  std::uint64_t presents_ = 0;
  std::string gl_description_;
  WindowOpenTimes open_times_;
};

}  // namespace rl
