// Frame cost of the GL renderer: a 2,000-box scene plus a HUD at 1280x720,
// vsync off, every frame finished (glFinish) so the time is the real work.
// Counters: fps; submit_ms, the part of a frame this thread spends handing the
// work over (Render and Present); draw calls, instances and overlay batches.
//
// Run:  bench_render                                  SDL offscreen driver (EGL)
//       LP_NUM_THREADS=2 taskset -c 0,1 bench_render  as on a 2-core machine
//       xvfb-run -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 bench_render
//                                                     under Xvfb (GLX, with the copy to X)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "bench/bench_window.h"
#include "platform/render.h"

namespace rl {
namespace {

// One window for every benchmark. Members die in reverse order, so the
// renderer goes before the window that holds its context.
struct Display {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
  SpriteId ring = kNoSprite;
};

Display& GetDisplay() {
  static Display d = [] {
    Display out;
    if (OpenBenchWindow(out.window, out.renderer, out.error)) {
      Image ring{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255)};
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          const float r = glm::length(glm::vec2(x - 31.5f, y - 31.5f)) / 32.0f;
          ring.rgba[(y * 64 + x) * 4 + 3] = r > 0.8f && r < 1.0f ? 255 : 0;
        }
      out.ring = out.renderer->RegisterSprite("ring", ring);
    }
    return out;
  }();
  return d;
}

// A town of boxes: 50 x 40 blocks of varied height and colour, and a ground plane.
void AddTown(RenderFrame& frame) {
  frame.camera.position = {0.0f, 18.0f, -45.0f};
  frame.camera.rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
  frame.camera.fov_y_degrees = 60.0f;
  frame.camera.far_plane = 400.0f;
  frame.camera.viewport = {1280, 720};
  frame.fog = {true, {0.7f, 0.75f, 0.8f}, 60.0f, 250.0f};
  MeshInstance ground;
  ground.mesh = MeshKind::Plane;
  ground.material.color = {0.35f, 0.4f, 0.3f, 1.0f};
  ground.material.specular = 0.0f;
  ground.world = glm::scale(glm::mat4(1.0f), {200.0f, 1.0f, 200.0f});
  frame.instances.push_back(ground);
  for (int i = 0; i < 2000; ++i) {
    const int gx = i % 50, gz = i / 50;
    const float height = 0.5f + static_cast<float>((i * 7919) % 23) * 0.25f;
    MeshInstance box;
    box.material.color = {0.4f + 0.01f * (i % 37), 0.35f + 0.01f * (i % 29), 0.3f, 1.0f};
    box.world = glm::translate(glm::mat4(1.0f), {gx * 2.0f - 50.0f, height * 0.5f, gz * 2.5f});
    box.world = glm::rotate(box.world, glm::radians(static_cast<float>(i % 90)), {0, 1, 0});
    box.world = glm::scale(box.world, {1.2f, height, 1.2f});
    frame.instances.push_back(box);
  }
}

OverlayQuad Quad(Rect rect, glm::vec4 color, SpriteId sprite = kNoSprite) {
  OverlayQuad q;
  q.rect = rect;
  q.color = color;
  q.sprite = sprite;
  return q;
}

OverlayText Text(std::string text, Rect rect, float size, TextAlignH align = TextAlignH::Left) {
  OverlayText t;
  t.text = std::move(text);
  t.rect = rect;
  t.pixel_size = size;
  t.align_h = align;
  t.align_v = TextAlignV::Middle;
  return t;
}

// The in-level HUD: 36 quads (bars, buttons, stick, cooldowns) and 20 texts, one changing.
void AddHud(RenderFrame& frame, std::int64_t tick, SpriteId ring) {
  auto& o = frame.overlay;
  o.push_back(Quad({20, 20, 300, 28}, {0, 0, 0, 0.5f}));
  OverlayQuad health = Quad({24, 24, 292, 20}, {0.2f, 0.8f, 0.2f, 1});
  health.fill = FillMethod::Horizontal;
  health.fill_amount = 0.5f + 0.5f * static_cast<float>(tick % 100) / 100.0f;
  o.push_back(health);
  o.push_back(Text("HEALTH", {24, 24, 292, 20}, 14, TextAlignH::Center));
  for (int b = 0; b < 8; ++b) {
    const Rect r{1280.0f - 110.0f, 120.0f + b * 70.0f, 90, 60};
    o.push_back(Quad(r, {0.1f, 0.1f, 0.1f, 0.6f}));
    OverlayQuad cooldown = Quad(r, {1, 1, 1, 0.3f});
    cooldown.fill = FillMethod::Radial360;
    cooldown.fill_origin = FillOrigin::Top;
    cooldown.fill_amount = static_cast<float>((tick + b * 13) % 60) / 60.0f;
    o.push_back(cooldown);
    o.push_back(Text("Fire " + std::to_string(b + 1), r, 16, TextAlignH::Center));
  }
  for (int s = 0; s < 6; ++s)
    o.push_back(Quad({60.0f + s * 10, 480.0f + s * 10, 200.0f - s * 20, 200.0f - s * 20},
                     {1, 1, 1, 0.15f}, ring));
  for (int s = 0; s < 5; ++s) {
    o.push_back(Quad({400.0f + s * 100, 660, 90, 40}, {0.2f, 0.3f, 0.8f, 0.8f}));
    o.push_back(
        Text("Item " + std::to_string(s), {400.0f + s * 100, 660, 90, 40}, 15, TextAlignH::Center));
  }
  o.push_back(Text("Ammo " + std::to_string(120 - tick % 120) + " / 240", {900, 20, 300, 30}, 22,
                   TextAlignH::Right));
  o.push_back(Text("Score 12850", {500, 20, 280, 30}, 22, TextAlignH::Center));
  o.push_back(Text("Mission: reach the radio tower before the storm", {20, 60, 600, 30}, 18));
  o.push_back(Quad({636, 356, 8, 8}, {1, 1, 1, 0.9f}));  // crosshair
}

// Under a cave's rock: the roof over everything and, near the openings, three of them in
// front of the camera with shafts of light under them (set on top of a frame's weather).
void AddCaveCover(Weather& weather, bool near_openings) {
  weather.shelters[0] = {{-45, -20, -45}, {45, 53, 45}};
  weather.shelter_count = 1;
  const glm::vec2 holes[] = {{-6, 10}, {3, 14}, {9, 8}};
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 h = holes[i];
    weather.openings[static_cast<std::size_t>(i)] = {h - glm::vec2(4.0f), h + glm::vec2(4.0f)};
    weather.shafts[static_cast<std::size_t>(i)] = {
        {h.x, 13, h.y}, 3.9f, 13.0f, {0.8f, 0.86f, 0.92f}, 0.22f};
  }
  weather.opening_count = near_openings ? 3 : 0;
  weather.shaft_count = near_openings ? 3 : 0;
}

// The process's CPU time (every thread: the software rasteriser's too), seconds.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void RunFrames(benchmark::State& state, bool town, bool hud, WeatherKind weather,
               bool sky = false, int cave = 0) {
  Display& d = GetDisplay();
  if (!d.renderer) {
    state.SkipWithError(("no GL window: " + d.error).c_str());
    return;
  }
  // The scene is built once (in the game it is copied from the transforms each
  // frame, a cost of the object model); the HUD is rebuilt every frame.
  RenderFrame frame;
  if (town) AddTown(frame);
  if (sky) {
    // An overcast sky with the sun out: clouds, the disc and its halo all read.
    frame.camera.viewport = {1280, 720};
    frame.camera.rotation = glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0));
    frame.sky.enabled = true;
    frame.sky.clouds = 0.6f;
    frame.sky.sun_disc = 1.0f;
    frame.light.direction = glm::normalize(glm::vec3(0.3f, -0.4f, 1.0f));
  }
  frame.weather = {weather, 1.0f, {}};
  if (cave > 0) {
    frame.camera.position = {0, 1.6f, -6};
    frame.weather.intensity = 0.45f;  // a cave's rain: half the open sky's
    AddCaveCover(frame.weather, cave == 1);
  }
  std::int64_t tick = 0;
  double submit_ms = 0.0;
  const double cpu_start = CpuSeconds();
  for (auto _ : state) {
    frame.overlay.clear();
    if (hud) AddHud(frame, tick, d.ring);
    const auto start = std::chrono::steady_clock::now();
    d.renderer->Render(frame);
    d.window->Present();
    submit_ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    d.renderer->Finish();
    ++tick;
  }
  const RenderStats& s = d.renderer->stats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["submit_ms"] = submit_ms / static_cast<double>(std::max<std::int64_t>(tick, 1));
  // All threads' CPU a frame: steadier than the wall time on a shared machine.
  state.counters["cpu_ms"] =
      (CpuSeconds() - cpu_start) * 1000.0 / static_cast<double>(std::max<std::int64_t>(tick, 1));
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["instances_drawn"] = s.instances_drawn;
  state.counters["overlay_batches"] = s.overlay_batches;
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, false, false, WeatherKind::None); }
// The 3D view's fixed cost: the sky alone, drawn into the view's target and stretched to the
// window (RIDGELINE_SCENE_SCALE picks the view's share of the window).
void BM_SkyOnly(benchmark::State& state) {
  RunFrames(state, false, false, WeatherKind::None, true);
}
void BM_HudOnly(benchmark::State& state) { RunFrames(state, false, true, WeatherKind::None); }
void BM_Town2000(benchmark::State& state) { RunFrames(state, true, false, WeatherKind::None); }
void BM_Town2000WithHud(benchmark::State& state) {
  RunFrames(state, true, true, WeatherKind::None);
}
void BM_Town2000WithHudAndRain(benchmark::State& state) {
  RunFrames(state, true, true, WeatherKind::Rain);
}
// The sky and rain under a cave's roof: with three openings in view and their light shafts
// (the rain falling only down them), and deep under the rock far from any (none drawn).
// BM_SkyOnly is the cost without the weather.
void BM_CaveRainAndShafts(benchmark::State& state) {
  RunFrames(state, false, false, WeatherKind::Rain, true, 1);
}
void BM_CaveRainUnderRock(benchmark::State& state) {
  RunFrames(state, false, false, WeatherKind::Rain, true, 2);
}

BENCHMARK(BM_EmptyFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SkyOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HudOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Town2000)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Town2000WithHud)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Town2000WithHudAndRain)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CaveRainAndShafts)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CaveRainUnderRock)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace rl
