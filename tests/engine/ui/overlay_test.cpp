/*
 * Follows interface elements through to the overlay list a scene renderer hands out for a frame.
 * Tests put Image, Text, Mask and Button components under one canvas, then call Items, which
 * builds a frame and returns its quads and texts in drawing order. Sprite names are resolved
 * through the null renderer's table, so the tests compare handles and not pixels. The screen is
 * twice the reference size, so canvas units appear doubled in the output. The last test draws the
 * built-in sprites directly and counts their alpha values.
 */
#include "engine/render/null/null_renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/sprites.h"
#include "platform/log.h"
#include "ui_fixture.h"

namespace rl::ui::test {
namespace {

/// The interface wired to a scene renderer with the headless renderer's sprite table.
struct Overlay : ::testing::Test {
  Overlay() { SetScreenSize(2560, 1440); }  // scale 2 from the reference
  // The screen size outlives the fixture, so it is put back for tests that expect the reference
  // size.
  ~Overlay() override { SetScreenSize(1280, 720); }

  // Declaration order matters here: the scene takes the renderer's address, InstallUi needs the
  // world, scene and renderer, and the canvas is created only after the interface is installed.
  // Destruction runs the other way, so the interface goes before what it was given.
  World world;
  NullRenderer renderer;
  SceneRenderer scene{&renderer};
  std::unique_ptr<UiSystem> ui = InstallUi(world, &scene, &renderer);
  GameObject* canvas = [] {
    GameObject* c = GameObject::Create("HUD");
    c->AddComponent<Canvas>();
    return c;
  }();

  GameObject* Element(GameObject* parent, const char* name, glm::vec2 at, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>()->Place({0, 0}, at, size);
    return go;
  }
  // Each call builds a new frame, so changes made to components since the last call show up in the
  // result.
  std::vector<OverlayItem> Items() {
    RenderFrame frame;
    scene.BuildFrame(frame);
    return frame.overlay;
  }
};

// Both geometry and font size are scaled: the bar at (10, 20) of 200 x 30 becomes (20, 40) of 400
// x 60, and a font size of 20 becomes 40 pixels. The fill amount is a fraction and stays 0.5.
TEST_F(Overlay, ImagesAndTextsBecomeQuadsAndTextsInDrawingOrderAtScreenScale) {
  Image* bar = Element(canvas, "Health", {10, 20}, {200, 30})->AddComponent<Image>();
  bar->color = {0, 1, 0, 1};
  bar->sprite = "rounded_rect";
  bar->fillMethod = FillMethod::Horizontal;
  bar->set_fillAmount(0.5f);
  Text* label = Element(canvas, "Ammo", {10, 60}, {100, 40})->AddComponent<Text>();
  label->text = "7/60";
  label->fontSize = 20;
  label->alignment = TextAnchor::MiddleRight;

  const auto items = Items();
  ASSERT_EQ(items.size(), 2u);
  const auto& q = std::get<OverlayQuad>(items[0]);
  EXPECT_EQ(q.rect, (Rect{20, 40, 400, 60}));
  EXPECT_EQ(q.sprite, renderer.FindSprite("rounded_rect"));
  EXPECT_NE(q.sprite, kNoSprite);
  EXPECT_EQ(q.fill, FillMethod::Horizontal);
  EXPECT_EQ(q.fill_amount, 0.5f);
  EXPECT_EQ(q.color, glm::vec4(0, 1, 0, 1));
  const auto& t = std::get<OverlayText>(items[1]);
  EXPECT_EQ(t.text, "7/60");
  EXPECT_EQ(t.pixel_size, 40.0f);
  EXPECT_EQ(t.align_h, TextAlignH::Right);
  EXPECT_EQ(t.align_v, TextAlignV::Middle);
  EXPECT_EQ(t.rect, (Rect{20, 120, 200, 80}));
}

TEST_F(Overlay, InvisibleGraphicsAddNothing) {
  Image* clear = Element(canvas, "Clear", {0, 0}, {10, 10})->AddComponent<Image>();
  clear->color.a = 0.0f;  // still takes taps, draws nothing
  Image* empty = Element(canvas, "Empty", {0, 0}, {10, 10})->AddComponent<Image>();
  empty->fillMethod = FillMethod::Radial360;
  empty->set_fillAmount(0.0f);
  Element(canvas, "Blank", {0, 0}, {10, 10})->AddComponent<Text>();
  Element(canvas, "Off", {0, 0}, {10, 10})->AddComponent<Image>()->set_enabled(false);
  // A mask of no size hides its children entirely (an empty clip would mean "no clip").
  GameObject* shut = Element(canvas, "Shut", {0, 0}, {0, 0});
  shut->AddComponent<Mask>();
  Element(shut, "Inside", {0, 0}, {10, 10})->AddComponent<Image>();
  EXPECT_TRUE(Items().empty());
}

TEST_F(Overlay, MaskClipsAndSelectableStateTintsItsGraphic) {
  GameObject* view = Element(canvas, "View", {100, 100}, {200, 50});
  view->AddComponent<Mask>();
  GameObject* go = Element(view, "Button", {0, 0}, {100, 50});
  Image* look = go->AddComponent<Image>();
  look->color = {1, 0.5f, 1, 1};
  Button* b = go->AddComponent<Button>();
  Element(go, "Label", {0, 0}, {100, 50})->AddComponent<Text>()->text = "Go";

  // In pixels this element starts at 2 * (100 + 300) = 800, while the view's clip ends at 200 +
  // 400 = 600, so nothing of it can show.
  Element(view, "ScrolledAway", {300, 0}, {100, 50})->AddComponent<Image>();

  auto items = Items();
  ASSERT_EQ(items.size(), 2u);  // the element wholly outside the view adds nothing
  EXPECT_EQ(std::get<OverlayQuad>(items[0]).clip, (Rect{200, 200, 400, 100}));
  EXPECT_EQ(std::get<OverlayText>(items[1]).clip, (Rect{200, 200, 400, 100}));
  // The tint multiplies the image's own colour component by component, so the 0.5 green set above
  // still counts in every state.
  EXPECT_EQ(std::get<OverlayQuad>(items[0]).color, look->color * b->normalColor);

  b->interactable = false;  // greyed out: the disabled tint, half transparent
  items = Items();
  EXPECT_EQ(std::get<OverlayQuad>(items[0]).color, look->color * b->disabledColor);
  EXPECT_LT(std::get<OverlayQuad>(items[0]).color.a, 1.0f);
  // The label keeps its own colour: only the target graphic is tinted.
  EXPECT_EQ(std::get<OverlayText>(items[1]).color,
            go->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->color);
}

TEST_F(Overlay, UnknownSpriteIsAPlainQuadWithOneWarning) {
  Image* a = Element(canvas, "A", {0, 0}, {10, 10})->AddComponent<Image>();
  a->sprite = "no_such_picture";
  log::Capture capture;
  // Two frames are built on purpose: the name is looked up in both, but the warning must not
  // repeat with every frame.
  Items();
  Items();
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_TRUE(capture.Contains("no_such_picture"));
  EXPECT_EQ(std::get<OverlayQuad>(Items()[0]).sprite, kNoSprite);
}

TEST_F(Overlay, NativeSizeComesFromTheSprite) {
  auto* rt = Element(canvas, "Gun", {0, 0}, {10, 10})->GetComponent<RectTransform>();
  // Stretched anchors would make sizeDelta an addition to the parent's size. SetNativeSize
  // therefore has to collapse anchorMax onto anchorMin for the size to mean the sprite's own.
  rt->anchorMax = {1, 1};
  Image* gun = rt->gameObject()->AddComponent<Image>();
  gun->sprite = "weapon_rifle";
  gun->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta, glm::vec2(250, 100));
  EXPECT_EQ(rt->anchorMax, rt->anchorMin);
  gun->sprite = "unknown";
  gun->SetNativeSize();  // unchanged when unknown
  EXPECT_EQ(rt->sizeDelta, glm::vec2(250, 100));

  // A picture made at run time (a downloaded one) becomes a sprite like any other.
  rl::Image picture;
  // rl::Image is the pixel buffer, unlike the Image component used above. It needs width * height
  // * 4 bytes, here 24, and its 3 x 2 pixels become 3 x 2 canvas units whatever the screen scale.
  picture.width = 3;
  picture.height = 2;
  picture.rgba.assign(3 * 2 * 4, 200);
  ASSERT_TRUE(RegisterSprite("promo_game", picture));
  gun->sprite = "promo_game";
  gun->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta, glm::vec2(3, 2));
  EXPECT_EQ(std::get<OverlayQuad>(Items()[0]).sprite, renderer.FindSprite("promo_game"));
}

// Each shape must have more than a twentieth of its pixels fully opaque and more than a twentieth
// fully clear, which catches both a blank drawing and a filled square.
TEST(BuiltinSprites, ShapesAreOpaqueInsideAndClearOutside) {
  NullRenderer renderer;
  RegisterBuiltinSprites(renderer);
  for (const std::string& name : BuiltinSpriteNames()) {
    EXPECT_NE(renderer.FindSprite(name), kNoSprite) << name;
    const rl::Image img = DrawBuiltinSprite(name);
    ASSERT_GT(img.width, 0) << name;
    int opaque = 0, clear = 0;
    // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 visits alpha
    // alone. Partly transparent edge pixels count for neither total.
    for (size_t i = 3; i < img.rgba.size(); i += 4) {
      opaque += img.rgba[i] == 255;
      clear += img.rgba[i] == 0;
    }
    const int pixels = img.width * img.height;
    EXPECT_GT(opaque, pixels / 20) << name << " draws almost nothing";
    EXPECT_GT(clear, pixels / 20) << name << " fills its whole square";
  }
  const rl::Image circle = DrawBuiltinSprite("circle");
  auto alpha = [&](int x, int y) { return circle.rgba[(y * circle.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(64, 64), 255);
  EXPECT_EQ(alpha(1, 1), 0);
  EXPECT_GT(alpha(64, 2), 0);  // the smooth edge lies about 2 pixels in
  EXPECT_LT(alpha(64, 2), 255);
  // An unknown name yields an empty picture, which callers can test for.
  EXPECT_TRUE(DrawBuiltinSprite("nothing").rgba.empty());
}

}  // namespace
}  // namespace rl::ui::test
