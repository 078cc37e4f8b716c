#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/display_options.h"
#include "app/frame_pacer.h"
#include "app/frame_stats.h"
#include "app/game_icon.h"
#include "app/game_session.h"
#include "app/runner.h"
#include "app/script_driver.h"
#include "app/spawn_commands.h"
#include "app/ui_commands.h"
#include "content/front_scenes.h"
#include "content/level_data.h"
#include "content/mission_pictures.h"
#include "content/options_builder.h"
#include "core/pref_keys.h"
#include "core/scene_names.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/app_services.h"
#include "engine/core/frame_phases.h"
#include "engine/core/heap.h"
#include "engine/core/world.h"
#include "engine/input/sdl_input.h"
#include "engine/navigation/navigation_service.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/render/surface_textures.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "kit/fps/weapon_pictures.h"
#include "kit/kit_hooks.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {
namespace {

// Before main: the start of the run, for the time to the first frame.
const auto kProcessStart = std::chrono::steady_clock::now();

double SinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

}  // namespace

int RunWindowed(const Options& options) {
  std::jthread clips;  // joined last, on every way out
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.vsync = options.vsync;
  wo.appId = RIDGELINE_APP_ID;
  std::string error;
  auto window = Window::Open(wo, &error);
  if (!window) {
    std::cerr << "ridgeline: " << error << "\n";
    return 1;
  }
  // Something to look at at once: the backdrop of the scenes in front of the menu, a plain fill
  // that needs no shader, before the renderer compiles its programs and the pictures below are
  // drawn offscreen (together half a second or more on a CPU).
  window->PresentColor(FrontSceneBackdrop());
  const WindowOpenTimes& took = window->open_times();
  log::Infof("backdrop shown ", SinceStart(), " s after start (SDL video ", took.video_ms,
             " ms, window ", took.window_ms, " ms, GL context ", took.context_ms, " ms)");
  // The surface textures of the 3D views (a tenth of a second of work on one core) are made
  // behind the renderer's set-up, on the cores the main thread leaves free; the first 3D view
  // or picture that needs them (the weapons' pictures below) waits only for what is left.
  StartSurfaceTextures();
  const Image icon = DrawGameIcon(64);
  window->SetIcon(icon.rgba.data(), icon.width, icon.height);
  auto renderer = GlRenderer::Create(*window, &error);
  if (!renderer) {
    std::cerr << "ridgeline: " << error << "\n";
    return 1;
  }
  log::Infof("window: ", window->video_driver(), ", ", window->gl_description());
  {
    // The same backdrop through the renderer, left in the back buffer: what a capture before
    // the first scene frame reads. The colour alone: the 3D passes are not built for it.
    RenderFrame backdrop;
    backdrop.clear_color = FrontSceneBackdrop();
    backdrop.sky.enabled = false;
    renderer->SetWorldViewWanted(false);
    renderer->Render(backdrop);
  }
  {
    // The weapons' pictures for the store and the HUD, drawn from their models once.
    const auto begin = std::chrono::steady_clock::now();
    const int pictures = RegisterWeaponPictures(*renderer);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    log::Infof("weapon pictures: ", pictures, " drawn in ", took.count(), " ms");
  }
  if (const LevelCatalogue* levels = GameLevels()) {
    // The mission cards' pictures of their worlds, built and drawn once.
    const auto begin = std::chrono::steady_clock::now();
    World aside;  // the worlds are built in one of their own, before the game's exists
    aside.MakeCurrent();
    const int pictures = RegisterMissionPictures(*renderer, *levels);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    log::Infof("mission pictures: ", pictures, " drawn in ", took.count(), " ms");
  }
  // The sounds (a few tenths of a second of work) are generated behind the first frames; a clip
  // asked for before it is ready is made on the spot. What their making held (float mixes,
  // rendered notes) goes back to the system at the end, not only to the heap: it may finish
  // after the menus' own hand-back.
  clips = std::jthread([] {
    audio::PrewarmClips(3);
    ReturnFreedHeap();
  });
  EnableBrowserLaunch(true);

  GameSession session(options);
  World& world = session.world();
  // Played in real time, a level's navigation mesh is baked beside the frames; scripted runs
  // keep the on-the-spot bake so that they play the same frame for frame.
  if (options.script.empty()) session.navigation().SetBackgroundBakes(true);
  auto audio = audio::InstallAudio(world, {}, /*prewarmThreads=*/0);
  SceneRenderer scene(renderer.get());
  // The input phase: SDL's events first (the window's own keys, then the
  // game's input), then the interface routes this frame's pointers.
  auto ui = ui::InstallUi(world, &scene, renderer.get());
  auto input = InstallSdlInput(*ui);
  auto syncSize = [&] {
    const glm::ivec2 pixels = window->DrawableSize();
    Camera::set_screenSize(pixels);
    ui::SetScreenSize(pixels.x, pixels.y);
    input->SetWindowSize(window->Size(), pixels);
  };
  syncSize();
  // The statistics overlay: shown from the start with --stats, F3 shows and hides it.
  FrameReport stats;
  stats.set_keepAll(options.stats);
  // RIDGELINE_SLOW_FRAME_MS=N logs each frame over N ms with its phases, as it happens.
  if (const char* over = std::getenv("RIDGELINE_SLOW_FRAME_MS")) stats.set_logOver(std::atof(over));
  bool showStats = options.stats;
  input->onEvent = [&](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncSize();
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
      showStats = !showStats;
      return true;
    }
    return window->HandleEvent(e);
  };
  scene.set_topOverlaySource([&](std::vector<OverlayItem>& out) {
    if (!showStats) return;
    const glm::ivec2 pixels = window->DrawableSize();
    OverlayQuad backdrop;
    backdrop.rect = {8.0f, 8.0f, std::min(560.0f, static_cast<float>(pixels.x) - 16.0f), 84.0f};
    backdrop.color = {0.0f, 0.0f, 0.0f, 0.6f};
    out.emplace_back(backdrop);
    OverlayText text;
    text.text = stats.OverlayText();
    text.pixel_size = 14.0f;
    text.rect = {16.0f, 14.0f, backdrop.rect.w - 16.0f, 72.0f};
    text.color = {0.8f, 1.0f, 0.8f, 1.0f};
    out.emplace_back(std::move(text));
  });
  world.AddService(&scene);
  // The kit captures the mouse for looking while playing and lets it go on pause.
  KitHooks::Get().mouseCapture.Bind(
      [](bool captured) { SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE); });
  std::unique_ptr<AutoplayDirector> bot;
  if (options.autoplay) bot = std::make_unique<AutoplayDirector>(world);
  if (!session.Start(error)) {
    std::cerr << "ridgeline: " << error << "\n";
    return 2;
  }
  BuildFrameRateCounter();

  if (!options.script.empty()) {
    // Scripted windowed runs advance at the fixed step, like headless ones.
    constexpr double kStep = 1.0 / 60.0;
    // A frame is shown when the next one starts, so that a screenshot taken
    // between two lines reads the frame just drawn (before Present).
    bool drawn = false;
    ScriptDriver driver(world, std::cout, [&] {
      if (drawn) window->Present();
      if (drawn) stats.Add(kStep * 1000.0, CurrentFramePhases(), &renderer->stats());
      renderer->SetWorldViewWanted(MainCamera() != nullptr);
      world.Frame(kStep);
      drawn = true;
    });
    AddUiCommands(driver);
    AddSpawnCommands(driver);
    driver.AddCommand("screenshot", [&](ScriptDriver& d, const auto& a, std::string& e) {
      if (a.size() != 1) return e = "screenshot needs FILE.png", false;
      if (!renderer->Screenshot(a[0].text)) d.Error("could not write " + a[0].text);
      return true;
    });
    return driver.RunScript(options.script, options.keepGoing);
  }

  // Free play: real time, at most the display's refresh rate (whether or not vsync holds the
  // swap), sleeping between frames; menus and paused play at a lower rate, and slower still
  // while the window is in the background.
  const int refresh = window->RefreshRate();
  DisplayOptions display(*window, *renderer, options);
  FramePacer pacer;
  CoreBudget budget;
  double lastCpu = ProcessCpuSeconds();
  // Real-time play on a CPU rasteriser draws the 3D view at the share of the window that holds
  // the frame rate (scripted runs keep the fixed one, so that they draw the same pixels).
  renderer->SetDynamicSceneScale(true);
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  long frames = 0;
  while (!Application::quitRequested() && (!options.frames || frames < *options.frames)) {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // The frame before this one ends here: its phases are still in the phase clock.
    if (frames > 0) stats.Add(dt * 1000.0, CurrentFramePhases(), &renderer->stats());
    // A scene with a camera (a level, from its loading bar on) has its 3D passes built before
    // its frames draw; the menus run without them.
    renderer->SetWorldViewWanted(MainCamera() != nullptr);
    world.Frame(dt);
    {
      FramePhaseTimer present(FramePhase::Present);
      window->Present();
    }
    if (++frames == 1) log::Infof("first scene frame shown ", SinceStart(), " s after start");
    const bool slow = Prefs::GetInt(pref_keys::kPauseOnFocusLoss, 0) == 0;
    const bool still = Time::timeScale() == 0.0f || MainCamera() == nullptr;
    display.Sync();
    const double cpu = ProcessCpuSeconds();
    budget.AddFrame(cpu - lastCpu);
    lastCpu = cpu;
    const bool focused = Input::hasFocus();
    int fps = ChooseFrameRate({display.fpsCap(), refresh, focused, slow, still});
    // Menus, the pause panel and a window in the background keep to a core and a half, unless
    // the player chose a rate. Not the splash nor a scene loading: their progress is counted
    // in frames, and fewer frames would make the player wait longer.
    const bool waiting = world.loadingScene() || world.activeScene().name == scene_names::kSplash;
    if (!display.fpsCap() && !waiting && (still || (!focused && slow))) fps = budget.Limit(fps);
    const double work_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now).count();
    renderer->ReportFrameTime(work_ms, 1000.0 / (fps > 0 ? fps : kDefaultRefreshRate));
    pacer.Wait(fps);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  log::Infof("drew ", frames, " frames in ", seconds, " s; 3D view at ", renderer->scene_scale(),
             " of the window at the end");
  if (options.stats) stats.Print(std::cout);
  return 0;
}

}  // namespace rl
