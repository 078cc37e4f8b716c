// How the 3D view's scale follows the frame time on a CPU rasteriser (no GL needed).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/gl/gl_renderer.h"

namespace rl {
namespace {

constexpr double kBudget = 1000.0 / 60.0;

TEST(NextSceneScale, StepsAgainstTheBudgetWithinBounds) {
  struct Case {
    float scale;
    double frame_ms;
    bool down, up;
  };
  const Case cases[] = {
      {0.7f, 38.0, true, false},   // far over: down
      {0.7f, 17.5, true, false},   // just over: down a little
      {0.7f, 15.0, false, false},  // inside the band: held
      {0.7f, 8.0, false, true},    // plenty of room: up
      {0.5f, 60.0, false, false},  // at the floor: held there
      {1.0f, 4.0, false, false},   // at full size: held there
  };
  for (const Case& c : cases) {
    const float next = NextSceneScale(c.scale, c.frame_ms, kBudget);
    SCOPED_TRACE(testing::Message() << c.scale << " at " << c.frame_ms << " ms -> " << next);
    EXPECT_GE(next, kMinSceneScale);
    EXPECT_LE(next, kMaxSceneScale);
    EXPECT_EQ(next < c.scale, c.down);
    EXPECT_EQ(next > c.scale, c.up);
    // Whole fortieths, so that noise does not remake the target every frame.
    EXPECT_FLOAT_EQ(std::round(next * 40.0f), next * 40.0f);
  }
  // A step down is bounded: one bad frame does not throw the picture to the floor.
  EXPECT_GE(NextSceneScale(1.0f, 200.0, kBudget), 0.85f - 0.0125f);
  // Nonsense figures change nothing.
  EXPECT_EQ(NextSceneScale(0.7f, 0.0, kBudget), 0.7f);
  EXPECT_EQ(NextSceneScale(0.7f, std::nan(""), kBudget), 0.7f);
}

TEST(NextSceneScale, SettlesUnderTheBudgetWithoutSwinging) {
  // A frame: a fixed part and a part that grows with the pixels drawn.
  const auto cost = [](float s) { return 5.0 + 30.0 * s * s; };
  float scale = 0.7f;
  float settled = -1.0f;
  for (int step = 0; step < 40; ++step) {
    const float next = NextSceneScale(scale, cost(scale), kBudget);
    if (step >= 20) {
      if (settled < 0.0f) settled = next;
      EXPECT_EQ(next, settled) << "still moving at step " << step;
    }
    scale = next;
  }
  EXPECT_LE(cost(scale), kBudget);
  EXPECT_GE(cost(scale), 0.75 * kBudget);  // not thrown lower than needed
}

TEST(NextSceneScale, TheLowestShareChosenIsTheFloor) {
  struct Case {
    float lowest, expected_floor;
  };
  const Case cases[] = {
      {0.4f, 0.4f},               // a player who trades sharpness for frames
      {0.8f, 0.8f},               // one who will not
      {0.05f, kLeastSceneScale},  // nonsense is held at the least share there is
  };
  for (const Case& c : cases) {
    float scale = 1.0f;
    for (int step = 0; step < 30; ++step) scale = NextSceneScale(scale, 80.0, kBudget, c.lowest);
    EXPECT_FLOAT_EQ(scale, c.expected_floor) << "lowest " << c.lowest;
  }
}

TEST(DrawsWorldView, AnythingOfA3DViewCountsAndASkyOnlyWithACamera) {
  struct Case {
    const char* what;
    void (*make)(RenderFrame&);
    bool with_camera, without_camera;
  };
  const Case cases[] = {
      {"the overlay alone", [](RenderFrame& f) { f.sky.enabled = false; }, false, false},
      {"a sky alone", [](RenderFrame&) {}, true, false},
      {"meshes", [](RenderFrame& f) { f.instances.emplace_back(); }, true, true},
      {"weather", [](RenderFrame& f) { f.weather.kind = WeatherKind::Rain; }, true, true},
      {"particles", [](RenderFrame& f) { f.particles.emplace_back(); }, true, true},
      {"the weapon in hand",
       [](RenderFrame& f) {
         f.view_model.enabled = true;
         f.view_model.instances.emplace_back();
       },
       true, true},
      {"a weapon layer with nothing in it", [](RenderFrame& f) { f.view_model.enabled = true; },
       true, false},
  };
  for (const Case& c : cases) {
    RenderFrame frame;  // its sky is on by default
    c.make(frame);
    EXPECT_EQ(DrawsWorldView(frame, true), c.with_camera) << c.what;
    EXPECT_EQ(DrawsWorldView(frame, false), c.without_camera) << c.what;
  }
}

}  // namespace
}  // namespace rl
