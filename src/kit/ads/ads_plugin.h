#pragma once
// The ad-mediation wrapper the game's ad facade forwards to. One lives for the whole run when
// the ad layer is present; with none, screens that offer a rewarded video pay at once.
#include "platform/component.h"
#include "platform/ui_signal.h"

namespace rl {

class AdsPlugin : public Component {
  RL_COMPONENT(AdsPlugin)
 public:
  /// The live wrapper, or null when the ad layer is absent.
  static AdsPlugin* Instance();
  /// Raised once for each rewarded video watched to its end.
  static ui::Signal<>& onCompleteRewardedVideo();

  void Awake() override;
  void OnDestroy() override;
  /// Shows a rewarded video; the completion is raised when it ends.
  virtual void ShowRewardedVideo();
};

}  // namespace rl
