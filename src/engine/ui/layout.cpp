/*
 * Places interface elements on the screen and finds what lies under a point. Enabled canvases sit
 * in one shared list; CollectNodes sorts the outermost ones and walks each tree from parent to
 * child, turning anchors, scrolling and masks into a flat list of screen rectangles. Raycast
 * searches that list from the end, and FindHandler climbs from the object hit to a component that
 * takes pointer events. ComputeScreenRect places a single object through the same helpers, so a
 * change to placement must keep both paths in agreement. Canvas areas depend on the camera's
 * screen size and on the shared banner edges.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/rendering.h"

namespace rl::ui {
namespace {

std::vector<Ref<Canvas>>& Canvases() {
  static std::vector<Ref<Canvas>> list;
  return list;
}

/// Scroll views above the element being placed, with their rectangles.
struct ScrollScope {
  const ScrollRect* scroll;
  Rect view;
};

// The walk goes on to the top and keeps the last match, so the outermost enabled canvas wins and
// nested ones add no scale of their own. Null when there is none.
Canvas* RootCanvasOf(const GameObject* go) {
  Canvas* root = nullptr;
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  return root;
}

/// Places one element inside its parent's rectangle, scrolling included.
Rect PlaceNode(const GameObject* go, const Rect& parent, float scale,
               const std::vector<ScrollScope>& scrolls) {
  const RectTransform* rt = go->GetComponent<RectTransform>();
  if (!rt) return parent;
  Rect r = LayoutRect(parent, *rt, scale);
  // Innermost scroll view first. Only its content element is shifted; everything inside the
  // content follows, because it is laid out in the shifted rectangle.
  for (auto it = scrolls.rbegin(); it != scrolls.rend(); ++it) {
    if (it->scroll->content.get() != rt) continue;
    glm::vec2 shift = ScrollOffset(*it->scroll, it->view, r);
    r.x += shift.x;
    r.y += shift.y;
    break;
  }
  return r;
}

void PushScroll(const GameObject* go, const Rect& r, std::vector<ScrollScope>& scrolls) {
  if (auto* s = go->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
    scrolls.push_back({s, r});
}

bool IsHitTarget(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
  }
  return false;
}

struct Collector {
  std::vector<UiNode>& out;
  std::vector<ScrollScope> scrolls;

  void Visit(GameObject* go, const Rect& parent, float scale, bool clipped, const Rect& clip,
             bool isRoot) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!go->activeSelf()) return;
    UiNode node;
    node.object = go;
    // The root canvas fills its area whatever its own RectTransform says.
    node.rect = isRoot ? parent : PlaceNode(go, parent, scale, scrolls);
    node.clipped = clipped;
    node.clip = clip;
    node.scale = scale;
    node.hitTarget = IsHitTarget(go);
    out.push_back(node);

    bool childClipped = clipped;
    Rect childClip = clip;
    // A mask clips its descendants and not its own node. Nested masks narrow the clip to their
    // overlap.
    if (auto* m = go->GetComponent<Mask>(); m && m->enabled()) {
      childClip = clipped ? Intersect(clip, node.rect) : node.rect;
      childClipped = true;
    }
    // Scroll views opened by this object count only for its subtree; cutting the list back keeps
    // them from its siblings.
    const size_t scrollDepth = scrolls.size();
    PushScroll(go, node.rect, scrolls);
    const Rect rect = node.rect;  // `out` may grow below
    for (Transform* child : go->transform()->children())
      Visit(child->gameObject(), rect, scale, childClipped, childClip, false);
    scrolls.resize(scrollDepth);
  }
};

}  // namespace

void SetScreenSize(int width, int height) { Camera::set_screenSize({width, height}); }
// The interface lays out on the screen the cameras draw to: one size for both.
glm::vec2 ScreenSize() { return glm::vec2(Camera::screenSize()); }

namespace {
// Distances in from the top and bottom edges of the screen, never negative. CanvasArea applies the
// upper limit on reading, so it follows a change of screen size.
float gBannerTop = 0.0f;
float gBannerBottom = 0.0f;
}  // namespace

Rect CanvasArea(const Canvas* canvas) {
  const glm::vec2 size = ScreenSize();
  if (!canvas || !canvas->keepClearOfBanners) return {0, 0, size.x, size.y};
  // Banners never leave less than half the window to the canvas.
  const float top = std::clamp(gBannerTop, 0.0f, size.y * 0.25f);
  // In an 800 high window, edges of 300 and 50 become 200 and 50, and the canvas gets 550 starting
  // at y 200.
  const float bottom = std::clamp(gBannerBottom, 0.0f, size.y * 0.25f);
  return {0, top, size.x, size.y - top - bottom};
}

float CanvasScale(glm::vec2 reference, float match, glm::vec2 screen) {
  if (reference.x <= 0 || reference.y <= 0) return 1.0f;
  // Blending in log space keeps a 2x-wide, 0.5x-high screen at scale 1 for match 0.5.
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  const float m = std::clamp(match, 0.0f, 1.0f);
  // Match 0 follows the width and 1 the height. A reference of 800x600 on 1600x600 has logs 1 and
  // 0, so match 0.5 gives 2 to the power 0.5, about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

// Anchors are fractions of the parent, while sizeDelta and anchoredPosition are canvas units and
// need the scale. In an 800x600 parent at scale 2, full anchors, a centred pivot and a sizeDelta
// of (-20, -20) give 760x560 at (20, 20).
Rect LayoutRect(const Rect& parent, const RectTransform& rt, float scale) {
  const glm::vec2 origin{parent.x, parent.y}, size{parent.w, parent.h};
  const glm::vec2 aMin = origin + rt.anchorMin * size;
  const glm::vec2 aMax = origin + rt.anchorMax * size;
  const glm::vec2 extent = (aMax - aMin) + rt.sizeDelta * scale;
  const glm::vec2 anchorPoint = aMin + (aMax - aMin) * rt.pivot;
  const glm::vec2 pivotAt = anchorPoint + rt.anchoredPosition * scale;
  const glm::vec2 topLeft = pivotAt - rt.pivot * extent;
  return {topLeft.x, topLeft.y, extent.x, extent.y};
}

// Each scrolling axis first cancels the content's own position, then moves it back by a share of
// the overflow. Vertical position 1 is the top: content 500 high in a view of 200 overflows by
// 300, so 0.25 puts its top 225 above the view's. Content that fits is pinned to the left or top
// edge.
glm::vec2 ScrollOffset(const ScrollRect& scroll, const Rect& view, const Rect& content) {
  glm::vec2 shift{0.0f};
  if (scroll.horizontal) {
    const float range = std::max(0.0f, content.w - view.w);
    shift.x = (view.x - content.x) - scroll.horizontalNormalizedPosition() * range;
  }
  if (scroll.vertical) {
    const float range = std::max(0.0f, content.h - view.h);
    shift.y = (view.y - content.y) - (1.0f - scroll.verticalNormalizedPosition()) * range;
  }
  return shift;
}

TextAlignH AlignH(TextAnchor a) {
  // Anchors are numbered row by row, three to a row: the remainder is the column and the quotient,
  // in AlignV, the row. Value 5 is right and middle.
  switch (static_cast<int>(a) % 3) {
    case 0:
      return TextAlignH::Left;
    case 1:
      return TextAlignH::Center;
    default:
      return TextAlignH::Right;
  }
}

TextAlignV AlignV(TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 0:
      return TextAlignV::Top;
    case 1:
      return TextAlignV::Middle;
    default:
      return TextAlignV::Bottom;
  }
}

bool RectContains(const Rect& r, glm::vec2 p) {
  // The right and bottom edges are outside, so a point on the border of two adjoining rectangles
  // belongs to one of them, and an empty rectangle contains nothing.
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that don't overlap give a zero size, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::vector<UiNode> CollectNodes() {
  std::vector<UiNode> nodes;
  CollectNodes(nodes);
  return nodes;
}

void CollectNodes(std::vector<UiNode>& nodes) {
  nodes.clear();
  std::vector<Canvas*> roots;
  auto& list = Canvases();
  // Must come before the loop, which uses each reference without a null check.
  std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
  for (const Ref<Canvas>& ref : list) {
    Canvas* c = ref.get();
    if (!c->isActiveAndEnabled()) continue;
    // Nested canvases are reached through their root; starting from them as well would list their
    // elements twice.
    if (RootCanvasOf(c->gameObject()) == c) roots.push_back(c);
  }
  // Later nodes count as on top, so a higher sortOrder wins a hit. The instance id makes the order
  // of ties independent of registration order.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->instanceId() < b->instanceId();
  });
  Collector collector{nodes, {}};
  for (Canvas* c : roots)
    collector.Visit(c->gameObject(), CanvasArea(c), c->scaleFactor(), false, {}, true);
}

int Raycast(const std::vector<UiNode>& nodes, glm::vec2 point) {
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes[static_cast<size_t>(i)];
    if (!n.hitTarget || !RectContains(n.rect, point)) continue;
    // A point on the element but outside the masks above it falls through to the nodes beneath.
    if (n.clipped && !RectContains(n.clip, point)) continue;
    return i;
  }
  return -1;
}

Component* FindHandler(GameObject* object) {
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components())
      if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()))
        return c.get();
  }
  return nullptr;
}

// The object must not be null. Its ancestors are gathered upwards as far as the root canvas and
// then placed from the top down, since each rectangle depends on its parent's. Without a canvas
// the whole screen at scale 1 is the starting point.
Rect ComputeScreenRect(const GameObject* object, float* scaleOut) {
  std::vector<const GameObject*> chain;
  Canvas* root = RootCanvasOf(object);
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    chain.push_back(t->gameObject());
    if (root && t->gameObject() == root->gameObject()) break;
  }
  const float scale = root ? root->scaleFactor() : 1.0f;
  if (scaleOut) *scaleOut = scale;
  Rect r = CanvasArea(root);
  std::vector<ScrollScope> scrolls;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const bool isRoot = root && *it == root->gameObject();
    if (!isRoot) r = PlaceNode(*it, r, scale, scrolls);
    PushScroll(*it, r, scrolls);
  }
  return r;
}

float CanvasScaleOf(const GameObject* object) {
  Canvas* root = RootCanvasOf(object);
  return root ? root->scaleFactor() : 1.0f;
}

namespace detail {
void RegisterCanvas(Canvas* c) {
  auto& list = Canvases();
  for (const auto& r : list)
    if (r.get() == c) return;
  list.emplace_back(c);
}
void UnregisterCanvas(Canvas* c) {
  // Dead references are swept out along with the canvas.
  std::erase_if(Canvases(), [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}
}  // namespace detail

}  // namespace rl::ui

namespace rl {
int Screen::width() { return static_cast<int>(ui::ScreenSize().x); }
int Screen::height() { return static_cast<int>(ui::ScreenSize().y); }
float Screen::bannerTop() { return ui::gBannerTop; }
float Screen::bannerBottom() { return ui::gBannerBottom; }
void Screen::SetBannerEdges(float top, float bottom) {
  ui::gBannerTop = std::max(0.0f, top);
  ui::gBannerBottom = std::max(0.0f, bottom);
}
}  // namespace rl
