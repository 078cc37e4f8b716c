#pragma once
// Hold-to-scroll arrows for a horizontal list: while an arrow is held the list moves a small
// step every frame.
#include "platform/component.h"

namespace rl {

namespace ui {
class ScrollRect;
}  // namespace ui

class ScrollRectScript : public Component {
  RL_COMPONENT(ScrollRectScript)
 public:
  /// The scroll view on this object, taken when the component first runs.
  Ref<ui::ScrollRect> scrollRect;
  /// The left arrow is held.
  bool buttonDown = false;
  /// The right arrow is held.
  bool buttonUp = false;

  /// Normalised position moved per frame (not per second) while an arrow is held.
  static constexpr float kStep = 0.005f;

  void Start() override;
  void Update() override;
  void LeftDown() { buttonDown = true; }
  void LeftUp() { buttonDown = false; }
  void RightDown() { buttonUp = true; }
  void RightUp() { buttonUp = false; }

  static void Describe(TypeBuilder<ScrollRectScript>& t);
};

}  // namespace rl
