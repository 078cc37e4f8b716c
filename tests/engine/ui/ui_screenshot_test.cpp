// The interface drawn by the real renderer (Mesa's software rasteriser through
// SDL's offscreen driver, no display needed): canvas scaling, a labelled
// button, a half-filled bar, a greyed-out button and a masked scroll view,
// checked pixel by pixel.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace rl::ui {
namespace {

// Half the reference resolution: every canvas unit is half a pixel.
constexpr int kWidth = 640, kHeight = 360;
const glm::vec4 kBlue{0.1f, 0.3f, 0.9f, 1.0f};

struct Shot {
  rl::Image image;
  glm::ivec3 At(int x, int y) const {
    const std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

testing::AssertionResult Near(glm::ivec3 got, glm::ivec3 want, int tolerance = 6) {
  const glm::ivec3 d = glm::abs(got - want);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "pixel (" << got.x << "," << got.y << "," << got.z << ") is not near (" << want.x << ","
         << want.y << "," << want.z << ")";
}

glm::ivec3 Bytes(glm::vec3 c) { return glm::ivec3(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

class UiScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, &error);
    if (window_) renderer_ = GlRenderer::Create(*window_, &error);
    if (!renderer_) GTEST_SKIP() << "no GL window on SDL's offscreen driver: " << error;
    SetScreenSize(kWidth, kHeight);
    scene_ = std::make_unique<SceneRenderer>(renderer_.get());
    ui_ = InstallUi(world_, scene_.get(), renderer_.get());
    world_.AddService(scene_.get());
  }
  void TearDown() override {
    if (scene_) world_.RemoveService(scene_.get());
    ui_.reset();
    scene_.reset();
    renderer_.reset();  // GL objects go before their context
    window_.reset();
    SetScreenSize(1280, 720);
  }
  GameObject* Element(GameObject* parent, const char* name, glm::vec2 at, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>()->Place({0, 0}, at, size);
    return go;
  }
  Shot Render() {
    world_.Frame(1.0 / 60.0);  // draws through the scene renderer
    Shot s{renderer_->CaptureFrame()};
    window_->Present();
    return s;
  }

  World world_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiSystem> ui_;
};

TEST_F(UiScreenshot, CanvasDrawsButtonsBarsAndAMaskedScrollView) {
  GameObject* canvas = GameObject::Create("HUD");
  canvas->AddComponent<Canvas>();
  GameObject* back = GameObject::Create("Backdrop");
  back->transform()->SetParent(canvas->transform(), false);
  back->AddComponent<RectTransform>()->Stretch();
  back->AddComponent<Image>()->color = {0, 0, 0, 1};

  GameObject* play = Element(canvas, "Play", {80, 540}, {400, 120});  // pixels 40,270 200x60
  play->AddComponent<Image>()->color = kBlue;
  play->AddComponent<Button>();
  Text* label = Element(play, "Label", {0, 0}, {400, 120})->AddComponent<Text>();
  label->text = "PLAY";
  label->fontSize = 64;
  label->color = glm::vec4(1.0f);
  label->alignment = TextAnchor::MiddleCenter;

  Image* bar = Element(canvas, "Bar", {800, 80}, {400, 80})->AddComponent<Image>();  // 400,40
  bar->fillMethod = FillMethod::Horizontal;
  bar->set_fillAmount(0.5f);

  GameObject* locked = Element(canvas, "Locked", {800, 300}, {200, 100});  // 400,150 100x50
  locked->AddComponent<Image>();
  locked->AddComponent<Button>()->interactable = false;

  GameObject* view = Element(canvas, "View", {800, 500}, {200, 100});  // 400,250 100x50
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Element(view, "Content", {0, 0}, {600, 100});
  scroll->content = content->GetComponent<RectTransform>();
  const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 3; ++i)
    Element(content, "Item", {200.0f * i, 0}, {200, 100})->AddComponent<Image>()->color =
        colours[i];
  scroll->set_horizontalNormalizedPosition(0.5f);  // the middle (green) item fills the view

  const Shot shot = Render();
  ASSERT_EQ(shot.image.width, kWidth);

  // The button at half scale, its corners free of the label.
  EXPECT_TRUE(Near(shot.At(44, 274), Bytes(kBlue)));
  EXPECT_TRUE(Near(shot.At(235, 325), Bytes(kBlue)));
  EXPECT_TRUE(Near(shot.At(38, 300), {0, 0, 0}));  // just left of it
  int white = 0;
  for (int y = 270; y < 330; ++y)
    for (int x = 40; x < 240; ++x) {
      const glm::ivec3 p = shot.At(x, y);
      white += p.x > 220 && p.y > 220 && p.z > 220;
    }
  EXPECT_GT(white, 100) << "the label's glyphs";

  // The bar is filled to its middle (x 400..500 of 400..600).
  EXPECT_TRUE(Near(shot.At(405, 60), {255, 255, 255}));
  EXPECT_TRUE(Near(shot.At(497, 60), {255, 255, 255}));
  EXPECT_TRUE(Near(shot.At(503, 60), {0, 0, 0}));
  EXPECT_TRUE(Near(shot.At(595, 60), {0, 0, 0}));

  // Greyed out: white times the disabled tint, half transparent over black.
  const Button* b = locked->GetComponent<Button>();
  EXPECT_TRUE(Near(shot.At(450, 175), Bytes(glm::vec3(b->disabledColor) * b->disabledColor.a)));

  // The scroll view shows green only, inside its own rectangle.
  EXPECT_TRUE(Near(shot.At(405, 255), {0, 255, 0}));
  EXPECT_TRUE(Near(shot.At(495, 295), {0, 255, 0}));
  EXPECT_TRUE(Near(shot.At(396, 275), {0, 0, 0}));  // red would show here unclipped
  EXPECT_TRUE(Near(shot.At(504, 275), {0, 0, 0}));  // and blue here
}

}  // namespace
}  // namespace rl::ui
