#pragma once
// Layout of the element hierarchy: canvas scale, rectangles, the ordered list
// of shown elements that drawing and pointer hits share.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui.h"

namespace rl::ui {

/// Sets the screen size the canvases scale to (the runner, on start and resize).
void SetScreenSize(int width, int height);
glm::vec2 ScreenSize();
/// The window area a canvas lays out in: the whole window, or, for a canvas that keeps clear
/// of banners, what the banner ads along the top and bottom edges leave.
Rect CanvasArea(const Canvas* canvas);

/// Screen pixels per canvas unit of a canvas with this reference and match on this screen.
float CanvasScale(glm::vec2 reference, float match, glm::vec2 screen);
/// A rectangle placed inside `parent` (pixels), offsets in canvas units times `scale`.
Rect LayoutRect(const Rect& parent, const RectTransform& rt, float scale);
/// The shift that a scroll view's position gives its content.
glm::vec2 ScrollOffset(const ScrollRect& scroll, const Rect& view, const Rect& content);

/// The renderer's alignment for a text anchor.
TextAlignH AlignH(TextAnchor a);
TextAlignV AlignV(TextAnchor a);

bool RectContains(const Rect& r, glm::vec2 p);
Rect Intersect(const Rect& a, const Rect& b);
inline glm::vec2 RectCenter(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

/// One shown element (an active object under an active root canvas).
struct UiNode {
  GameObject* object = nullptr;
  Rect rect;  ///< screen pixels
  Rect clip;  ///< meaningful when clipped
  bool clipped = false;
  float scale = 1;         ///< pixels per canvas unit
  bool hitTarget = false;  ///< has an enabled raycast-target graphic
};

/// Every shown element, in drawing order (bottom first: canvases by sort
/// order then creation, depth first, later siblings later). Raw pointers:
/// valid until the hierarchy next changes.
std::vector<UiNode> CollectNodes();
/// The same, into a list whose memory is reused.
void CollectNodes(std::vector<UiNode>& out);
/// Index of the top-most hit target containing the point (inside its clip), or -1.
int Raycast(const std::vector<UiNode>& nodes, glm::vec2 point);
/// The nearest enabled pointer handler on the object or above it, or null (a blocker).
Component* FindHandler(GameObject* object);
/// The object's rectangle as drawn (screen pixels), with its canvas scale.
Rect ComputeScreenRect(const GameObject* object, float* scale = nullptr);
/// Pixels per canvas unit for the object's root canvas (1 outside any canvas).
float CanvasScaleOf(const GameObject* object);

namespace detail {
void RegisterCanvas(Canvas* c);
void UnregisterCanvas(Canvas* c);
/// Every touch area that has awoken and is not destroyed (enabled or not).
std::vector<TouchArea*> LiveTouchAreas();
std::vector<Ref<TouchArea>>& TouchAreaList();
}  // namespace detail

}  // namespace rl::ui
