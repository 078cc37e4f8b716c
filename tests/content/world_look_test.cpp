// Real frames of real levels, one level for each of the sixteen looks (environment x
// variation), drawn by the GL renderer from the player's start with the HUD on. For each: the
// world is not one flat colour; in the open, the sky shows the variation's colours (nearer to
// its own than to any other variation's) and a plate held up in the sun darkens the ground
// where its shadow must fall, and far off only the variation's fog shows; under a cave's rock
// the frame is darker than in the open; and the
// open ground under the plate has its variation's colour (snow, wet green grass, sand, straw).
//
// Runs on SDL's offscreen driver by default; RL_RENDER_TEST_DRIVER=x11 under Xvfb (for example
// `xvfb-run -a -s "-screen 0 1280x720x24" env RL_RENDER_TEST_DRIVER=x11 rl_world_look_test`)
// draws through GLX instead. RL_RENDER_TEST_SHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "kit/fps/fps_player.h"
#include "level/flow_controller.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "tests/engine/render/gl_test_window.h"

namespace rl {
namespace {

using test::EnvOr;

struct Display {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

Display& GetDisplay() {
  static Display d = [] {
    Display out;
    test::OpenTestGlWindow(1280, 720, out.window, out.renderer, out.error);
    return out;
  }();
  return d;
}

glm::vec3 Pixel(const Image& im, int x, int y) {
  const std::uint8_t* p = &im.rgba[(static_cast<std::size_t>(y) * im.width + x) * 4];
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 MeanOf(const Image& im, int x0, int y0, int x1, int y1) {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += Pixel(im, x, y);
  return n ? sum / static_cast<float>(n) : sum;
}

float Luma(glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The sky a variation asks for at about 20 degrees up, as the sky pass blends it, with its
// share of cloud.
glm::vec3 ExpectedSky(const Sky& s) {
  return glm::mix(glm::mix(s.horizon, s.top, 0.58f), s.cloud_color, s.clouds * 0.5f);
}

struct Look {
  std::string environment, variation;
  int mission = 0, level = 0;
};

std::vector<Look> Sixteen() {
  std::vector<Look> out;
  std::set<std::pair<std::string, std::string>> seen;
  for (const MissionData& m : GameLevels()->missions)
    for (const LevelData& l : m.levels)
      if (seen.insert({l.environment, l.variation}).second)
        out.push_back({l.environment, l.variation, m.number, l.number});
  return out;
}

struct Shot {
  Image plain, unshadowed, shadowed, up;  // up: the view pitched up at the sky
  Sky sky;
  Fog fog;
  glm::vec2 shadow_pixel{-1.0f};  // where the plate's shadow falls, in picture pixels
  glm::vec3 fog_seen{-1.0f};      // a magenta board beyond the fog's end, as drawn
};

// Loads the level, starts it and renders from the player's start; then holds a plate over
// the ground in front of the player, 1.6 m up, and renders again.
Shot Render(const Look& look, std::string& error) {
  Shot shot;
  Display& d = GetDisplay();
  std::unique_ptr<PrefStore> prefs = OpenMemoryPrefStore();
  Prefs::SetStore(prefs.get());
  {
    World world;
    world.MakeCurrent();
    auto physics = InstallPhysics(world);
    auto navigation = InstallNavigation(world);
    SceneRenderer scene(d.renderer.get());
    auto ui = ui::InstallUi(world, &scene, d.renderer.get());
    Camera::set_screenSize({1280, 720});
    ui::SetScreenSize(1280, 720);
    world.AddService(&scene);
    RegisterScenes(world);
    int first = 0;
    if (!PrepareLevelStart(world, {look.mission, look.level}, first, error)) return shot;
    world.LoadSceneNow(first);
    world.Frame(1.0 / 60);
    Game_Controller::Instance()->ref_UIController->ButtonClicked("Skip");
    for (int i = 0; i < 20; ++i) world.Frame(1.0 / 60);
    shot.plain = d.renderer->CaptureFrame();
    shot.sky = RenderSettings::sky;
    // The sky itself, looking up over whatever stands in front of the start.
    FPSPlayer* player = nullptr;
    for (GameObject* go : detail::AllLiveObjects())
      if (!player) player = go->GetComponent<FPSPlayer>();
    if (player) {
      const float yaw = player->yaw(), pitch = player->pitch();
      player->SetView(yaw, 40.0f);
      for (int i = 0; i < 2; ++i) world.Frame(1.0 / 60);
      shot.up = d.renderer->CaptureFrame();
      player->SetView(yaw, pitch);
      for (int i = 0; i < 2; ++i) world.Frame(1.0 / 60);
    }

    // The plate: its shadow lands 7 m ahead of the camera, on the ground there.
    Camera* cam = Camera::main();
    Light* sun = FindFirst<Light>();
    if (cam && sun) {
      const glm::vec3 eye = cam->transform()->position();
      glm::vec3 ahead = cam->transform()->forward();
      ahead.y = 0;
      ahead = glm::normalize(ahead);
      const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), ahead);
      Physics::SyncTransforms();
      // Rain and snow fall on the renderer's own clock: the shadow is judged without them.
      RenderSettings::weather.kind = WeatherKind::None;
      for (int i = 0; i < 2; ++i) world.Frame(1.0 / 60);
      shot.unshadowed = d.renderer->CaptureFrame();
      // The first open patch of ground ahead that the camera sees.
      glm::vec3 target{0.0f};
      bool found = false;
      for (float along : {7.0f, 9.0f, 5.0f, 11.0f})
        for (float across : {0.0f, -3.0f, 3.0f, -6.0f, 6.0f}) {
          if (found) break;
          const glm::vec3 spot = eye + ahead * along + side * across;
          RaycastHit hit;
          if (!Physics::Raycast({spot.x, spot.y + 20.0f, spot.z}, {0, -1, 0}, hit, 40.0f) ||
              !hit.gameObject() || hit.gameObject()->name() != "Terrain")
            continue;
          RaycastHit seen;
          const glm::vec3 to = hit.point - eye;
          if (Physics::Raycast(eye, to, seen, glm::length(to) - 0.3f)) continue;
          target = hit.point;
          found = true;
        }
      if (!found) error = "no open ground in front of the start";
      const glm::vec3 fall = glm::normalize(sun->transform()->forward());
      const glm::vec3 plate = target - fall * (1.6f / -fall.y);
      GameObject* probe = GameObject::Create("ShadowPlate");
      probe->transform()->set_position(plate);
      probe->transform()->localScale = {2.4f, 0.1f, 2.4f};
      auto* r = probe->AddComponent<MeshRenderer>();
      r->mesh = MeshKind::Box;
      r->material.color = {0.3f, 0.3f, 0.3f, 1.0f};
      // Two frames: moving casters' shadows are drawn every other frame.
      for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
      shot.shadowed = d.renderer->CaptureFrame();
      const glm::vec3 v = cam->WorldToViewportPoint(target);
      if (v.z > 0) shot.shadow_pixel = {v.x * 1280.0f, (1.0f - v.y) * 720.0f};
      // A magenta board beyond the fog's end, high over the horizon: all fog, none of itself.
      shot.fog = RenderSettings::fog;
      const float away = std::min(shot.fog.end * 1.15f, cam->farClipPlane * 0.9f);
      const glm::vec3 at = eye + ahead * away + glm::vec3(0, away * 0.25f, 0);
      GameObject* board = GameObject::Create("FogBoard");
      board->transform()->set_position(at);
      board->transform()->localScale = glm::vec3(away * 0.2f);
      auto* b = board->AddComponent<MeshRenderer>();
      b->mesh = MeshKind::Box;
      b->material.color = {1.0f, 0.0f, 1.0f, 1.0f};
      b->material.unlit = true;
      b->material.casts_shadow = false;
      for (int i = 0; i < 2; ++i) world.Frame(1.0 / 60);
      const Image fogged = d.renderer->CaptureFrame();
      const glm::vec3 seen = cam->WorldToViewportPoint(at);
      if (seen.z > 0 && seen.x > 0.02f && seen.x < 0.98f && seen.y > 0.02f && seen.y < 0.98f) {
        const int fx = static_cast<int>(seen.x * 1280.0f);
        const int fy = static_cast<int>((1.0f - seen.y) * 720.0f);
        shot.fog_seen = MeanOf(fogged, fx - 4, fy - 4, fx + 4, fy + 4);
      }
    }
    world.RemoveService(&scene);
    ui.reset();
    navigation.reset();
    physics.reset();
  }
  Prefs::SetStore(nullptr);
  return shot;
}

TEST(WorldLook, EachOfTheSixteenLooksShowsItsPlaceSkyAndShadow) {
  Display& d = GetDisplay();
  if (!d.renderer) {
    test::NoGlWindow(d.error);
    return;
  }
  log::Capture quiet;
  const std::vector<Look> looks = Sixteen();
  ASSERT_EQ(looks.size(), 16u) << "the levels show every environment in every variation";
  std::map<std::string, Sky> skies;  // by variation, as the scenes set them
  std::map<std::string, Fog> fogs;
  std::map<std::string, glm::vec3> fog_seen;  // the far board of the open environments
  std::map<std::string, glm::vec3> seen;      // sky pixels of the open environments
  std::map<std::string, float> open_luma;     // by variation: mean brightness in the open
  std::map<std::string, float> cave_luma;
  const std::string keep = EnvOr("RL_RENDER_TEST_SHOT_DIR", "");
  for (const Look& look : looks) {
    SCOPED_TRACE(look.environment + " / " + look.variation);
    std::string error;
    const Shot shot = Render(look, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(shot.plain.width, 1280);
    if (!keep.empty())
      WritePng(keep + "/" + look.environment + "_" + look.variation + ".png", shot.plain);
    skies[look.variation] = shot.sky;

    // Not flat: many colours and many edges in the world's part of the frame (the HUD keeps to
    // the edges; the middle band is the world).
    std::set<int> colours;
    int edges = 0;
    for (int y = 150; y < 560; y += 2)
      for (int x = 300; x < 980; x += 2) {
        const glm::vec3 c = Pixel(shot.plain, x, y);
        colours.insert(static_cast<int>(c.r * 31) << 10 | static_cast<int>(c.g * 31) << 5 |
                       static_cast<int>(c.b * 31));
        if (std::abs(Luma(c) - Luma(Pixel(shot.plain, x + 2, y))) > 0.025f) ++edges;
      }
    EXPECT_GT(colours.size(), 64u) << "a flat frame";
    EXPECT_GT(edges, 400) << "no surface detail";

    const float luma = Luma(MeanOf(shot.plain, 300, 100, 980, 600));
    if (look.environment == "cave") {
      cave_luma[look.variation] = luma;
      continue;
    }
    if (look.environment == "land") open_luma[look.variation] = luma;
    ASSERT_EQ(shot.up.width, 1280) << "no view of the sky";
    seen[look.variation + "/" + look.environment] = MeanOf(shot.up, 300, 95, 1000, 140);
    ASSERT_GE(shot.fog_seen.r, 0.0f) << "the far board is out of sight";
    EXPECT_LT(glm::distance(shot.fog_seen, shot.fog.color), 0.05f)
        << "far off, only the fog shows: " << shot.fog_seen.r << " " << shot.fog_seen.g << " "
        << shot.fog_seen.b;
    fog_seen[look.variation + "/" + look.environment] = shot.fog_seen;
    fogs[look.variation] = shot.fog;  // the open's (a cave darkens its own)

    // The plate's shadow darkens the ground where it must fall.
    ASSERT_GE(shot.shadow_pixel.x, 20.0f);
    ASSERT_LE(shot.shadow_pixel.x, 1260.0f);
    const int sx = static_cast<int>(shot.shadow_pixel.x),
              sy = static_cast<int>(shot.shadow_pixel.y);
    ASSERT_TRUE(sy > 10 && sy < 710) << "shadow off screen at row " << sy;
    const float before = Luma(MeanOf(shot.unshadowed, sx - 6, sy - 3, sx + 6, sy + 3));
    const float after = Luma(MeanOf(shot.shadowed, sx - 6, sy - 3, sx + 6, sy + 3));
    EXPECT_LT(after, before * 0.9f) << "no shadow under the plate at (" << sx << ", " << sy
                                    << "): " << before << " -> " << after;

    // The ground where the shadow falls, unshadowed: open land and a base lie on the
    // variation's own ground, which a player must tell apart at a glance.
    if (look.environment == "land" || look.environment == "base_land") {
      const glm::vec3 g = MeanOf(shot.unshadowed, sx - 6, sy - 3, sx + 6, sy + 3);
      const std::string colour =
          std::to_string(g.r) + " " + std::to_string(g.g) + " " + std::to_string(g.b);
      if (look.variation == "snowy") {
        EXPECT_GT(Luma(g), 0.55f) << "snow is bright: " << colour;
        EXPECT_GT(g.b, g.r) << "snow under a white-blue light: " << colour;
      } else if (look.variation == "rain_withGreen") {
        EXPECT_GT(g.g, g.r * 1.2f) << "wet grass is green: " << colour;
        EXPECT_GT(g.g, g.b * 1.2f) << "wet grass is green: " << colour;
      } else if (look.variation == "storm_Desert") {
        EXPECT_LT(g.g, g.r * 0.82f) << "sand is ochre: " << colour;
        EXPECT_LT(g.b, g.r * 0.6f) << "sand is ochre: " << colour;
      } else {
        EXPECT_LT(g.g, g.r * 1.08f) << "dry grass, not green: " << colour;
        EXPECT_GT(g.g, g.r * 0.8f) << "straw, not sand: " << colour;
        EXPECT_LT(g.b, g.g * 0.8f) << "straw, not grey: " << colour;
      }
    }
  }
  // Sky: each open level's sky is nearest to its own variation's colours.
  for (const auto& [key, colour] : seen) {
    const std::string variation = key.substr(0, key.find('/'));
    std::string nearest;
    float best = 1e9f;
    for (const auto& [v, sky] : skies) {
      const float dist = glm::distance(colour, ExpectedSky(sky));
      if (dist < best) best = dist, nearest = v;
    }
    EXPECT_EQ(nearest, variation) << key << " sky " << colour.r << " " << colour.g << " "
                                  << colour.b;
  }
  // Fog: what the far board shows is nearest to its own variation's fog.
  for (const auto& [key, colour] : fog_seen) {
    const std::string variation = key.substr(0, key.find('/'));
    std::string nearest;
    float best = 1e9f;
    for (const auto& [v, fog] : fogs) {
      const float dist = glm::distance(colour, fog.color);
      if (dist < best) best = dist, nearest = v;
    }
    EXPECT_EQ(nearest, variation) << key << " fog " << colour.r << " " << colour.g << " "
                                  << colour.b;
  }
  for (const auto& [variation, luma] : cave_luma)
    EXPECT_LT(luma, open_luma[variation]) << variation << ": a cave is darker than the open";
}

}  // namespace
}  // namespace rl
