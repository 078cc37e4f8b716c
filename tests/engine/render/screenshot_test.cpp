// Renders a real frame with Mesa's software rasteriser and checks its pixels:
// once with SDL's offscreen driver (EGL, no X server), and once under an Xvfb
// this test starts itself (GLX), by re-running the first case in a child process.
// GCC 12 warns falsely about std::string moves inside vector growth (its bug 105651).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/sdl/window.h"
#include "engine/render/weather_look.h"
#include "platform/log.h"
#include "platform/render.h"
#include "tests/engine/render/gl_test_window.h"

extern char** environ;

namespace rl {
namespace {

constexpr int kWidth = 640, kHeight = 360;
const glm::vec4 kButton(0.1f, 0.3f, 0.9f, 1.0f);
const Rect kButtonRect{40, 270, 200, 60};
const Rect kBarRect{400, 40, 200, 40};
const Rect kHalfRadialRect{400, 140, 80, 80};
const Rect kQuarterRadialRect{520, 140, 80, 80};
const glm::vec3 kSkyTop(0.1f, 0.2f, 0.9f), kSkyBottom(0.6f, 0.1f, 0.1f);

using test::EnvOr;

// A loaded PNG with pixel access by window coordinates.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  glm::ivec3 At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  glm::ivec3 At(glm::vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

Picture LoadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!data) return picture;
  picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
  stbi_image_free(data);
  return picture;
}

// A pixel of a captured frame (rows from the top).
glm::ivec3 PixelOf(const Image& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return glm::ivec3(p[0], p[1], p[2]);
}

glm::ivec3 Bytes(glm::vec3 c) { return glm::ivec3(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

testing::AssertionResult Near(glm::ivec3 got, glm::ivec3 want, int tolerance) {
  const glm::ivec3 d = glm::abs(got - want);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "pixel (" << got.x << "," << got.y << "," << got.z << ") is not within " << tolerance
         << " of (" << want.x << "," << want.y << "," << want.z << ")";
}

glm::vec2 CentreOf(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

Image TwoToneSprite() {
  // Top half cyan, bottom half white: shows the sprite is sampled the right way up.
  Image image{4, 4, std::vector<std::uint8_t>(64, 255)};
  for (int i = 0; i < 8; ++i) image.rgba[i * 4] = 0;
  return image;
}

OverlayQuad Quad(const Rect& rect, const glm::vec4& color, SpriteId sprite = kNoSprite) {
  OverlayQuad quad;
  quad.rect = rect;
  quad.color = color;
  quad.sprite = sprite;
  return quad;
}

RenderFrame BuildScene(SpriteId bar_sprite) {
  RenderFrame frame;
  frame.camera.position = {0, 0, -3};
  frame.camera.viewport = {kWidth, kHeight};
  frame.light.direction = {0, 0, 1};  // along the view, so the facing side is fully lit
  frame.light.color = glm::vec3(1.0f);
  frame.ambient = glm::vec3(0.2f);
  frame.sky = {true, kSkyTop, glm::vec3(0.8f), kSkyBottom};
  MeshInstance cube;
  cube.material.color = {0.6f, 0.2f, 0.1f, 1.0f};
  cube.material.specular = 0.2f;
  frame.instances.push_back(cube);
  cube.world = glm::translate(glm::mat4(1.0f), {0, 0, -10});  // behind the camera
  frame.instances.push_back(cube);

  frame.overlay.push_back(Quad(kButtonRect, kButton));
  OverlayText label;
  label.text = "PLAY";
  label.pixel_size = 32;
  label.rect = kButtonRect;
  label.align_h = TextAlignH::Center;
  label.align_v = TextAlignV::Middle;
  frame.overlay.push_back(std::move(label));
  frame.overlay.push_back(Quad({380, 30, 240, 300}, {0, 0, 0, 1}));
  OverlayQuad bar = Quad(kBarRect, glm::vec4(1.0f), bar_sprite);
  bar.fill = FillMethod::Horizontal;
  bar.fill_amount = 0.5f;
  frame.overlay.push_back(bar);
  for (const auto& [rect, amount] :
       {std::pair{kHalfRadialRect, 0.5f}, {kQuarterRadialRect, 0.25f}}) {
    OverlayQuad radial = Quad(rect, {1, 0.5f, 0, 1});
    radial.fill = FillMethod::Radial360;
    radial.fill_amount = amount;
    radial.fill_origin = FillOrigin::Top;
    frame.overlay.push_back(radial);
  }
  return frame;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!test::OpenTestGlWindow(kWidth, kHeight, window_, renderer_, error,
                                test::TestWindowShown::Always))
      test::NoGlWindow(error);
  }
  void TearDown() override {
    renderer_.reset();  // GL objects go before their context
    window_.reset();
  }
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(ScreenshotTest, DrawsSceneButtonTextAndFills) {
  const SpriteId bar = renderer_->RegisterSprite("bar", TwoToneSprite());
  const RenderFrame frame = BuildScene(bar);
  renderer_->Render(frame);
  // RL_RENDER_TEST_SHOT_DIR keeps the picture for a person to look at.
  const std::string keep_dir = EnvOr("RL_RENDER_TEST_SHOT_DIR", "");
  const std::string path =
      (std::filesystem::path(keep_dir.empty() ? std::filesystem::temp_directory_path().string()
                                              : keep_dir) /
       ("rl_render_shot_" + EnvOr("RL_RENDER_TEST_DRIVER", "offscreen") + "_" +
        std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(renderer_->Screenshot(path));
  window_->Present();
  const Picture shot = LoadPng(path);
  if (keep_dir.empty()) std::filesystem::remove(path);
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  // The cube's lit side: base * (ambient + light) + specular at the centre.
  EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), Bytes({0.92f, 0.44f, 0.32f}), 8));
  // Sky: blue above, the bottom colour below; so the picture is the right way up.
  // At the frame's edges the view is 30 degrees off the horizon: colour = horizon
  // mixed towards top or bottom by sqrt(sin 30).
  const float t = std::sqrt(0.5f);
  EXPECT_TRUE(Near(shot.At(kWidth / 2, 0), Bytes(glm::mix(glm::vec3(0.8f), kSkyTop, t)), 10));
  EXPECT_TRUE(
      Near(shot.At(kWidth / 2, kHeight - 1), Bytes(glm::mix(glm::vec3(0.8f), kSkyBottom, t)), 10));

  // The label: glyph pixels unlike the button, all inside the measured text box.
  const glm::vec2 text = MeasureText("PLAY", 32);
  const glm::vec2 text_min = CentreOf(kButtonRect) - text * 0.5f - 3.0f;
  const glm::vec2 text_max = CentreOf(kButtonRect) + text * 0.5f + 3.0f;
  int differing = 0, stray = 0, white = 0;
  for (int y = static_cast<int>(kButtonRect.y); y < kButtonRect.y + kButtonRect.h; ++y) {
    for (int x = static_cast<int>(kButtonRect.x); x < kButtonRect.x + kButtonRect.w; ++x) {
      const glm::ivec3 p = shot.At(x, y);
      if (Near(p, Bytes(kButton), 24)) continue;
      ++differing;
      if (p.x > 220 && p.y > 220 && p.z > 220) ++white;
      if (x < text_min.x || x > text_max.x || y < text_min.y || y > text_max.y) ++stray;
    }
  }
  EXPECT_GT(differing, 200);
  EXPECT_GT(white, 60);
  EXPECT_EQ(stray, 0);
  EXPECT_TRUE(Near(shot.At(kButtonRect.x + 4, kButtonRect.y + 4), Bytes(kButton), 3));

  // The bar is filled to its middle: the sprite left of it, the black backdrop right.
  const float boundary = kBarRect.x + kBarRect.w * 0.5f;
  const float top_row = kBarRect.y + 4, bottom_row = kBarRect.y + kBarRect.h - 4;
  EXPECT_TRUE(Near(shot.At(boundary - 3, top_row), {0, 255, 255}, 10));
  EXPECT_TRUE(Near(shot.At(kBarRect.x + 3, top_row), {0, 255, 255}, 10));
  EXPECT_TRUE(Near(shot.At(boundary - 3, bottom_row), {255, 255, 255}, 10));
  EXPECT_TRUE(Near(shot.At(boundary + 3, top_row), {0, 0, 0}, 3));
  EXPECT_TRUE(Near(shot.At(kBarRect.x + kBarRect.w - 3, bottom_row), {0, 0, 0}, 3));

  // Radial fills from the top, clockwise: half covers the right side, a quarter the top right.
  const glm::ivec3 orange(255, 128, 0), black(0, 0, 0);
  const glm::vec2 tr(20, -20), br(20, 20), bl(-20, 20), tl(-20, -20);
  const glm::vec2 half = CentreOf(kHalfRadialRect), quarter = CentreOf(kQuarterRadialRect);
  EXPECT_TRUE(Near(shot.At(half + tr), orange, 3));
  EXPECT_TRUE(Near(shot.At(half + br), orange, 3));
  EXPECT_TRUE(Near(shot.At(half + glm::vec2(35, 0)), orange, 3));
  EXPECT_TRUE(Near(shot.At(half + bl), black, 3));
  EXPECT_TRUE(Near(shot.At(half + tl), black, 3));
  EXPECT_TRUE(Near(shot.At(quarter + tr), orange, 3));
  EXPECT_TRUE(Near(shot.At(quarter + br), black, 3));
  EXPECT_TRUE(Near(shot.At(quarter + bl), black, 3));
  EXPECT_TRUE(Near(shot.At(quarter + tl), black, 3));

  // Culling dropped the cube behind the camera. The button (solid) starts on the
  // sprite page, the label and the black solid after it use the glyph page, and the
  // stretched sprite samples bilinearly with the radial solids after it: three batches.
  const RenderStats& stats = renderer_->stats();
  EXPECT_EQ(stats.instances_submitted, 2);
  EXPECT_EQ(stats.instances_drawn, 1);
  EXPECT_EQ(stats.mesh_batches, 1);
  EXPECT_EQ(stats.overlay_batches, 3);
  EXPECT_EQ(stats.overlay_items, static_cast<int>(frame.overlay.size()));
}

TEST_F(ScreenshotTest, HoldsTheChosenSceneScaleOrFollowsTheFrameTime) {
  const bool software = renderer_->scene_scale() < 1.0f;  // a CPU rasteriser starts below 1
  renderer_->SetDynamicSceneScale(true);
  renderer_->ChooseSceneScale({0.6f, 0.4f, 60});
  const RenderFrame frame = BuildScene(kNoSprite);
  for (int i = 0; i < 40; ++i) {
    renderer_->Render(frame);
    renderer_->ReportFrameTime(80.0, 1000.0 / 60.0);
  }
  EXPECT_FLOAT_EQ(renderer_->scene_scale(), 0.6f);  // a fixed share is held, on any GPU
  if (!software) GTEST_SKIP() << "a GPU draws the whole window when the choice is automatic";
  renderer_->ChooseSceneScale({0.0f, 0.4f, 60});
  for (int i = 0; i < 200; ++i) {
    renderer_->Render(frame);
    renderer_->ReportFrameTime(80.0, 1000.0 / 60.0);
  }
  EXPECT_FLOAT_EQ(renderer_->scene_scale(), 0.4f);  // down to the player's floor, not 0.5
  // A frame-rate target of 30 leaves room at 20 ms a frame that a target of 60 does not.
  renderer_->ChooseSceneScale({0.0f, 0.4f, 30});
  for (int i = 0; i < 200; ++i) {
    renderer_->Render(frame);
    renderer_->ReportFrameTime(20.0, 1000.0 / 60.0);
  }
  EXPECT_GT(renderer_->scene_scale(), 0.4f);
}

TEST_F(ScreenshotTest, BatchesThousandsOfInstancesIntoFewCalls) {
  RenderFrame frame;
  frame.camera.position = {0, 5, -40};
  frame.camera.viewport = {kWidth, kHeight};
  frame.weather = {WeatherKind::Snow, 1.0f, {}};
  for (int i = 0; i < 1000; ++i) {
    MeshInstance box;
    box.mesh = i % 2 ? MeshKind::Box : MeshKind::Sphere;
    box.material.color = {0.5f, (i % 7) / 7.0f, 0.3f, 1.0f};  // colour varies per instance
    box.world = glm::translate(glm::mat4(1.0f), {(i % 40) - 20.0f, 0.0f, (i / 40) * 2.0f});
    frame.instances.push_back(box);
  }
  renderer_->Render(frame);
  const RenderStats& stats = renderer_->stats();
  EXPECT_EQ(stats.mesh_batches, 2);
  EXPECT_EQ(stats.instances_drawn, 1000);
  // Fewer where a CPU rasteriser draws the view smaller than the window.
  EXPECT_EQ(stats.particles,
            ParticleCount({WeatherKind::Snow, 1.0f, {}}, renderer_->scene_scale()));
  // A software rasteriser draws each batch in slices; a GPU in one call.
  const bool software = IsSoftwareRasterizer(window_->gl_description());
  // 40 m and more away in a 360-pixel window, the spheres are a few pixels across: drawn at
  // the lowest detail (boxes have one).
  const auto calls_for_500 = [&](MeshKind kind) {
    const int per_call = InstancesPerDraw(
        static_cast<int>(GenerateMesh(kind, MeshDetail::Low).vertices.size()), software);
    return (500 + per_call - 1) / per_call;
  };
  EXPECT_EQ(stats.draw_calls, calls_for_500(MeshKind::Box) + calls_for_500(MeshKind::Sphere) + 2)
      << "the two mesh batches, the sky and the snow";
}

// Bright pixels of a captured frame left and right of the middle, a margin each side of it
// left out (a particle's quad may reach a little past the plane that decides it).
struct Halves {
  int left = 0, right = 0;
};
Halves BrightPixels(const Image& image, int margin) {
  Halves n;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const glm::ivec3 p = PixelOf(image, x, y);
      if (std::max({p.r, p.g, p.b}) < 60) continue;
      if (x < image.width / 2 - margin) ++n.left;
      if (x > image.width / 2 + margin) ++n.right;
    }
  return n;
}

TEST_F(ScreenshotTest, NoSnowFallsUnderCoverButThroughItsOpening) {
  // Snow on black round a camera looking along +z; x < 0 is the left of the picture.
  WeatherShelter left_half{{-100, -100, -100}, {0, 100, 100}};
  WeatherShelter everywhere{{-100, -100, -100}, {100, 100, 100}};
  WeatherOpening right_half{{0, -100}, {100, 100}};
  struct Case {
    const char* what;
    int shelters;
    WeatherShelter shelter;
    int openings;
    bool left_snows;
  };
  const Case cases[] = {
      {"in the open", 0, {}, 0, true},
      {"a roof over the left", 1, left_half, 0, false},
      {"a roof over all, open on the right", 1, everywhere, 1, false},
  };
  for (const Case& c : cases) {
    RenderFrame frame;
    frame.sky.enabled = false;
    frame.camera.viewport = {kWidth, kHeight};
    frame.weather = {WeatherKind::Snow, 1.0f, {}};
    frame.weather.shelters[0] = c.shelter;
    frame.weather.shelter_count = c.shelters;
    frame.weather.openings[0] = right_half;
    frame.weather.opening_count = c.openings;
    renderer_->Render(frame);
    const Halves n = BrightPixels(renderer_->CaptureFrame(), 48);
    EXPECT_GT(n.right, 50) << c.what;
    if (c.left_snows)
      EXPECT_GT(n.left, 50) << c.what;
    else
      EXPECT_EQ(n.left, 0) << c.what;
  }
}

TEST_F(ScreenshotTest, ALightShaftFadesToItsRimWithoutAnOutline) {
  // A shaft 2 m across seen side on from 6 m, on black: brightest along its axis, fading
  // steadily towards each edge, nothing past it.
  RenderFrame frame;
  frame.sky.enabled = false;
  frame.camera.viewport = {kWidth, kHeight};
  frame.weather = {WeatherKind::Snow, 0.0f, {}};  // no flakes; a world to draw
  frame.weather.shafts[0] = {{0, 6, 6}, 1.0f, 12.0f, glm::vec3(1.0f), 0.8f};
  frame.weather.shaft_count = 1;
  renderer_->Render(frame);
  const Image image = renderer_->CaptureFrame();
  const int y = kHeight / 2;
  std::vector<int> row;
  for (int x = 0; x < kWidth; ++x) row.push_back(PixelOf(image, x, y).g);
  const int middle = kWidth / 2, peak = row[static_cast<std::size_t>(middle)];
  EXPECT_GT(peak, 60);
  // Half a radius from the axis, and near the rim (a radius is about 53 pixels).
  const int half = row[static_cast<std::size_t>(middle + 26)];
  const int rim = row[static_cast<std::size_t>(middle + 48)];
  EXPECT_LT(half, peak);
  EXPECT_GT(half, rim);
  EXPECT_LT(rim, peak / 4) << "the edge fades out: no outline";
  EXPECT_EQ(row[static_cast<std::size_t>(middle + 70)], 0);
  EXPECT_EQ(row[static_cast<std::size_t>(middle - 70)], 0);
}

TEST_F(ScreenshotTest, UnknownSpriteDrawsSolidWithAWarning) {
  RenderFrame frame;
  frame.sky.enabled = false;
  frame.overlay.push_back(Quad({0, 0, 50, 50}, {0, 1, 0, 1}, 77));
  log::Capture capture;
  renderer_->Render(frame);
  EXPECT_TRUE(capture.Contains("77"));
  const Image image = renderer_->CaptureFrame();
  ASSERT_EQ(image.width, kWidth);
  EXPECT_EQ(image.rgba[(10 * kWidth + 10) * 4 + 1], 255);
  EXPECT_EQ(image.rgba[(100 * kWidth + 100) * 4 + 1], 0) << "the clear colour is black";
}

TEST_F(ScreenshotTest, ASpriteWiderThanTheDriversTexturesIsRefusedWithAWarning) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  ASSERT_GT(most, 0);
  for (int width : {most - 2, most - 1}) {  // with the atlas's border: fits, then one too many
    const Image wide{width, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4, 90)};
    log::Capture capture;
    const SpriteId id = renderer_->RegisterSprite("wide", wide);
    EXPECT_EQ(id == kNoSprite, width == most - 1) << width;
    EXPECT_EQ(capture.Contains("do not fit this driver's textures"), width == most - 1) << width;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << width;
  }
}

TEST_F(ScreenshotTest, BlendedInstancesMixOverOpaqueOnesAfterTheSky) {
  RenderFrame frame;
  frame.camera.position = {0, 0, -3};
  frame.camera.viewport = {kWidth, kHeight};
  MeshInstance wall;  // opaque blue, behind
  wall.material.color = {0, 0, 1, 1};
  wall.material.unlit = true;
  wall.world = glm::translate(glm::mat4(1.0f), {0, 0, 2});
  MeshInstance glass = wall;  // half-transparent red, in front, listed first
  glass.material.color = {1, 0, 0, 0.5f};
  glass.world = glm::mat4(1.0f);
  frame.instances = {glass, wall};
  renderer_->Render(frame);
  const Image image = renderer_->CaptureFrame();
  ASSERT_EQ(image.width, kWidth);
  const std::uint8_t* p =
      &image.rgba[(static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4];
  EXPECT_TRUE(Near({p[0], p[1], p[2]}, {128, 0, 128}, 3));
  EXPECT_EQ(renderer_->stats().mesh_batches, 2) << "blended instances are batched apart";
}

TEST_F(ScreenshotTest, FogGoesWithViewDepth) {
  RenderFrame frame;
  frame.camera.viewport = {kWidth, kHeight};
  frame.fog = {true, glm::vec3(0.0f), 4.5f, 14.5f};
  MeshInstance wall;  // white, its face 9.5 m ahead: half way into the fog
  wall.material.unlit = true;
  wall.world = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 10}), {100, 100, 1});
  frame.instances.push_back(wall);
  renderer_->Render(frame);
  const Image image = renderer_->CaptureFrame();
  ASSERT_EQ(image.width, kWidth);
  // The same depth everywhere on the wall, centre and corner alike.
  for (const glm::ivec2 at : {glm::ivec2(kWidth / 2, kHeight / 2), glm::ivec2(2, 2)}) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(at.y) * kWidth + at.x) * 4];
    EXPECT_TRUE(Near({p[0], p[1], p[2]}, {128, 128, 128}, 3)) << at.x << "," << at.y;
  }
}

TEST_F(ScreenshotTest, CaptureAfterPresentShowsTheLastFrame) {
  RenderFrame frame;
  frame.sky.enabled = false;
  frame.overlay.push_back(Quad({0, 0, 50, 50}, {0, 1, 0, 1}));
  renderer_->Render(frame);
  const std::int64_t frames = renderer_->stats().frames;
  window_->Present();
  // What a swap may leave in the back buffer: anything at all.
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Image image = renderer_->CaptureFrame();
  ASSERT_EQ(image.width, kWidth);
  const auto at = [&](int x, int y) { return PixelOf(image, x, y); };
  EXPECT_TRUE(Near(at(10, 10), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(at(100, 100), {0, 0, 0}, 0));
  EXPECT_EQ(renderer_->stats().frames, frames) << "the redraw is not a new frame";
}

TEST_F(ScreenshotTest, TheFirstPictureIsAPlainFillOfTheWholeWindow) {
  // What the game shows while its renderer starts: one colour over the whole window.
  const std::uint64_t presents = window_->presents();
  window_->PresentColor({0.25f, 0.5f, 1.0f});
  EXPECT_EQ(window_->presents(), presents + 1);
  // The picture on screen, where GL can read it: the only buffer of an offscreen window (a
  // double-buffered one's front buffer is not readable through software GLX).
  GLint doubled = 0;
  glGetIntegerv(GL_DOUBLEBUFFER, &doubled);
  if (!doubled) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const auto& [x, y] :
         {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 3}}) {
      const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      EXPECT_TRUE(Near(glm::ivec3(p[0], p[1], p[2]), {64, 128, 255}, 1)) << x << "," << y;
    }
  }
  // The renderer's frames after it are its own: none of the fill's state stays behind.
  RenderFrame frame;
  frame.sky.enabled = false;
  frame.clear_color = {0, 0, 0};
  frame.overlay.push_back(Quad({0, 0, 50, 50}, {0, 1, 0, 1}));
  renderer_->Render(frame);
  const Image image = renderer_->CaptureFrame();
  ASSERT_EQ(image.width, kWidth);
  const auto at = [&](int x, int y) { return PixelOf(image, x, y); };
  EXPECT_TRUE(Near(at(10, 10), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(at(kWidth - 10, kHeight - 10), {0, 0, 0}, 0));
}

// The menus' frames: an overlay over a background colour, no 3D view.
RenderFrame OverlayOnlyFrame(SpriteId bar_sprite) {
  RenderFrame frame = BuildScene(bar_sprite);
  frame.instances.clear();
  frame.sky.enabled = false;
  frame.clear_color = {0.2f, 0.4f, 0.3f};
  return frame;
}

double ResidentMiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  double kib = 0.0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %lf kB", &kib) == 1) break;
  std::fclose(f);
  return kib / 1024.0;
}

TEST_F(ScreenshotTest, MenusRunWithoutThe3DPassesAndLookTheSame) {
  const SpriteId bar = renderer_->RegisterSprite("bar", TwoToneSprite());
  const RenderFrame menu = OverlayOnlyFrame(bar);
  // A scene without a camera: its default sky is no 3D view, and the passes are never built.
  renderer_->SetWorldViewWanted(false);
  RenderFrame menu_with_sky = menu;
  menu_with_sky.sky.enabled = true;
  renderer_->Render(menu_with_sky);
  EXPECT_FALSE(renderer_->world_passes_built());
  renderer_->Render(menu);
  const Image without = renderer_->CaptureFrame();
  // The same frame drawn through the 3D passes gives the same pixels.
  ASSERT_TRUE(renderer_->SetWorldViewWanted(true));
  EXPECT_TRUE(renderer_->world_passes_built());
  renderer_->Render(menu);
  const Image with = renderer_->CaptureFrame();
  ASSERT_EQ(without.width, kWidth);
  ASSERT_EQ(with.rgba.size(), without.rgba.size());
  EXPECT_TRUE(with.rgba == without.rgba) << "the overlay alone is drawn as the full renderer does";
  EXPECT_TRUE(Near({without.rgba[(5 * kWidth + 5) * 4], without.rgba[(5 * kWidth + 5) * 4 + 1],
                    without.rgba[(5 * kWidth + 5) * 4 + 2]},
                   Bytes(menu.clear_color), 1));

  // Let go after a while of the overlay alone; built again by the first frame that needs them.
  renderer_->SetWorldViewWanted(false);
  for (int i = 0; i < kWorldPassesIdleFrames; ++i) renderer_->Render(menu);
  EXPECT_FALSE(renderer_->world_passes_built());
  const RenderFrame world = BuildScene(bar);
  renderer_->Render(world);
  EXPECT_TRUE(renderer_->world_passes_built());
  const Image image = renderer_->CaptureFrame();
  ASSERT_EQ(image.width, kWidth);
  const std::uint8_t* centre =
      &image.rgba[(static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4];
  EXPECT_GT(centre[0], centre[2] + 40) << "the red-brown cube, not the sky, fills the centre";

  // A picture asked for on a menu builds what it needs and is drawn.
  for (int i = 0; i < kWorldPassesIdleFrames; ++i) renderer_->Render(menu);
  ASSERT_FALSE(renderer_->world_passes_built());
  RenderFrame model = world;
  model.overlay.clear();
  model.camera.viewport = {64, 64};
  const SpriteId picture = renderer_->RenderSprite("cube", {64, 64}, model);
  EXPECT_NE(picture, kNoSprite);
  EXPECT_EQ(renderer_->SpriteSize(picture), glm::ivec2(64, 64));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenshotTest, FramesDrawnStraightIntoTheWindowKeepMemoryFlat) {
  // Without a 3D view the overlay is drawn straight into the window; under SDL's offscreen
  // driver a swap waited for nothing and Mesa kept what every draw call used (over a megabyte a
  // frame of a menu's many controls, growing without end).
  const SpriteId bar = renderer_->RegisterSprite("bar", TwoToneSprite());
  RenderFrame menu = OverlayOnlyFrame(bar);
  // Under it all, a picture stretched over the whole window, as the menus' world.
  menu.overlay.insert(menu.overlay.begin(),
                      Quad({0, 0, float(kWidth), float(kHeight)}, glm::vec4(1.0f), bar));
  // And a menu's many controls, each clipped to its own panel (a draw call each).
  for (int i = 0; i < 150; ++i) {
    OverlayQuad control = Quad({float(i % 15) * 40.0f, float(i / 15) * 30.0f, 36, 26},
                               {0.3f, 0.3f, 0.35f, 0.8f}, i % 2 ? bar : kNoSprite);
    control.clip = {float(i % 15) * 40.0f, float(i / 15) * 30.0f, 30, 20};
    menu.overlay.push_back(control);
  }
  // As in the game: a 3D view first, then the menus.
  renderer_->Render(BuildScene(bar));
  window_->Present();
  renderer_->SetWorldViewWanted(false);
  for (int i = 0; i < kWorldPassesIdleFrames + 20; ++i) {
    renderer_->Render(menu);
    window_->Present();
  }
  const double before = ResidentMiB();
  for (int i = 0; i < 300; ++i) {
    renderer_->Render(menu);
    window_->Present();
  }
  const double grown = ResidentMiB() - before;
  EXPECT_LT(grown, 48.0) << "resident memory grew by " << grown << " MiB over 300 frames";
}

// ---------------------------------------------------------------------------
// Under Xvfb

std::string FindInPath(const char* program) {
  std::string path = EnvOr("PATH", "/usr/bin:/bin");
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::filesystem::path candidate =
        std::filesystem::path(path.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

// Waits up to `seconds` for the child; kills it if it overruns. Returns its wait status.
int WaitFor(pid_t pid, int seconds) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

// An Xvfb server of our own, stopped by its PID when the test ends.
class XvfbServer {
 public:
  explicit XvfbServer(const std::string& binary) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    // -noreset: without it the server resets each time its last client leaves, and a window
    // opened during the reset finds no display (seen when the machine is busy).
    std::vector<std::string> args = {binary,        "-displayfd", fd,    "-screen", "0",
                                     "1024x768x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    close(fds[1]);
    // Xvfb writes the display number it picked once it accepts connections.
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (pid_ && poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XvfbServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      if (WaitFor(pid_, 10) == -1) std::fprintf(stderr, "Xvfb %d had to be killed\n", pid_);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

TEST(ScreenshotUnderXvfb, SameChecksPassWithGlx) {
  if (std::getenv("RL_RENDER_TEST_DRIVER")) GTEST_SKIP() << "already the child of this test";
  const std::string xvfb = FindInPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
  XvfbServer server(xvfb);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not report a display";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
        entry.rfind("GTEST_", 0) != 0)
      env.push_back(entry);
  }
  env.push_back("DISPLAY=" + server.display());
  env.push_back("RL_RENDER_TEST_DRIVER=x11");
  env.push_back("RL_RENDER_TEST_REQUIRE=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=ScreenshotTest.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  const int status = WaitFor(child, 240);
  ASSERT_NE(status, -1) << "the child timed out";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the screenshot checks failed under Xvfb (see the child's output above)";
}

}  // namespace
}  // namespace rl
