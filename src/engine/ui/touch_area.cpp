// The look area of drag-to-look: one finger that went down inside it and not
// on an interface element.
#include "engine/ui/layout.h"
#include "platform/ui.h"

namespace rl::ui {

// Follows one pointer over a screen area and adds up its movement for the frame. Awake puts the
// area in a shared list that LiveTouchAreas reads. BeginFrame has to come before the frame's
// Begin, Track and End calls, because it clears what they report.
RL_REGISTER(TouchArea);

namespace detail {
std::vector<TouchArea*> LiveTouchAreas() {
  auto& list = TouchAreaList();
  // Drops entries whose area is gone, so the raw pointers returned are not null.
  std::erase_if(list, [](const Ref<TouchArea>& a) { return !a; });
  std::vector<TouchArea*> out;
  out.reserve(list.size());
  for (const auto& a : list) out.push_back(a.get());
  return out;
}
std::vector<Ref<TouchArea>>& TouchAreaList() {
  static std::vector<Ref<TouchArea>> list;
  return list;
}
}  // namespace detail

Rect TouchArea::screenArea() const {
  // An area without a positive width and height stands for the whole screen.
  if (area.w > 0.0f && area.h > 0.0f) return area;
  const glm::vec2 s = ScreenSize();
  return {0.0f, 0.0f, s.x, s.y};
}

bool TouchArea::Contains(glm::vec2 point) const { return RectContains(screenArea(), point); }

void TouchArea::Awake() { detail::TouchAreaList().emplace_back(this); }

void TouchArea::OnDisable() {
  // A hidden area forgets its finger; the finger does not come back to it.
  pressed_ = began_ = ended_ = false;
  delta_ = {0.0f, 0.0f};
}

void TouchArea::BeginFrame() {
  began_ = ended_ = false;
  delta_ = {0.0f, 0.0f};
}

void TouchArea::Begin(int pointerId, glm::vec2 position) {
  pressed_ = began_ = true;
  ended_ = false;
  pointerId_ = pointerId;
  position_ = start_ = position;
  delta_ = {0.0f, 0.0f};
}

void TouchArea::Track(int pointerId, glm::vec2 position, glm::vec2 delta) {
  // Other pointers are ignored until this one ends.
  if (!pressed_ || pointerId != pointerId_) return;
  position_ = position;
  // Several moves in one frame add up.
  delta_ += delta;
}

void TouchArea::End(int pointerId, glm::vec2 position, glm::vec2 delta) {
  if (!pressed_ || pointerId != pointerId_) return;
  // The last move must be taken in before pressed_ is cleared, since Track ignores an area that is
  // not pressed.
  Track(pointerId, position, delta);
  pressed_ = false;
  ended_ = true;
}

void TouchArea::Describe(TypeBuilder<TouchArea>& t) {
  t.Property("area",
             [](const TouchArea& a) {
               const Rect r = a.screenArea();
               return glm::vec4(r.x, r.y, r.w, r.h);
             })
      .Property("pressed", [](const TouchArea& a) { return a.pressed(); })
      .Property("delta", [](const TouchArea& a) { return a.delta(); });
}

}  // namespace rl::ui
