#pragma once
// The ad-mediation wrapper the game's ad facade forwards to, over the game's own local ad layer.
// The layer draws its ads as interface overlays on top of everything (the same in headless runs,
// where the scenario driver sees and taps them): banners along an edge (shown only when the
// game shows them, and never taking the touches meant for the game under them), full-screen
// interstitials with a close button, and rewarded videos that count down before their reward is
// earned. Ads load over a short real-time delay, so "not loaded yet" happens as it does with a
// network. One wrapper lives for the whole run; a later copy removes its own object.
//
// The layer reports its events (loaded, failed, reward earned, closed) as a network SDK would,
// possibly from a thread of its own: they are queued and handed to the game on the main thread
// in the wrapper's Update, before any completion handler runs.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/ads/mediation_settings.h"
#include "platform/component.h"
#include "platform/ui_signal.h"

namespace rl {

/// What every ad request carries.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
  /// The value of an extra, empty when absent.
  std::string Extra(std::string_view key) const;
};

/// One consent setting handed to a mediation network at initialisation.
struct MediationConsent {
  std::string network;
  std::string setting;
  std::string value;
};

enum class AdFormat : std::uint8_t { Banner, Rectangle, Interstitial, Rewarded };
enum class AdState : std::uint8_t { None, Loading, Loaded, Failed, Showing };

/// One ad load the layer was asked for and how it ended, for the scenario driver.
struct AdLoadRecord {
  std::string unit;    ///< the ad unit id
  std::string kind;    ///< "banner", "rectangle", "interstitial" or "rewarded video"
  std::string npa;     ///< the request's "npa" extra: "1" without consent, "0" with it
  std::string result;  ///< "loading", "loaded" or "failed: why"
};

class AdsPlugin : public Component {
  RL_COMPONENT(AdsPlugin)
 public:
  /// The test device id the layer's simulator always reports.
  static constexpr const char* kSimulatorTestDevice = "SIMULATOR";

  /// Real seconds an ad takes to load (or to fail).
  float loadSeconds = 0.5f;
  /// Real seconds a rewarded video plays before its reward is earned.
  float rewardedVideoSeconds = 5.0f;
  /// Every load fails, as with no network or no ad to fill the request.
  bool noFill = false;

  /// The wrapper: the registered one, else the first one found in the loaded scenes (which is
  /// then registered and survives scene loads); null when there is none.
  static AdsPlugin* Instance();
  /// Raised once for each rewarded video closed after its reward was earned.
  static ui::Signal<>& onCompleteRewardedVideo();
  /// What the game runs right after initialisation (its facade's ad loads).
  static void SetAfterInitialise(std::function<void()> loadAds);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Stores consent, asks the layer to pause the game while an ad covers it, hands consent to
  /// the mediation networks, starts the layer and runs the after-initialise step at once.
  void initiliazePlugin(bool consent);

  void loadBannerAd(const std::string& id, AdSize size, AdPosition position);
  void LoadAdaptiveBanner(const std::string& id, AdPosition position);
  void requestRectangleAd(const std::string& id, AdPosition position);
  void ShowBanner(const std::string& id);
  void HideBanner(const std::string& id);
  void showRectangleAd();
  void hideRectangleAd();

  void LoadInterstitialAd(const std::string& id);
  void LoadRewardedAd(const std::string& id);
  /// Shows the interstitial if loaded; one still loading shows itself on load if asked to.
  void showInterstitialAd(const std::string& id, bool showWhenLoaded);
  bool IsRewardedAdAvailable(const std::string& id) const;
  /// Shows the rewarded video if loaded; nothing otherwise.
  void ShowRewardedVideo(const std::string& id);

  /// The overlay's close button: closes the interstitial or the rewarded video on screen.
  void CloseAd();

  // --- what the layer shows and did (tests, the driver)
  bool initialised() const { return initialised_; }
  bool pausesAppWhileAdCovers() const { return pauseAppOnCover_; }
  const std::vector<MediationConsent>& mediationConsent() const { return consents_; }
  AdState StateOf(const std::string& id) const;
  /// The request the ad of this id was last loaded with (null when never).
  const AdRequest* RequestOf(const std::string& id) const;
  bool BannerShown(const std::string& id) const;
  /// The id of the full-screen ad on screen, empty when none.
  const std::string& adOnScreen() const { return onScreen_.id; }
  /// True once the video on screen has earned its reward.
  bool rewardEarned() const { return earned_; }
  /// The latest loads asked for (up to 256), oldest first.
  const std::vector<AdLoadRecord>& loads() const { return loads_; }

  static void Describe(TypeBuilder<AdsPlugin>& t);

 private:
  struct Ad {
    AdFormat format = AdFormat::Banner;
    AdState state = AdState::None;
    AdRequest request;
    float loadLeft = 0.0f;
    bool showWhenLoaded = false;
    // banners
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    bool visible = false;  // a loaded banner waits until the game shows it
    Ref<GameObject> view;
  };
  struct OnScreen {
    std::string id;
    AdFormat format = AdFormat::Interstitial;
    float watchLeft = 0.0f;
    bool earnedPosted = false;
  };

  AdRequest BuildRequest() const;
  void StartLoad(const std::string& id, Ad& ad);
  void LoadFullScreen(const std::string& id, AdFormat format);
  void LoadBannerKind(const std::string& id, AdFormat format, AdSize size, AdPosition position);
  void ShowFullScreen(const std::string& id, AdFormat format);
  void Tick(float realDt);
  /// Tells the screen how much of its top and bottom edges the shown banners cover.
  void ReserveBannerEdges();
  /// Queues an event of the layer for the main thread (any thread may call it).
  void Post(std::function<void()> event);
  void DeliverEvents();
  void OnLoaded(const std::string& id);
  void OnFailed(const std::string& id, const std::string& why);
  void OnRewardEarned();
  void OnClosed(const std::string& id, AdFormat format);

  GameObject* Layer();
  GameObject* FullScreenView(AdFormat format);
  void RefreshBannerView(const std::string& id, Ad& ad);
  void RefreshFullScreenViews();

  std::map<std::string, Ad> ads_;
  std::string rectangleId_;
  std::string lastInterstitial_;
  std::string lastRewarded_;
  OnScreen onScreen_;
  bool earned_ = false;
  std::vector<AdLoadRecord> loads_;
  void NoteResult(const std::string& id, const std::string& result);
  bool initialised_ = false;
  bool pauseAppOnCover_ = false;
  std::vector<MediationConsent> consents_;
  Ref<GameObject> layer_;

  std::mutex eventsMutex_;
  std::vector<std::function<void()>> events_;
};

}  // namespace rl
