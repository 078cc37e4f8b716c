#include <SDL.h>

#include <chrono>
#include <fstream>
#include <iostream>

#include "app/game_session.h"
#include "app/runner.h"
#include "app/script_driver.h"
#include "engine/core/app_services.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/scene_render/scene_renderer.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/rendering.h"

namespace rl {
namespace {

/// Window events that belong to the program, not to the game's input.
class WindowEvents : public FrameService {
 public:
  explicit WindowEvents(Window& window) : window_(window) {}
  void OnInput() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) Application::Quit();
      window_.HandleEvent(e);
    }
    Camera::set_screenSize(window_.DrawableSize());
  }

 private:
  Window& window_;
};

}  // namespace

int RunWindowed(const Options& options) {
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.vsync = options.vsync;
  std::string error;
  auto window = Window::Open(wo, &error);
  if (!window) {
    std::cerr << "ridgeline: " << error << "\n";
    return 1;
  }
  auto renderer = GlRenderer::Create(*window, &error);
  if (!renderer) {
    std::cerr << "ridgeline: " << error << "\n";
    return 1;
  }
  log::Infof("window: ", window->video_driver(), ", ", window->gl_description());
  EnableBrowserLaunch(true);

  GameSession session(options);
  World& world = session.world();
  WindowEvents events(*window);
  SceneRenderer scene(renderer.get());
  world.AddService(&events);
  world.AddService(&scene);
  if (!session.Start(error)) {
    std::cerr << "ridgeline: " << error << "\n";
    return 2;
  }

  if (!options.script.empty()) {
    // Scripted windowed runs advance at the fixed step, like headless ones.
    constexpr double kStep = 1.0 / 60.0;
    ScriptDriver driver(world, std::cout, [&] {
      world.Frame(kStep);
      window->Present();
    });
    driver.AddCommand("screenshot", [&](ScriptDriver& d, const auto& a, std::string& e) {
      if (a.size() != 1) return e = "screenshot needs FILE.png", false;
      if (!renderer->Screenshot(a[0].text)) d.Error("could not write " + a[0].text);
      return true;
    });
    if (options.script == "-") return driver.Run(std::cin, options.keepGoing);
    std::ifstream file(options.script);
    if (!file) {
      std::cerr << "ridgeline: cannot read script '" << options.script << "'\n";
      return 2;
    }
    return driver.Run(file, options.keepGoing);
  }

  auto last = std::chrono::steady_clock::now();
  long frames = 0;
  while (!Application::quitRequested() && (!options.frames || frames < *options.frames)) {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    world.Frame(dt);
    window->Present();
    ++frames;
  }
  return 0;
}

}  // namespace rl
