#pragma once
// Brings the cross-promotion feed's picture on screen once it has arrived: the feed sends
// "ref_OpenPoPUP" to its target, and this component on the target shows the popup.
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class CrossPromotionPopup : public Component {
  RL_COMPONENT(CrossPromotionPopup)
 public:
  /// The popup with the picture (hidden until the picture is there).
  Ref<GameObject> popup;

  void ref_OpenPoPUP();
  /// Bound to the popup's close button.
  void Close();
  static void Describe(TypeBuilder<CrossPromotionPopup>& t);
};

}  // namespace rl
