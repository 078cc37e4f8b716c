#pragma once
// The free-gold video dialog: its back button closes it together with the popup it was opened
// from.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

class Video_Screen : public Component {
  RL_COMPONENT(Video_Screen)
 public:
  Ref<GameObject> Congrats_Text;
  Ref<GameObject> Failed_Text;
  /// The popup this dialog was opened from, closed with it.
  Ref<GameObject> buy_PopUps;
  std::string placementId = "rewardedVideo";

  /// "BACK" hides this dialog and buy_PopUps, after the click and the short wait.
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);
  static void Describe(TypeBuilder<Video_Screen>& t);
};

}  // namespace rl
