#include "kit/ads/ads_plugin.h"

#include "platform/game_object.h"
#include "platform/log.h"

namespace rl {

namespace {
Ref<AdsPlugin>& Live() {
  static Ref<AdsPlugin> live;
  return live;
}
}  // namespace

AdsPlugin* AdsPlugin::Instance() { return Live().get(); }

ui::Signal<>& AdsPlugin::onCompleteRewardedVideo() {
  static ui::Signal<> signal;
  return signal;
}

void AdsPlugin::Awake() {
  if (Live() && Live().get() != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  Live() = this;
  GameObject::DontDestroyOnLoad(gameObject());
}

void AdsPlugin::OnDestroy() {
  if (Live().get() == this) Live() = nullptr;
}

void AdsPlugin::ShowRewardedVideo() {
  // The base wrapper has no video to show: it completes the watch at once.
  log::Info("ads: rewarded video watched");
  onCompleteRewardedVideo().Invoke();
}

RL_REGISTER(AdsPlugin);

}  // namespace rl
