#pragma once
// A scene's banner manager: puts up the smart banner when its scene starts and offers show and
// hide operations to the scene's controls and panel events (interstitials, the rectangle).
#include "platform/component.h"

namespace rl {

class MyAdsManager : public Component {
  RL_COMPONENT(MyAdsManager)
 public:
  /// The most recently created manager.
  static Ref<MyAdsManager> instance;

  void Awake() override;
  void Start() override;
  void showSmartBanner();
  void hideSmartBanner();
  void showInterstial();
  void showRectBAnner();
  void hideRectBAnner();
  void LoadRectBanner();

  static void Describe(TypeBuilder<MyAdsManager>& t);
};

}  // namespace rl
