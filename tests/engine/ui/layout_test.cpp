/*
 * Checks how anchors, pivots, offsets and the screen size become pixel rectangles. The first two
 * tests feed tables of cases straight to CanvasScale and LayoutRect, with no objects involved. The
 * others build canvases and elements through the UiWorld fixture and read the result from
 * screenRect or from the nodes of CollectNodes, which also carry drawing order and clipping.
 * Coordinates grow to the right and down, from a reference screen of 1280 x 720.
 */
#include <cmath>

#include "ui_fixture.h"

namespace rl::ui::test {
namespace {

// The tolerance absorbs float rounding, and a check per side lets a failure name the side that is
// off.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.w, w, 1e-3f);
  EXPECT_NEAR(r.h, h, 1e-3f);
}

struct ScaleCase {
  glm::vec2 screen;
  float match;
  float scale;
};

// The blend is a weighted geometric mean of the two ratios. At 1920 x 720 they are 1.5 and 1, so a
// match of 0.5 gives sqrt(1.5), about 1.225, where a plain average would give 1.25.
TEST(CanvasScale, FollowsWidthHeightOrTheirLogBlend) {
  const ScaleCase cases[] = {
      {{1280, 720}, 0.5f, 1.0f},   // the reference itself
      {{2560, 1440}, 0.5f, 2.0f},  // same aspect, twice the size
      {{2560, 720}, 0.0f, 2.0f},   // width only
      {{2560, 720}, 1.0f, 1.0f},   // height only
      {{2560, 360}, 0.5f, 1.0f},   // 2x wide, 0.5x high: the log blend stays at 1
      {{1920, 720}, 0.5f, std::sqrt(1.5f)},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(CanvasScale({1280, 720}, c.match, c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Position and size are in canvas units and get multiplied by the scale; the parent and expected
// rectangles are already in pixels.
struct PlaceCase {
  const char* what;
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // inside a parent at (100, 50) of 400 x 200, scale 2
};

// For the bottom-right case the anchor is the parent's corner (500, 250), the doubled offset moves
// it to (480, 240), and a pivot of (1, 1) takes off the full 100 x 40, giving (380, 200). Where
// the anchors differ, the size is added to the span between them: 400 - 2 * 20 = 360 wide.
TEST(LayoutRect, AnchorsPivotsOffsetsAndScale) {
  const Rect parent{100, 50, 400, 200};
  const PlaceCase cases[] = {
      {"centre point, centre pivot",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {50, 20},
       {250, 130, 100, 40}},
      {"top-left point and pivot, offset down-right",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 5},
       {50, 20},
       {120, 60, 100, 40}},
      {"bottom-right point, bottom-right pivot",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -5},
       {50, 20},
       {380, 200, 100, 40}},
      {"stretched, inset by size",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -10},
       {120, 60, 360, 180}},
      {"stretched across, fixed height at the top",
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 0},
       {0, 30},
       {100, 50, 400, 60}},
  };
  for (const auto& c : cases) {
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    SCOPED_TRACE(c.what);
    const Rect r = LayoutRect(parent, rt, 2.0f);
    ExpectRect(r, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
  }
}

using Layout = UiWorld;

TEST_F(Layout, NestedElementsScaleWithTheScreen) {
  GameObject* canvas = MakeCanvas("HUD");
  GameObject* panel = Element(canvas, "Panel", {100, 100}, {400, 200});
  GameObject* button = Element(panel, "Button", {20, 10}, {100, 50});
  auto* br = GameObject::Create("Corner")->AddComponent<RectTransform>();
  br->gameObject()->transform()->SetParent(canvas->transform(), false);
  // The corner serves as anchor and pivot at once: the left edge is 1280 - 10 - 60 = 1210, where a
  // top-left pivot would put it at 1270.
  br->Place({1, 1}, {-10, -10}, {60, 60});

  ExpectRect(button->GetComponent<RectTransform>()->screenRect(), 120, 110, 100, 50);
  ExpectRect(br->screenRect(), 1280 - 70, 720 - 70, 60, 60);

  // No frame runs between the resize and the reads, so screenRect has to follow the new size at
  // once.
  SetScreenSize(2560, 1440);  // twice the reference: everything doubles
  ExpectRect(button->GetComponent<RectTransform>()->screenRect(), 240, 220, 200, 100);
  ExpectRect(br->screenRect(), 2560 - 140, 1440 - 140, 120, 120);
  EXPECT_EQ(Screen::width(), 2560);
  EXPECT_EQ(Screen::height(), 1440);
}

TEST_F(Layout, ObjectWithoutRectFillsItsParent) {
  GameObject* canvas = MakeCanvas("HUD");
  GameObject* panel = Element(canvas, "Panel", {100, 100}, {400, 200});
  GameObject* group = GameObject::Create("Group");
  group->transform()->SetParent(panel->transform(), false);
  GameObject* inner = Element(group, "Inner", {0, 0}, {10, 10});
  // Parents come before children, so the four nodes are the canvas, Panel, Group and Inner, and
  // index 2 is the group without a RectTransform.
  const std::vector<UiNode> nodes = CollectNodes();
  ASSERT_EQ(nodes.size(), 4u);
  ExpectRect(nodes[2].rect, 100, 100, 400, 200);
  ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), 100, 100, 10, 10);
}

// The walk is depth first with siblings in creation order. Top is created first but drawn last
// because of its sort order of 5, and deactivating Hidden also removes its child.
TEST_F(Layout, DrawingOrderIsSortOrderThenHierarchyAndHiddenBranchesAreLeftOut) {
  GameObject* top = MakeCanvas("Top", 5);
  GameObject* base = MakeCanvas("Base", 0);
  Element(top, "T1", {0, 0}, {1, 1});
  GameObject* b1 = Element(base, "B1", {0, 0}, {1, 1});
  Element(b1, "B1a", {0, 0}, {1, 1});
  Element(base, "B2", {0, 0}, {1, 1});
  GameObject* hidden = Element(base, "Hidden", {0, 0}, {1, 1});
  Element(hidden, "UnderHidden", {0, 0}, {1, 1});
  hidden->SetActive(false);
  std::vector<std::string> order;
  for (const UiNode& n : CollectNodes()) order.push_back(n.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Base", "B1", "B1a", "B2", "Top", "T1"}));

  top->GetComponent<Canvas>()->set_enabled(false);
  order.clear();
  for (const UiNode& n : CollectNodes()) order.push_back(n.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Base", "B1", "B1a", "B2"}));
}

// Content 1000 wide in a view of 400 leaves 600 pixels to scroll, so its left edge is 100 - 600 *
// position. At 1 that is -500, which brings the item at 900 to 400, ending exactly at the view's
// right edge.
TEST_F(Layout, ScrollPositionPlacesContentEdgesOnTheView) {
  GameObject* canvas = MakeCanvas("Menu");
  GameObject* view = Element(canvas, "View", {100, 100}, {400, 100});
  auto* scroll = view->AddComponent<ScrollRect>();
  view->AddComponent<Mask>();
  GameObject* content = Element(view, "Content", {0, 0}, {1000, 100});
  GameObject* item = Element(content, "Item", {900, 0}, {100, 100});
  scroll->content = content->GetComponent<RectTransform>();

  scroll->set_horizontalNormalizedPosition(0.0f);
  ExpectRect(content->GetComponent<RectTransform>()->screenRect(), 100, 100, 1000, 100);
  scroll->set_horizontalNormalizedPosition(1.0f);
  ExpectRect(content->GetComponent<RectTransform>()->screenRect(), 100 - 600, 100, 1000, 100);
  ExpectRect(item->GetComponent<RectTransform>()->screenRect(), 400, 100, 100, 100);
  scroll->set_horizontalNormalizedPosition(0.5f);
  ExpectRect(content->GetComponent<RectTransform>()->screenRect(), 100 - 300, 100, 1000, 100);
  scroll->set_horizontalNormalizedPosition(7.0f);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);

  // The mask clips what is under the view to the view.
  for (const UiNode& n : CollectNodes()) {
    if (n.object != item) continue;
    ASSERT_TRUE(n.clipped);
    ExpectRect(n.clip, 100, 100, 400, 100);
  }
}

}  // namespace
}  // namespace rl::ui::test
