/*
 * Builds the consent dialog, the splash and the loading screen as trees of interface elements, and
 * sets up the ad layer. A builder lays out the elements, adds the component that runs the screen
 * and hands it references to the pieces it drives. Buttons name their target method in a string,
 * so renaming such a method means changing the string here too. Panels that should appear later
 * are built complete and then switched off.
 */
#include "content/front_scenes.h"

#include <string_view>
#include <tuple>

#include "ads/user_consent_manager.h"
#include "content/mission_pictures.h"
#include "content/ui_parts.h"
#include "core/pref_keys.h"
#include "core/scene_names.h"
#include "flow/ads_facade.h"
#include "flow/backdrop_drift.h"
#include "flow/loading_scene.h"
#include "flow/splash_settings.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/sounds.h"

namespace rl {

namespace {

// Besides filling the backgrounds, this colour tints the veil in WorldBackdrop and is what
// FrontSceneBackdrop returns, so lightening it also lowers the contrast of the white text.
const glm::vec4 kBackdrop{0.07f, 0.09f, 0.11f, 1.0f};
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};
const glm::vec4 kTrack{0.2f, 0.22f, 0.24f, 1.0f};

// A bar of a dark track and a fill that grows from the left.
ui::Image* Bar(GameObject* parent, const std::string& name, glm::vec2 position) {
  using namespace ui_parts;
  // The track sets the size; the fill covers it fully and is revealed by its fill amount, so
  // progress never changes the layout.
  GameObject* track = Element(parent, name, {0.5f, 0.5f}, position, {720, 28});
  track->AddComponent<ui::Image>()->color = kTrack;
  ui::Image* fill = FullPanel(track, "Fill", kAccent)->GetComponent<ui::Image>();
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillOrigin = FillOrigin::Left;
  fill->raycastTarget = false;
  return fill;
}

}  // namespace

// The facade is connected on each call, but the instance check stops a second AdsPlugin object
// from being made, so the consent scene and a direct start can share this.
void BuildAdLayer() {
  MarlinAdsHelperClass::ConnectWrapper();
  if (AdsPlugin::Instance()) return;
  GameObject::Create("AdsPlugin")->AddComponent<AdsPlugin>();
}

void PrepareDirectStart() {
  BuildAdLayer();
  // With no stored answer the default 0 reads as no consent. The flag is set before the plugin
  // starts, since the start takes it as its argument.
  MediationSettings::userConsent = Prefs::GetInt(pref_keys::kUserConsent, 0) != 0;
  if (AdsPlugin* ads = AdsPlugin::Instance()) ads->initiliazePlugin(MediationSettings::userConsent);
}

// Builds the dialog and the privacy button hidden and leaves it to UserConsentManager to show
// them. The manager sits on the canvas, which stays active, and gets its three references at the
// end, once the objects exist.
void BuildConsentDialog(GameObject* privacyParent) {
  using namespace ui_parts;
  GameObject* canvas = Canvas("Consent", 10);
  auto* consent = canvas->AddComponent<UserConsentManager>();
  GameObject* background = FullPanel(canvas, "Background", kBackdrop);
  WorldBackdrop(background);
  Label(background, "Title", {0.5f, 0.5f}, {0, -250}, {900, 90}, "RIDGELINE", 72);

  // Hangs on the canvas and not on the background, so either can be shown or hidden without the
  // other.
  GameObject* terms = Element(canvas, "TermsPanel", {0.5f, 0.5f}, {0, 40}, {900, 360});
  terms->AddComponent<ui::Image>()->color = {0.12f, 0.14f, 0.16f, 0.97f};
  Label(terms, "Title", {0.5f, 0.0f}, {0, 24}, {820, 50}, "Your privacy", 36);
  ui::Text* body = Label(terms, "Text", {0.5f, 0.0f}, {0, 90}, {820, 150},
                         "This game is free because it shows ads. May our ad partners use data "
                         "about how you play to choose ads that suit you? Either way you see the "
                         "same number of ads, and you can change your answer later with the "
                         "Privacy button.",
                         24);
  body->wrap = true;
  // The two buttons are 300 apart and 260 wide, which leaves a gap of 40 between them.
  MakeButton(terms, "Yes", {0.5f, 1.0f}, {-150, -30}, {260, 70}, "Yes", "", kAccent)
      ->BindClick(canvas, "UserConsentManager.OnClickYes()");
  MakeButton(terms, "No", {0.5f, 1.0f}, {150, -30}, {260, 70}, "No")
      ->BindClick(canvas, "UserConsentManager.OnClickNo()");
  terms->SetActive(false);

  ui::Button* privacy = MakeButton(privacyParent ? privacyParent : canvas, "PrivacyButton",
                                   {0.0f, 1.0f}, {20, -20}, {200, 56}, "Privacy");
  // The click is bound to the panel itself, so the button reopens the dialog even when it sits on
  // another parent.
  privacy->BindClick(terms, "GameObject.SetActive(true)");
  privacy->gameObject()->SetActive(false);

  consent->TermsPanel = terms;
  consent->PrivacyButton = privacy->gameObject();
  consent->Background = background;
}

// Resets the render settings first, so nothing set for an earlier scene carries over into the
// splash.
void BuildSplashScene() {
  using namespace ui_parts;
  RenderSettings::Reset();
  GameObject* canvas = Canvas("Splash");
  WorldBackdrop(FullPanel(canvas, "Background", kBackdrop));
  Label(canvas, "Title", {0.5f, 0.5f}, {0, -120}, {900, 100}, "RIDGELINE", 80);
  Label(canvas, "Subtitle", {0.5f, 0.5f}, {0, -40}, {900, 50}, "Commando missions", 30);
  ui::Image* fill = Bar(canvas, "Bar", {0, 160});
  fill->set_fillAmount(0.0f);

  auto* splash = canvas->AddComponent<Splash_settings>();
  auto* source = canvas->AddComponent<AudioSource>();
  // The source stays silent by itself; the clip is given to Splash_settings together with the
  // source, and the sound is started from there.
  source->playOnAwake = false;
  splash->ref_audio = SoundClip("splash");
  splash->ref_inmg = fill;
  splash->ref_source = source;
}

// Returns a screen that is fully wired but inactive. Switching it off comes last, after the scene
// name, slider and text are set, because showing it is what begins the load.
GameObject* BuildLoadingScreen(GameObject* canvas, const std::string& nextScene) {
  using namespace ui_parts;
  GameObject* screen = FullPanel(canvas, "LoadingScreen", kBackdrop);
  Label(screen, "Title", {0.5f, 0.5f}, {0, -120}, {900, 80}, "LOADING", 56);
  GameObject* track = Element(screen, "Bar", {0.5f, 0.5f}, {0, 40}, {720, 28});
  track->AddComponent<ui::Image>()->color = kTrack;
  ui::Image* fill = FullPanel(track, "Fill", kAccent)->GetComponent<ui::Image>();
  fill->fillMethod = FillMethod::Horizontal;
  fill->raycastTarget = false;
  // The slider sits on the track and drives the fill image, so the loading code sets one value and
  // the bar follows.
  auto* slider = track->AddComponent<ui::Slider>();
  slider->fillImage = fill;
  slider->interactable = false;  // a display, not a control
  // Starts the bar empty without raising a change event while the screen is still being put
  // together.
  slider->SetValueWithoutNotify(0.0f);
  ui::Text* percent = Label(screen, "Percent", {0.5f, 0.5f}, {0, 90}, {300, 50}, "0 %", 30);
  // Bound to the screen because the loadingScene component that has the method is added to that
  // same object below.
  MakeButton(screen, "HotGame", {1.0f, 1.0f}, {-30, -30}, {260, 64}, "More games")
      ->BindClick(screen, "loadingScene.HotGameLink()");

  auto* loading = screen->AddComponent<loadingScene>();
  loading->loadingSound = SoundClip("music_loading");
  loading->loadingSlider = slider;
  loading->ref_loadingBarText = percent;
  loading->isGamePlay = true;
  loading->next_Scene = nextScene;
  screen->SetActive(false);
  return screen;
}

glm::vec3 FrontSceneBackdrop() { return glm::vec3(kBackdrop); }

// The order matters: the world goes in first and the veil over it, and callers add their text
// afterwards so that it lies on top of both.
void WorldBackdrop(GameObject* background) {
  using namespace ui_parts;
  // The veil keeps white text at AA contrast even over a white picture (snow): at 70 % of the
  // backdrop's slate, the brightest the picture can make it is about 6:1.
  for (auto [name, colour, sprite] :
       {std::tuple{"World", glm::vec4(1.0f), kBackdropPictureName},
        std::tuple{"Veil", glm::vec4(glm::vec3(kBackdrop), 0.7f), ""}}) {
    ui::Image* image = FullPanel(background, name, colour)->GetComponent<ui::Image>();
    image->sprite = sprite;
    // Neither layer catches the pointer, so a full-window picture does not swallow clicks meant
    // for the buttons.
    image->raycastTarget = false;
    // The world glides slowly under the veil, as if seen from a camera passing over it.
    if (std::string_view(name) == "World") image->gameObject()->AddComponent<BackdropDrift>();
  }
}

}  // namespace rl
