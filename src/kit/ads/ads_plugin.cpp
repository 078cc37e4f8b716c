/*
 * Simulates an ad network inside the game: it counts loads down in real time, draws the ads as
 * overlay objects and reports how they ended. A load request makes an entry in the map of ads;
 * Tick runs its clock down and queues an event, and DeliverEvents then calls the handler that
 * settles the entry's state and view. Full-screen ads share a single on-screen slot, which empties
 * as soon as the ad is closed, while the reward and the next load wait for the queued close event.
 * Consent has to be stored before a load starts, because the request is built at that moment.
 */
#include "kit/ads/ads_plugin.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

namespace {

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
Ref<AdsPlugin>& Live() {
  static Ref<AdsPlugin> live;
  return live;
}

// Static like Live, so the step can be handed over before a wrapper object exists. It stays empty
// until SetAfterInitialise fills it.
std::function<void()>& AfterInitialise() {
  static std::function<void()> step;
  return step;
}

// The overlay canvas sits above every game canvas.
constexpr int kLayerSortOrder = 1000;
const glm::vec4 kCover{0.02f, 0.02f, 0.03f, 0.96f};
const glm::vec4 kBannerColour{0.95f, 0.93f, 0.85f, 1.0f};
const glm::vec4 kInk{0.1f, 0.1f, 0.1f, 1.0f};

GameObject* Element(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<ui::RectTransform>();
  return go;
}

// The label fills its parent; a caller that wants a smaller box calls Place afterwards, as Layer
// does for the countdown. It takes no touches, so the caption over the close button does not block
// the button.
ui::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text,
                   int fontSize, glm::vec4 colour) {
  auto* label = Element(parent, name)->AddComponent<ui::Text>();
  label->gameObject()->GetComponent<ui::RectTransform>()->Stretch();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = ui::TextAnchor::MiddleCenter;
  label->color = colour;
  label->raycastTarget = false;
  return label;
}

// Canvas units of each banner size at the 1280 x 720 reference screen.
glm::vec2 BannerSize(AdSize size) {
  switch (size) {
    case AdSize::SmartBanner:
      return {1280.0f, 50.0f};
    case AdSize::Banner:
      return {320.0f, 50.0f};
    case AdSize::MediumRectangle:
      return {300.0f, 250.0f};
    case AdSize::AnchoredAdaptive:
      return {1280.0f, 60.0f};
  }
  return {320.0f, 50.0f};
}

// The point of the parent that the banner is pinned to: x runs from 0 at the left to 1 at the
// right, y from 0 at the top to 1 at the bottom. BottomRight is therefore {1, 1}.
glm::vec2 Anchor(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return {0.5f, 0.0f};
    case AdPosition::Bottom:
      return {0.5f, 1.0f};
    case AdPosition::TopLeft:
      return {0.0f, 0.0f};
    case AdPosition::TopRight:
      return {1.0f, 0.0f};
    case AdPosition::BottomLeft:
      return {0.0f, 1.0f};
    case AdPosition::BottomRight:
      return {1.0f, 1.0f};
  }
  return {0.5f, 0.0f};
}

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Rectangle:
      return "rectangle";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded video";
  }
  return "ad";
}

}  // namespace

// The first pair with this key wins. An absent key and a key with an empty value look the same to
// the caller.
std::string AdRequest::Extra(std::string_view key) const {
  for (const auto& [k, v] : extras)
    if (k == key) return v;
  return {};
}

AdsPlugin* AdsPlugin::Instance() {
  // Covers a caller that asks before the wrapper's Awake has run; Awake later finds itself already
  // registered and carries on.
  if (!Live())
    if (AdsPlugin* found = FindFirst<AdsPlugin>()) {
      Live() = found;
      GameObject::KeepAcrossSceneLoads(found->gameObject());
    }
  return Live().get();
}

ui::Signal<>& AdsPlugin::onCompleteRewardedVideo() {
  static ui::Signal<> signal;
  return signal;
}

// Replaces any earlier step and does not run it here: a step set after initiliazePlugin waits for
// the next call of that method. An empty function turns the step off.
void AdsPlugin::SetAfterInitialise(std::function<void()> loadAds) {
  AfterInitialise() = std::move(loadAds);
}

void AdsPlugin::Awake() {
  // A second copy leaves before it touches the registration, so the first wrapper keeps its ads
  // and its queue.
  if (Live() && Live().get() != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  Live() = this;
  GameObject::KeepAcrossSceneLoads(gameObject());
}

void AdsPlugin::OnDestroy() {
  // A removed duplicate also ends up here and must not unregister the live wrapper or clear its
  // banner edges.
  if (Live().get() != this) return;
  Live() = nullptr;
  // No further Update will run to release the edges, so they are given back here.
  Screen::SetBannerEdges(0.0f, 0.0f);
}

void AdsPlugin::Update() {
  // Ads play in real time: a paused game (time scale 0) still watches its video to the end.
  Tick(Time::realFrameTime());
  // Runs after Tick so that a load or reward finishing in this frame is settled in the same frame,
  // and before the edges are measured so that a banner which has just appeared is counted.
  DeliverEvents();
  ReserveBannerEdges();
}

// Overlapping banners on one edge reserve the largest extent, not the sum. With a screen height of
// 720, a bottom banner whose rectangle starts at y = 670 reserves 720 - 670 = 50. Rectangles are
// left out, and hidden banners give their space back on the next Update.
void AdsPlugin::ReserveBannerEdges() {
  float top = 0.0f, bottom = 0.0f;
  const float height = static_cast<float>(Screen::height());
  for (const auto& [id, ad] : ads_) {
    GameObject* view = ad.view.get();
    if (ad.format != AdFormat::Banner || !view || !view->activeSelf()) continue;
    const Rect r = view->GetComponent<ui::RectTransform>()->screenRect();
    const bool atTop = ad.position == AdPosition::Top || ad.position == AdPosition::TopLeft ||
                       ad.position == AdPosition::TopRight;
    if (atTop)
      top = std::max(top, r.y + r.h);
    else
      bottom = std::max(bottom, height - r.y);
  }
  // The screen is told only when a value differs, so an unchanged layout causes no call.
  if (top != Screen::bannerTop() || bottom != Screen::bannerBottom())
    Screen::SetBannerEdges(top, bottom);
}

// ---------------------------------------------------------------------------------------------
// Initialisation

void AdsPlugin::initiliazePlugin(bool consent) {
  // Must come before the after-initialise step: the loads started there read this value in
  // BuildRequest.
  MediationSettings::userConsent = consent;
  pauseAppOnCover_ = true;
  const std::string yes = consent ? "true" : "false";
  // Assigned as a whole, so a repeated call replaces the list instead of adding to it. "GDPR
  // required" stays "true" whatever the player answered.
  consents_ = {
      {"mediation network 1", "has user consent", yes},
      {"mediation network 2", "GDPR consent", yes},
      {"mediation network 3", "consent", yes},
      {"mediation network 4", "GDPR required", "true"},
      {"mediation network 4", "GDPR consent string", consent ? "1" : "0"},
  };
  initialised_ = true;  // the layer starts at once; its completion needs no answer
  log::Infof("ads: ad layer started (personalised ads ", consent ? "allowed" : "not allowed", ")");
  // The game's loads follow straight away, without waiting for the layer to report ready.
  if (AfterInitialise()) AfterInitialise()();
}

AdRequest AdsPlugin::BuildRequest() const {
  AdRequest r;
  r.testDevices.push_back(kSimulatorTestDevice);
  if (!MediationSettings::testDeviceIDForAdmob.empty())
    r.testDevices.push_back(MediationSettings::testDeviceIDForAdmob);
  r.keywords.push_back("game");
  // The flag is the reverse of consent: "0" with consent, "1" without. A later change of consent
  // reaches only requests built after it.
  r.extras.emplace_back("npa", MediationSettings::userConsent ? "0" : "1");
  return r;
}

// ---------------------------------------------------------------------------------------------
// Loading

void AdsPlugin::StartLoad(const std::string& id, Ad& ad) {
  ad.state = AdState::Loading;
  ad.request = BuildRequest();
  ad.loadLeft = loadSeconds;
  constexpr size_t kKept = 256;
  // Drops the oldest record first, so the list stays at 256 after the push. A load whose record
  // was dropped still finishes; NoteResult then finds nothing to update.
  if (loads_.size() >= kKept) loads_.erase(loads_.begin());
  loads_.push_back({id, FormatName(ad.format), ad.request.Extra("npa"), "loading"});
}

void AdsPlugin::NoteResult(const std::string& id, const std::string& result) {
  // Searches from the newest record back, because the same unit may have been loaded many times.
  // Only a record still marked "loading" is settled, so earlier results stay as they were.
  for (auto it = loads_.rbegin(); it != loads_.rend(); ++it)
    if (it->unit == id && it->result == "loading") {
      it->result = result;
      return;
    }
}

void AdsPlugin::LoadBannerKind(const std::string& id, AdFormat format, AdSize size,
                               AdPosition position) {
  // A second request cannot change the size or position of a known banner. A failed banner can be
  // asked for again because OnFailed removes its entry.
  if (ads_.count(id)) return;  // one banner per id, kept once made
  Ad& ad = ads_[id];
  ad.format = format;
  ad.size = size;
  ad.position = position;
  StartLoad(id, ad);
}

void AdsPlugin::loadBannerAd(const std::string& id, AdSize size, AdPosition position) {
  LoadBannerKind(id, AdFormat::Banner, size, position);
}

void AdsPlugin::LoadAdaptiveBanner(const std::string& id, AdPosition position) {
  LoadBannerKind(id, AdFormat::Banner, AdSize::AnchoredAdaptive, position);
}

void AdsPlugin::requestRectangleAd(const std::string& id, AdPosition position) {
  // Remembered even when the id is already known, so showRectangleAd and hideRectangleAd act on
  // the rectangle requested last.
  rectangleId_ = id;
  LoadBannerKind(id, AdFormat::Rectangle, AdSize::MediumRectangle, position);
}

void AdsPlugin::LoadFullScreen(const std::string& id, AdFormat format) {
  auto it = ads_.find(id);
  // An ad that is ready or on its way is kept, so repeated requests do not restart its clock. One
  // that failed, was used up or is showing is replaced by a new load.
  if (it != ads_.end() && it->second.format == format &&
      (it->second.state == AdState::Loaded || it->second.state == AdState::Loading))
    return;
  Ad fresh;  // the old ad of this id, if any, is dropped
  fresh.format = format;
  StartLoad(id, fresh);
  ads_[id] = std::move(fresh);
}

void AdsPlugin::LoadInterstitialAd(const std::string& id) {
  LoadFullScreen(id, AdFormat::Interstitial);
}

void AdsPlugin::LoadRewardedAd(const std::string& id) { LoadFullScreen(id, AdFormat::Rewarded); }

// ---------------------------------------------------------------------------------------------
// Banners

void AdsPlugin::ShowBanner(const std::string& id) {
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  // The wish is stored even while the banner is loading; OnLoaded refreshes the view and the
  // banner then appears without another call.
  it->second.visible = true;
  RefreshBannerView(id, it->second);
}

void AdsPlugin::HideBanner(const std::string& id) {
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  // Only the view is switched off. The ad stays loaded, so showing it again needs no new load.
  it->second.visible = false;
  RefreshBannerView(id, it->second);
}

void AdsPlugin::showRectangleAd() {
  if (!rectangleId_.empty()) ShowBanner(rectangleId_);
}

void AdsPlugin::hideRectangleAd() {
  if (!rectangleId_.empty()) HideBanner(rectangleId_);
}

bool AdsPlugin::BannerShown(const std::string& id) const {
  auto it = ads_.find(id);
  return it != ads_.end() && it->second.view && it->second.view->activeSelf();
}

// ---------------------------------------------------------------------------------------------
// Interstitials and rewarded videos

void AdsPlugin::showInterstitialAd(const std::string& id, bool showWhenLoaded) {
  auto it = ads_.find(id);
  if (it == ads_.end() || it->second.format != AdFormat::Interstitial) return;
  if (it->second.state == AdState::Loaded) {
    // OnClosed loads this id again once an interstitial has been closed.
    lastInterstitial_ = id;
    ShowFullScreen(id, AdFormat::Interstitial);
  } else if (it->second.state == AdState::Loading && showWhenLoaded) {
    // Kept in the ad's entry until OnLoaded uses it up. A later call with showWhenLoaded false
    // does not withdraw it.
    it->second.showWhenLoaded = true;
  }
}

bool AdsPlugin::IsRewardedAdAvailable(const std::string& id) const {
  auto it = ads_.find(id);
  return it != ads_.end() && it->second.format == AdFormat::Rewarded &&
         it->second.state == AdState::Loaded;
}

void AdsPlugin::ShowRewardedVideo(const std::string& id) {
  if (!IsRewardedAdAvailable(id)) {
    log::Infof("ads: no rewarded video ready for '", id, "'");
    return;
  }
  earned_ = false;
  lastRewarded_ = id;
  ShowFullScreen(id, AdFormat::Rewarded);
}

void AdsPlugin::ShowFullScreen(const std::string& id, AdFormat format) {
  // An empty id marks the slot as free. A refused ad keeps its Loaded state and can be shown
  // later.
  if (!onScreen_.id.empty()) {
    log::Infof("ads: '", onScreen_.id, "' is still on screen; '", id, "' is not shown");
    return;
  }
  // Callers have already checked that the ad exists and is loaded; otherwise the index operator
  // would create an empty entry here.
  ads_[id].state = AdState::Showing;
  onScreen_ =
      OnScreen{id, format, format == AdFormat::Rewarded ? rewardedVideoSeconds : 0.0f, false};
  RefreshFullScreenViews();
}

void AdsPlugin::CloseAd() {
  if (onScreen_.id.empty()) return;
  // Copied before the slot is emptied, because the event runs later, when another ad may already
  // be on screen. Until then the closed ad's entry still says Showing.
  const OnScreen closing = onScreen_;
  onScreen_ = OnScreen{};
  RefreshFullScreenViews();
  Post([this, closing] { OnClosed(closing.id, closing.format); });
}

// ---------------------------------------------------------------------------------------------
// The layer's own clock and its events

void AdsPlugin::Tick(float realDt) {
  for (auto& [id, ad] : ads_) {
    if (ad.state != AdState::Loading) continue;
    // With loadSeconds at 0.5 and frames of 0.2 s, the remainder goes 0.3, 0.1, -0.1, so the third
    // Update finishes the load.
    ad.loadLeft -= realDt;
    if (ad.loadLeft > 0.0f) continue;
    ad.loadLeft = 0.0f;
    if (noFill || id.empty()) {
      ad.state = AdState::None;  // settled by the failure event
      // Queued, not called here, because OnFailed may erase the entry this loop stands on. The
      // event holds its own copy of the id for the same reason.
      Post([this, key = id] { OnFailed(key, noFill ? "no fill" : "no ad unit id"); });
    } else {
      ad.state = AdState::None;
      Post([this, key = id] { OnLoaded(key); });
    }
  }
  // Once earnedPosted is set the countdown stops, so a video left open earns its reward a single
  // time.
  if (onScreen_.format == AdFormat::Rewarded && !onScreen_.id.empty() && !onScreen_.earnedPosted) {
    onScreen_.watchLeft -= realDt;
    if (onScreen_.watchLeft <= 0.0f) {
      onScreen_.watchLeft = 0.0f;
      onScreen_.earnedPosted = true;
      Post([this] { OnRewardEarned(); });
    }
    RefreshFullScreenViews();
  }
}

void AdsPlugin::Post(std::function<void()> event) {
  std::lock_guard lock(eventsMutex_);
  events_.push_back(std::move(event));
}

void AdsPlugin::DeliverEvents() {
  std::vector<std::function<void()>> now;
  {
    // The lock covers only the swap. Handlers run without it, so they can post events themselves
    // without deadlock; those wait for the next DeliverEvents.
    std::lock_guard lock(eventsMutex_);
    now.swap(events_);
  }
  for (auto& e : now) e();
}

void AdsPlugin::OnLoaded(const std::string& id) {
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  NoteResult(id, "loaded");
  Ad& ad = it->second;
  // Set before the branches below, since both RefreshBannerView and showInterstitialAd test for
  // Loaded.
  ad.state = AdState::Loaded;
  if (ad.format == AdFormat::Banner || ad.format == AdFormat::Rectangle) {
    RefreshBannerView(id, ad);
  } else if (ad.showWhenLoaded) {
    ad.showWhenLoaded = false;
    if (ad.format == AdFormat::Interstitial) showInterstitialAd(id, false);
  }
}

void AdsPlugin::OnFailed(const std::string& id, const std::string& why) {
  // The count check keeps the index operator from adding an entry for an unknown id.
  log::Warnf("ads: the ", FormatName(ads_.count(id) ? ads_[id].format : AdFormat::Banner), " '", id,
             "' did not load (", why, ")");
  auto it = ads_.find(id);
  if (it == ads_.end()) return;
  NoteResult(id, "failed: " + why);
  // Banner entries have to go because LoadBannerKind ignores a known id. Full-screen entries may
  // stay as Failed, since LoadFullScreen replaces them.
  if (it->second.format == AdFormat::Banner || it->second.format == AdFormat::Rectangle)
    ads_.erase(it);  // the next load request makes it again
  else
    it->second.state = AdState::Failed;
}

void AdsPlugin::OnRewardEarned() {
  earned_ = true;
  // Tick no longer refreshes the view after the reward is posted, so the caption changes to
  // "Reward earned" here.
  RefreshFullScreenViews();
}

void AdsPlugin::OnClosed(const std::string& id, AdFormat format) {
  // If the same id was requested again while its ad was showing, the entry already belongs to the
  // new load and is left alone.
  if (auto it = ads_.find(id); it != ads_.end() && it->second.state == AdState::Showing)
    it->second.state = AdState::None;  // used up
  if (format == AdFormat::Interstitial) {
    if (!lastInterstitial_.empty()) LoadInterstitialAd(lastInterstitial_);
    return;
  }
  if (earned_) {
    // Cleared before the signal is raised, so one earned reward cannot be paid again by a later
    // close.
    earned_ = false;
    onCompleteRewardedVideo().Invoke();
  }
  if (!lastRewarded_.empty()) LoadRewardedAd(lastRewarded_);
}

// None stands for an unknown id as well as for an ad that has been shown and closed.
AdState AdsPlugin::StateOf(const std::string& id) const {
  auto it = ads_.find(id);
  return it == ads_.end() ? AdState::None : it->second.state;
}

// The pointer leads into the map entry: it is not valid after a failed banner is erased, and a new
// full-screen load changes what it points to.
const AdRequest* AdsPlugin::RequestOf(const std::string& id) const {
  auto it = ads_.find(id);
  return it == ads_.end() ? nullptr : &it->second.request;
}

// ---------------------------------------------------------------------------------------------
// The overlay

GameObject* AdsPlugin::Layer() {
  // The overlay is built on first need and reused. As a child of the wrapper's object it stays
  // with it across scene loads.
  if (layer_) return layer_.get();
  GameObject* layer = GameObject::Create("AdLayer");
  layer->transform()->SetParent(transform(), false);
  auto* canvas = layer->AddComponent<ui::Canvas>();
  canvas->sortOrder = kLayerSortOrder;
  canvas->expand = true;  // the reference area fits any window
  layer_ = layer;

  // Full-screen ads: a cover that takes every touch, a caption, and the close button.
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    GameObject* view =
        Element(layer, format == AdFormat::Interstitial ? "Interstitial" : "RewardedVideo");
    view->GetComponent<ui::RectTransform>()->Stretch();
    view->AddComponent<ui::Image>()->color = kCover;
    AddLabel(view, "Title", "", 40, glm::vec4(1.0f));
    if (format == AdFormat::Rewarded) {
      ui::Text* countdown = AddLabel(view, "Countdown", "", 30, glm::vec4(1.0f));
      countdown->gameObject()->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {0, 80},
                                                                        {900, 50});
    }
    GameObject* close = Element(view, "Close");
    close->GetComponent<ui::RectTransform>()->Place({1.0f, 0.0f}, {-30, 30}, {160, 64});
    close->AddComponent<ui::Image>()->color = {0.3f, 0.3f, 0.32f, 0.95f};
    AddLabel(close, "Text", "Close", 26, glm::vec4(1.0f));
    // The click is bound by text, using the same method name that Describe lists, so renaming
    // CloseAd means changing both.
    close->AddComponent<ui::Button>()->BindClick(gameObject(), "AdsPlugin.CloseAd()");
    view->SetActive(false);
  }
  return layer;
}

// Finds the view by the name Layer gave it; the two sets of names must match, or callers get null.
GameObject* AdsPlugin::FullScreenView(AdFormat format) {
  Transform* t = Layer()->transform()->Find(format == AdFormat::Interstitial ? "Interstitial"
                                                                             : "RewardedVideo");
  return t ? t->gameObject() : nullptr;
}

void AdsPlugin::RefreshBannerView(const std::string& id, Ad& ad) {
  const bool show = ad.visible && ad.state == AdState::Loaded;
  // The view is made the first time the banner is both wanted and loaded. After that it is only
  // switched on and off.
  if (!ad.view && show) {
    GameObject* view = Element(Layer(), "Banner_" + id);
    view->GetComponent<ui::RectTransform>()->Place(Anchor(ad.position), {0, 0},
                                                   BannerSize(ad.size));
    auto* face = view->AddComponent<ui::Image>();
    face->color = kBannerColour;
    face->raycastTarget = false;
    AddLabel(view, "Text", "", 20, kInk)->Compose("Ad: %s", {id});
    ad.view = view;
  }
  if (ad.view) ad.view->SetActive(show);
}

void AdsPlugin::RefreshFullScreenViews() {
  GameObject* interstitial = FullScreenView(AdFormat::Interstitial);
  GameObject* rewarded = FullScreenView(AdFormat::Rewarded);
  const bool any = !onScreen_.id.empty();
  // With nothing on screen this is null, which matches neither view, so the loop below hides both.
  GameObject* shown = !any                                         ? nullptr
                      : onScreen_.format == AdFormat::Interstitial ? interstitial
                                                                   : rewarded;
  for (GameObject* view : {interstitial, rewarded})
    if (view && view->activeSelf() != (view == shown)) view->SetActive(view == shown);
  if (!shown) return;
  auto text = [&](const char* child) -> ui::Text* {
    Transform* t = shown->transform()->Find(child);
    return t ? t->gameObject()->GetComponent<ui::Text>() : nullptr;
  };
  if (ui::Text* title = text("Title")) title->Compose("Advertisement (%s)", {onScreen_.id});
  if (onScreen_.format != AdFormat::Rewarded) return;
  // Rounded up, so 4.2 s left reads "5 s" and 0.3 s still reads "1 s" while the reward is not yet
  // earned.
  if (ui::Text* countdown = text("Countdown"))
    countdown->text =
        earned_ ? "Reward earned: close the video"
                : "Reward in " + std::to_string(static_cast<int>(std::ceil(onScreen_.watchLeft))) +
                      " s (closing now gives no reward)";
}

void AdsPlugin::Describe(TypeBuilder<AdsPlugin>& t) {
  t.Field("loadSeconds", &AdsPlugin::loadSeconds)
      .Field("rewardedVideoSeconds", &AdsPlugin::rewardedVideoSeconds)
      .Field("noFill", &AdsPlugin::noFill)
      .Property("initialised", [](const AdsPlugin& a) { return a.initialised(); })
      .Property("adOnScreen", [](const AdsPlugin& a) { return a.adOnScreen(); })
      .Property("rewardEarned", [](const AdsPlugin& a) { return a.rewardEarned(); })
      .Op("CloseAd", &AdsPlugin::CloseAd)
      .Op("LoadInterstitialAd", &AdsPlugin::LoadInterstitialAd)
      .Op("LoadRewardedAd", &AdsPlugin::LoadRewardedAd)
      .Op("ShowRewardedVideo", &AdsPlugin::ShowRewardedVideo)
      .Op("IsRewardedAdAvailable", &AdsPlugin::IsRewardedAdAvailable)
      .Op("ShowBanner", &AdsPlugin::ShowBanner)
      .Op("HideBanner", &AdsPlugin::HideBanner);
}

RL_REGISTER(AdsPlugin);

}  // namespace rl
