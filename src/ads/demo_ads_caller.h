#pragma once
// Test components of the ad layer: a label that reports which banner a tester put up, and an
// empty marker component.
#include <string>

#include "platform/component.h"
#include "platform/ui.h"

namespace rl {

class DemoAdsCaller : public Component {
  RL_COMPONENT(DemoAdsCaller)
 public:
  Ref<ui::Text> status;

  void Awake() override;
  void ShowAdaptiveBanner();
  void HideAllBanners();
  void SetStatus(std::string text);

  static void Describe(TypeBuilder<DemoAdsCaller>& t);
};

class AdvertisementTest : public Component {
  RL_COMPONENT(AdvertisementTest)
 public:
  static void Describe(TypeBuilder<AdvertisementTest>&) {}
};

}  // namespace rl
