/*
 * Moves a horizontal scroll view by a fixed step in each frame in which an arrow flag is set, the
 * flags being set and cleared by the press and release operations.
 */
#include "menus/scroll_rect_script.h"

#include "platform/game_object.h"
#include "platform/ui.h"

namespace rl {

void ScrollRectScript::Start() { scrollRect = gameObject()->GetComponent<ui::ScrollRect>(); }

void ScrollRectScript::Update() {
  ui::ScrollRect* view = scrollRect.get();
  if (!view) return;
  // Left wins when both arrows are held. At 0.005 a frame, the way from 0 to 1 takes 200 frames.
  if (buttonDown)
    view->set_horizontalNormalizedPosition(view->horizontalNormalizedPosition() - kStep);
  else if (buttonUp)
    view->set_horizontalNormalizedPosition(view->horizontalNormalizedPosition() + kStep);
}

void ScrollRectScript::Describe(TypeBuilder<ScrollRectScript>& t) {
  t.Field("scrollRect", &ScrollRectScript::scrollRect)
      .Field("buttonDown", &ScrollRectScript::buttonDown)
      .Field("buttonUp", &ScrollRectScript::buttonUp)
      .Op("LeftDown", &ScrollRectScript::LeftDown)
      .Op("LeftUp", &ScrollRectScript::LeftUp)
      .Op("RightDown", &ScrollRectScript::RightDown)
      .Op("RightUp", &ScrollRectScript::RightUp);
}

RL_REGISTER(ScrollRectScript);

}  // namespace rl
