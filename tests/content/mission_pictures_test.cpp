// The mission cards' pictures of their worlds: each mission's first level built from the
// content code in a world of its own and seen from behind the player's start, drawn by the GL
// renderer (SDL's offscreen driver unless RL_RENDER_TEST_DRIVER names another), placeholders
// when headless. RL_RENDER_TEST_SHOT_DIR keeps the pictures for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/mission_pictures.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/picture_pass.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/scene_render/render_registry.h"
#include "platform/render.h"
#include "platform/rendering.h"
#include "tests/engine/render/gl_test_window.h"

namespace rl {
namespace {

using test::EnvOr;

const LevelCatalogue& Levels() {
  const LevelCatalogue* levels = GameLevels();
  EXPECT_NE(levels, nullptr);
  static const LevelCatalogue none;
  return levels ? *levels : none;
}

// The picture's world is made and thrown away at once in the current world (nothing of it is
// left or woke), the scene-wide look is put back, and the view looks down over the level's
// ground towards its first wave.
TEST(MissionPictures, EachMissionsWorldIsBuiltHiddenAndSeenTowardsItsFirstWave) {
  World game;
  game.MakeCurrent();
  GameObject::Create("Running")->AddComponent<MeshRenderer>();
  RenderSettings::Reset();
  RenderSettings::ambientLight = {0.1f, 0.2f, 0.3f};
  ASSERT_FALSE(Levels().missions.empty());
  std::set<std::size_t> sizes;
  for (const MissionData& m : Levels().missions) {
    SCOPED_TRACE("mission " + std::to_string(m.number));
    const LevelData& level = m.levels.front();
    const RenderFrame frame = MissionPictureScene(level);
    EXPECT_EQ(game.LiveObjects().size(), 1u) << "nothing of the picture is left";
    EXPECT_EQ(EnabledMeshRenderers().size(), 1u) << "nothing of it woke";
    EXPECT_EQ(RenderSettings::ambientLight, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_GT(frame.instances.size(), 50u) << "the world's ground, cover and props";
    sizes.insert(frame.instances.size());
    EXPECT_EQ(frame.camera.viewport, kMissionPictureSize);
    const glm::vec3 ahead = frame.camera.rotation * glm::vec3(0, 0, 1);
    EXPECT_LT(ahead.y, 0.0f) << "looking down over the ground";
    const glm::vec2 wave = level.waves.front().enemies.front();
    const glm::vec3 toWave =
        glm::normalize(glm::vec3(wave.x, 0.0f, wave.y) - frame.camera.position);
    EXPECT_GT(glm::dot(ahead, toWave), 0.85f) << "the first wave in view";
    // The variation's light: its fog and its sun, not the defaults.
    EXPECT_TRUE(frame.fog.enabled);
  }
  EXPECT_GT(sizes.size(), 1u) << "the missions' worlds differ";
}

TEST(MissionPictures, HeadlessRegistersPlaceholdersOfTheSameNamesAndSize) {
  NullRenderer renderer;
  const int missions = static_cast<int>(Levels().missions.size());
  EXPECT_EQ(RegisterMissionPictures(renderer, Levels(), /*placeholders=*/true), missions + 1);
  EXPECT_EQ(renderer.SpriteSize(renderer.FindSprite(kBackdropPictureName)), kBackdropPictureSize);
  for (int n = 1; n <= missions; ++n) {
    const SpriteId id = renderer.FindSprite(MissionPictureName(n));
    ASSERT_NE(id, kNoSprite) << n;
    EXPECT_EQ(renderer.SpriteSize(id), kMissionPictureSize);
  }
}

TEST(MissionPictures, EveryMissionHasItsOwnFilledPicture) {
  World aside;
  aside.MakeCurrent();
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
  if (!test::OpenTestGlWindow(320, 240, window, renderer, error)) {
    test::NoGlWindow(error);
    return;
  }
  ASSERT_EQ(RegisterMissionPictures(*renderer, Levels()),
            static_cast<int>(Levels().missions.size()) + 1);
  EXPECT_EQ(renderer->SpriteSize(renderer->FindSprite(kBackdropPictureName)), kBackdropPictureSize);

  auto pass = ScenePass::Create(/*software_rasterizer=*/true, &error);
  ASSERT_TRUE(pass) << error;
  const std::string dir = EnvOr("RL_RENDER_TEST_SHOT_DIR", "");
  std::vector<Image> pictures;
  for (const MissionData& m : Levels().missions) {
    const std::string name = MissionPictureName(m.number);
    RenderStats stats;
    Image im =
        DrawPicture(*pass, MissionPictureScene(m.levels.front()), kMissionPictureSize, stats);
    ASSERT_EQ(im.width, kMissionPictureSize.x) << name;
    if (!dir.empty()) WritePng(dir + "/" + name + ".png", im);
    // Filled edge to edge (the ground below, the far fog above), and not a flat colour.
    int opaque = 0;
    long sum = 0, sumSquares = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
      opaque += im.rgba[i + 3] > 200;
      const int v = im.rgba[i] + im.rgba[i + 1] + im.rgba[i + 2];
      sum += v;
      sumSquares += static_cast<long>(v) * v;
    }
    const long n = im.width * im.height;
    EXPECT_GT(opaque, n * 98 / 100) << name;
    const double mean = static_cast<double>(sum) / n;
    EXPECT_GT(static_cast<double>(sumSquares) / n - mean * mean, 100.0) << name << ": flat";
    pictures.push_back(std::move(im));
  }
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b) {
      int differing = 0;
      for (std::size_t i = 0; i + 3 < pictures[a].rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
          d += std::abs(pictures[a].rgba[i + c] - pictures[b].rgba[i + c]);
        differing += d > 60;
      }
      EXPECT_GT(differing, kMissionPictureSize.x * kMissionPictureSize.y / 4)
          << "missions " << a + 1 << " and " << b + 1 << " look alike";
    }
}

}  // namespace
}  // namespace rl
