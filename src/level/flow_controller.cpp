/*
 * Runs the in-level screens: pause, completion and failure panels, the health bar, and the buttons
 * that resume, restart or leave the level. UIController stores itself in Game_Controller at Start,
 * where other code finds it. Its buttons pass through ButtonRoutine to ActOnButton, which changes
 * the panels together with the time scale. The end of a level is first recorded in ref_gameStatus,
 * which blocks further endings and pausing, and its panel follows a moment later through Invoke.
 * LevelFailedPanel and GamePlayCanvasPanel react on their own and share the small helpers at the
 * top.
 */
#include "level/flow_controller.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/game_settings.h"
#include "core/gold.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "flow/ads_facade.h"
#include "flow/button_routine.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "kit/fps/fps_player.h"
#include "kit/npc/npc_registry.h"
#include "level/current_level.h"
#include "level/current_npc_registry.h"
#include "level/scene_controller.h"
#include "platform/application.h"
#include "platform/audio_source.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

namespace {

constexpr std::string_view kMenuScene = "Main_MenuS2";
constexpr std::string_view kEnemyTag = "Enemy";
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

void Show(const Ref<GameObject>& go, bool on) {
  // An unset or destroyed reference is skipped, so callers can pass optional scene objects without
  // a test.
  if (GameObject* g = go.get()) g->SetActive(on);
}

GameObject* Element(const std::vector<Ref<GameObject>>& list, size_t i) {
  // Lists shorter than expected give null. In ref_gameStatusPanel, 0 is the pause panel, 1 the
  // completed panel and 2 the failed panel.
  return i < list.size() ? list[i].get() : nullptr;
}

Sound_Controller* Sounds() { return CurrentSounds(); }

GameObject* Joystick() {
  Scene_Controller* sc = CurrentLevel();
  // Null both without a level controller and without a joystick, so callers need just one test.
  return sc ? sc->ref_joystic.get() : nullptr;
}

void DisableComponent(Object* o) {
  // Working from the base Object spares the caller the concrete type. A null pointer casts to null
  // and is ignored.
  if (auto* c = dynamic_cast<Component*>(o)) c->set_enabled(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// UIController

void UIController::Start() {
  Game_Controller::Instance()->ref_UIController = this;
  weaponIndex = 0;
  if (ui::Image* bar = ref_HealthBar.get()) bar->color = kGreen;
}

void UIController::Update() {
  // Home sets this flag. The sweep then repeats each frame for as long as this object is still
  // updated, so enemies that appear meanwhile go too.
  if (isSwitchScene) ClearEnemies();
  // The frame of the press goes to BackPressed, which can pause or resume. Later frames with
  // Escape held can only pause, and not if that same press has just resumed the game.
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start))
    BackPressed();
  else if (Input::GetKey(KeyCode::Escape) && !resumedByBack_)
    PauseNow();
  // The flag is lifted only when both keys are up. Lifting it sooner would let an Escape still
  // held after resuming pause the game again.
  if (!Input::GetKey(KeyCode::Escape) && !Input::GetGamepadButton(GamepadButton::Start))
    resumedByBack_ = false;
  if (Input::focusLost()) PauseForFocusLoss();
}

void UIController::BackPressed() {
  // One press per frame is handled; a second call in the same frame would otherwise undo the first
  // by resuming what it had just paused.
  if (backPressFrame_ == Time::frameCount()) return;
  backPressFrame_ = Time::frameCount();
  GameObject* pause = Element(ref_gameStatusPanel, 0);
  // Resuming needs an undecided level and a visible pause panel. In the other cases the press
  // falls through to PauseNow, which does its own check.
  if (ref_gameStatus == GameStatus::None && pause && pause->shownInScene()) {
    // As the panel's Resume button: time back to normal, then the button's routine.
    resumedByBack_ = true;
    ResetTime();
    ButtonClicked("Resume");
    return;
  }
  PauseNow();
}

void UIController::PauseForFocusLoss() {
  if (Prefs::GetInt(pref_keys::kPauseOnFocusLoss, 0) != 0) return;
  GameObject* pause = Element(ref_gameStatusPanel, 0);
  // Once the level is decided or the pause panel is switched on, losing focus changes nothing.
  if (ref_gameStatus != GameStatus::None || (pause && pause->activeSelf())) return;
  // The pause button's own action, at once: the player is not there to wait for.
  ActOnButton("Pause");
}

void UIController::PauseNow() {
  if (Sound_Controller* s = Sounds()) s->_BtnSound();
  GameObject* pause = Element(ref_gameStatusPanel, 0);
  // The level must be undecided and the panel still off, so time is not stopped over a completed
  // or failed level.
  if (ref_gameStatus == GameStatus::None && !(pause && pause->activeSelf())) {
    Time::set_timeScale(0.0f);
    if (pause) pause->SetActive(true);
  }
}

void UIController::ClearEnemies() {
  NPCRegistry* registry = CurrentNPCRegistry();
  auto clearList = [registry] {
    // The operation is called by the name that NPCRegistry::Describe gives it, so the two strings
    // must be changed together.
    if (registry) registry->CallOperation("ClearNPCs");
  };
  // The list is emptied before the first enemy goes and again after each one, so an NPC that
  // registers in between does not stay listed.
  clearList();
  for (GameObject* enemy : GameObject::FindAllWithTag(kEnemyTag)) {
    GameObject::Destroy(enemy);
    clearList();
  }
}

void UIController::GameCompleted() {
  if (ref_gameStatus == GameStatus::Complete) return;
  // Invoke takes the method by name, spelled as in Describe; a rename has to reach both. The
  // status below is set at once, so the delay leaves no gap for a second ending.
  Invoke("GameComplete", 0.1);
  ref_gameStatus = GameStatus::Complete;
}

void UIController::GameFailed() {
  // The first ending wins: a failure that comes after completion is ignored.
  if (ref_gameStatus == GameStatus::Complete) return;
  can_call_Status = false;
  Invoke("GameFail", 0.24);
  // A failure stores Complete as well. Here the value means that the level is decided, whichever
  // way, and it shuts out later endings and the pause paths.
  ref_gameStatus = GameStatus::Complete;
}

void UIController::GameComplete() {
  if (GameObject* p = Element(ref_gameStatusPanel, 1)) p->SetActive(true);
}

void UIController::GameFail() {
  if (GameObject* p = Element(ref_gameStatusPanel, 2)) p->SetActive(true);
}

void UIController::ButtonClicked(std::string name) {
  // The routine gets the action as a callback and so decides when it runs. PauseForFocusLoss calls
  // ActOnButton directly to avoid that.
  StartRoutine(ButtonRoutine(std::move(name), [this](const std::string& n) { ActOnButton(n); }));
}

// Names are matched exactly, including case, and an unknown name does nothing.
void UIController::ActOnButton(const std::string& name) {
  Game_Controller* gc = Game_Controller::Instance();
  if (name == "Pause") {
    if (GameObject* stick = Joystick()) stick->SetActive(false);
    Time::set_timeScale(0.0f);
    if (GameObject* p = Element(ref_gameStatusPanel, 0)) p->SetActive(true);
  } else if (name == "Resume") {
    Time::set_timeScale(1.0f);
    if (GameObject* stick = Joystick()) stick->SetActive(true);
    if (GameObject* p = Element(ref_gameStatusPanel, 0)) p->SetActive(false);
  } else if (name == "Restart") {
    // Time stands still if the pause or failed panel was open, so it is set running again before
    // the scene is loaded. Home and Next do the same.
    Time::set_timeScale(1.0f);
    Scenes::LoadScene(Scenes::Current().name);
  } else if (name == "Home") {
    // The helping hand and the registry are switched off before the load is requested; either may
    // be unset.
    DisableComponent(gc->ref_UIHelpingHand.object());
    DisableComponent(gc->ref_NPCRegistry.object());
    Time::set_timeScale(1.0f);
    Scenes::LoadScene(kMenuScene);
    // From here on Update clears the enemies on each frame.
    isSwitchScene = true;
  } else if (name == "Next") {
    Time::set_timeScale(1.0f);
    // The level stops at the last one: with 10 levels, 4 becomes 5 and 10 stays 10. The saturating
    // add keeps the sum from overflowing before std::min can limit it.
    gc->selected_Level =
        std::min(stored_counts::SaturatingAdd(gc->selected_Level, 1), gc->totalLevels);
    // The limited value is the one stored, so the preference and selected_Level agree.
    Prefs::SetInt(pref_keys::kLevelSelected, gc->selected_Level);
    gc->showLevelScreen = true;
    Scenes::LoadScene(kMenuScene);
  } else if (name == "Skip") {
    if (GameObject* stick = Joystick()) stick->SetActive(true);
    Show(ref_skip, false);
    if (Scene_Controller* sc = gc->ref_Scene_Controller.get()) sc->start_Game();
  } else if (name == "Skip_Intro") {
    // The intro objects vanish at once, while the player and the gameplay panels appear 0.1
    // seconds later through enable_Player.
    Invoke("enable_Player", 0.1);
    for (const auto& go : ref_objects_fake_Intro) Show(go, false);
  } else if (name == "featured_game") {
    Application::OpenURL(FeaturedGameUrl());
  }
}

void UIController::ResetTime() { Time::set_timeScale(1.0f); }

void UIController::enable_Player() {
  Show(ref_fpsPlayer_root, true);
  for (const auto& go : ref_GamePlay_panels) Show(go, true);
}

void UIController::set_obj_status(bool status) {
  Show(ref_fpsPlayer, status);
  Show(ref_fpsWeapons, status);
  // Only the camera component is switched, so its object and whatever else sits on it stay active.
  if (Camera* cam = ref_mainCam.get()) cam->set_enabled(status);
}

void UIController::set_UIStatus(bool status) {
  for (const auto& go : ref_basicUI) Show(go, status);
}

void UIController::disableObjectsForGameFail_VIDEO() {
  for (const auto& go : ref_objs_To_Hide) Show(go, false);
}

void UIController::play_whistle() {
  if (Sound_Controller* s = Sounds()) s->play_whistle_fishes();
}

void UIController::GameCompleteVoiceOver() {
  if (Sound_Controller* s = Sounds()) s->playGameComplete();
}

// Goes by build index, where the Restart button goes by scene name, and leaves the time scale as
// it is.
void UIController::restrat() { Scenes::LoadScene(Scenes::Current().buildIndex); }

void UIController::damage_HealthBAR(float damge) {
  Show(ref_painObj, true);
  ui::Image* bar = ref_HealthBar.get();
  // The bar's fill is the only health kept here, so without a bar a blow shows the pain object and
  // can't fail the level.
  if (!bar) return;
  // Damage is in hundredths of the bar. From a full bar a blow of 40 leaves 0.6 and turns it
  // yellow; another of 30 leaves 0.3 and turns it red.
  bar->set_fillAmount(bar->fillAmount() - damge / 100.0f);
  Show(ref_damgaeFader, true);
  const float fill = bar->fillAmount();
  // The colour is changed only inside these bands. Green returns through reset_HealthBAR, not by
  // this method.
  if (fill > 0.4f && fill < 0.7f) bar->color = kYellow;
  if (fill < 0.4f) bar->color = kRed;
  // Further blows on an empty bar call GameFailed again, but its status check lets only the first
  // schedule the panel.
  if (fill <= 0.0f) GameFailed();
}

void UIController::reset_HealthBAR() {
  if (ui::Image* bar = ref_HealthBar.get()) {
    bar->set_fillAmount(1.0f);
    bar->color = kGreen;
  }
}

void UIController::consume_Health() {
  // Both this read and the update below fall back to 1, so a player with no stored count starts
  // with one kit and has 0 after using it.
  if (stored_counts::ReadCount(pref_keys::kMadikit, 1) <= 0) return;
  reset_HealthBAR();
  stored_counts::AddToCount(pref_keys::kMadikit, -1, 1);
  // The refill is immediate, but the 15 added to oxygen_Value come a second later.
  Invoke("AddingTimeEffect", 1.0);
}

void UIController::AddingTimeEffect() { oxygen_Value += 15.0f; }

void UIController::set_Ammos_Status(int bullet_Left, int total_Ammos) {
  if (ui::Text* t = ref_ammos_Info.get())
    t->text = std::to_string(bullet_Left) + "/" + std::to_string(total_Ammos);
}

void UIController::weaponChange() {
  // zoom may have hidden the crosshair, so a weapon change brings it back.
  if (ui::Image* cross = ref_crossHair.get()) cross->set_enabled(true);
  if (GameObject* b = ChangeModeButton.get())
    if (auto* button = b->GetComponent<ui::Button>()) button->interactable = false;
  // Only counts up; there is no wrap to the number of weapons here. The button stays blocked for 2
  // seconds after each change.
  ++weaponIndex;
  Invoke("VisibleChangeModeButton", 2.0);
}

void UIController::VisibleChangeModeButton() {
  if (GameObject* b = ChangeModeButton.get())
    if (auto* button = b->GetComponent<ui::Button>()) button->interactable = true;
}

void UIController::zoom() {
  if (ui::Image* cross = ref_crossHair.get()) cross->set_enabled(!cross->enabled());
}

void UIController::jump() {
  // can_Click spaces the jumps and can_Jump is the short signal. After a press at 0 seconds,
  // can_Jump is true for 0.1 seconds, a press at 0.5 is ignored and one at 1.1 counts.
  if (!can_Click) return;
  can_Click = false;
  can_Jump = true;
  Invoke("jump_back", 0.1);
  Invoke("reset_jumpTime", 1.0);
}

void UIController::jump_back() { can_Jump = false; }
void UIController::reset_jumpTime() { can_Click = true; }

// The fire timer below is kept as the panel had it; nothing reads it.
void UIController::firePressed() {
  fireHeld_ = true;
  canFire = true;
}
void UIController::fireReleased() {
  fireHeld_ = false;
  canFire = false;
  fireRate = 0.0f;
}
void UIController::FireG() { fireRate += Time::frameTime(); }
void UIController::update_Health() {}

void UIController::Describe(TypeBuilder<UIController>& t) {
  // These strings are what by-name calls such as Invoke rely on, so keep their spelling in step
  // with the callers.
  t.Field("ref_fpsPlayer_root", &UIController::ref_fpsPlayer_root)
      .Field("ref_fpsPlayer", &UIController::ref_fpsPlayer)
      .Field("ref_fpsWeapons", &UIController::ref_fpsWeapons)
      .Field("ref_mainCam", &UIController::ref_mainCam)
      .Field("ref_GamePlay_panels", &UIController::ref_GamePlay_panels)
      .Field("ref_objects_fake_Intro", &UIController::ref_objects_fake_Intro)
      .Field("oxygen_Value", &UIController::oxygen_Value)
      .Field("ref_crossHair", &UIController::ref_crossHair)
      .Field("ref_oxygenSoud", &UIController::ref_oxygenSoud)
      .Field("ref_skip", &UIController::ref_skip)
      .Field("ref_gameStatusPanel", &UIController::ref_gameStatusPanel)
      .Field("ref_objs_To_Hide", &UIController::ref_objs_To_Hide)
      .Field("ref_fake_World", &UIController::ref_fake_World)
      .Field("can_Jump", &UIController::can_Jump)
      .Field("ref_painObj", &UIController::ref_painObj)
      .Field("ref_ammos_Info", &UIController::ref_ammos_Info)
      .Field("ref_HealthBar", &UIController::ref_HealthBar)
      .Field("ref_OxygenBar", &UIController::ref_OxygenBar)
      .Field("ref_availble_HealthTEXT", &UIController::ref_availble_HealthTEXT)
      .Field("canFire", &UIController::canFire)
      .Field("fireRate", &UIController::fireRate)
      .Field("weaponIndex", &UIController::weaponIndex)
      .Field("ref_basicUI", &UIController::ref_basicUI)
      .Field("ref_damgaeFader", &UIController::ref_damgaeFader)
      .Field("can_Click", &UIController::can_Click)
      .Field("can_call_Status", &UIController::can_call_Status)
      .Field("ref_gameStatus", &UIController::ref_gameStatus)
      .Field("is_Firing", &UIController::is_Firing)
      .Field("is_reloading", &UIController::is_reloading)
      .Field("ChangeModeButton", &UIController::ChangeModeButton)
      .Field("Remaining_Time", &UIController::Remaining_Time)
      .Field("isSwitchScene", &UIController::isSwitchScene)
      .Op("GameCompleted", &UIController::GameCompleted)
      .Op("GameFailed", &UIController::GameFailed)
      .Op("GameComplete", &UIController::GameComplete)
      .Op("GameFail", &UIController::GameFail)
      .Op("ButtonClicked", &UIController::ButtonClicked)
      .Op("ResetTime", &UIController::ResetTime)
      .Op("enable_Player", &UIController::enable_Player)
      .Op("set_obj_status", &UIController::set_obj_status)
      .Op("set_UIStatus", &UIController::set_UIStatus)
      .Op("disableObjectsForGameFail_VIDEO", &UIController::disableObjectsForGameFail_VIDEO)
      .Op("play_whistle", &UIController::play_whistle)
      .Op("GameCompleteVoiceOver", &UIController::GameCompleteVoiceOver)
      .Op("restrat", &UIController::restrat)
      .Op("damage_HealthBAR", &UIController::damage_HealthBAR)
      .Op("reset_HealthBAR", &UIController::reset_HealthBAR)
      .Op("consume_Health", &UIController::consume_Health)
      .Op("AddingTimeEffect", &UIController::AddingTimeEffect)
      .Op("set_Ammos_Status", &UIController::set_Ammos_Status)
      .Op("weaponChange", &UIController::weaponChange)
      .Op("VisibleChangeModeButton", &UIController::VisibleChangeModeButton)
      .Op("zoom", &UIController::zoom)
      .Op("jump", &UIController::jump)
      .Op("jump_back", &UIController::jump_back)
      .Op("reset_jumpTime", &UIController::reset_jumpTime)
      .Op("firePressed", &UIController::firePressed)
      .Op("fireReleased", &UIController::fireReleased)
      .Op("FireG", &UIController::FireG)
      .Op("update_Health", &UIController::update_Health);
}

// ---------------------------------------------------------------------------------------------
// LevelFailedPanel

void LevelFailedPanel::RefreshGold() {
  if (ui::Text* t = Gold_text.get()) t->text = std::to_string(gold::Held());
}

// Works the reason out from the state left behind, in order of precedence: a dead player whose
// time has also run out reads as killed. Being spotted is what remains when neither death nor time
// explains it, and also the answer when there is no level controller.
std::string LevelFailedPanel::FailureReason() {
  Scene_Controller* sc = CurrentLevel();
  GameObject* player = sc ? sc->ref_player.get() : nullptr;
  FPSPlayer* body = player ? player->GetComponent<FPSPlayer>() : nullptr;
  if (body && (body->dead || body->hitPoints <= 0.0f)) return "You were killed in action.";
  if (sc && sc->ref_total_Time <= 0.0f) return "Time ran out before the area was cleared.";
  return "The enemy spotted you.";
}

void LevelFailedPanel::OnEnable() {
  RefreshGold();
  if (ui::Text* t = reason_text.get()) t->text = FailureReason();
  // The callback holds a bare pointer to this panel and is filed under it, so OnDisable can take
  // it off again. Left in place, it could be called after the panel is gone.
  if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::onCompleteRewardedVideo().Add(this, [this] { GetReward(); });
}

void LevelFailedPanel::OnDisable() {
  if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::onCompleteRewardedVideo().Remove(this);
}

void LevelFailedPanel::Start() {
  if (Sound_Controller* s = Sounds()) {
    s->StopBGSound();
    s->playGameFailed();
  }
  if (GameObject* stick = Joystick()) stick->SetActive(false);
  // The game stays frozen behind the panel until something sets the time scale back, as
  // UIController's Restart, Home and Next do.
  Time::set_timeScale(0.0f);
}

void LevelFailedPanel::EarnCoins() {
  // Inside the authoring environment (--dev) the video pays at once; without an ad layer the
  // button does nothing.
  if (Application::devMode())
    GetReward();
  else if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::ShowRewardedVideo();
}

// Both ways to the reward end here: directly in dev mode, or through the callback added in
// OnEnable when a video completes.
void LevelFailedPanel::GetReward() {
  gold::Add(500);
  // Must follow the payment, since the text is read from the gold now held.
  RefreshGold();
}

void LevelFailedPanel::Describe(TypeBuilder<LevelFailedPanel>& t) {
  t.Field("Gold_text", &LevelFailedPanel::Gold_text)
      .Field("ref_audio", &LevelFailedPanel::ref_audio)
      .Field("reason_text", &LevelFailedPanel::reason_text)
      .Op("EarnCoins", &LevelFailedPanel::EarnCoins)
      .Op("GetReward", &LevelFailedPanel::GetReward);
}

// ---------------------------------------------------------------------------------------------
// GamePlayCanvasPanel

void GamePlayCanvasPanel::Awake() {
  if (Sound_Controller* s = Sounds()) s->StopBGSound();
}

void GamePlayCanvasPanel::Start() { Game_Controller::Instance()->ref_GamePlayCanvas = this; }

void GamePlayCanvasPanel::GameCompleted() {
  // Both delays count from this call, so the panel follows the voice-over by 5 seconds.
  Invoke("GameCompleteVoiceOver", 2.0);
  Invoke("GameComplete", 7.0);
}

void GamePlayCanvasPanel::GameFailed() { Invoke("GameFail", 0.24); }

void GamePlayCanvasPanel::GameComplete() {
  if (GameObject* p = Element(ref_gameStatusPanel, 1)) p->SetActive(true);
}

void GamePlayCanvasPanel::GameFail() {
  if (GameObject* p = Element(ref_gameStatusPanel, 2)) p->SetActive(true);
}

void GamePlayCanvasPanel::GameCompleteVoiceOver() {
  if (Sound_Controller* s = Sounds()) s->playGameComplete();
}

void GamePlayCanvasPanel::ResetTime() { Time::set_timeScale(1.0f); }

void GamePlayCanvasPanel::ButtonClicked(std::string name) {
  // Same path as UIController's buttons, but with this class's own, shorter set of actions.
  StartRoutine(ButtonRoutine(std::move(name), [this](const std::string& n) { ActOnButton(n); }));
}

void GamePlayCanvasPanel::ActOnButton(const std::string& name) {
  if (name == "Pause") {
    Time::set_timeScale(0.0f);
    if (GameObject* p = Element(ref_gameStatusPanel, 0)) p->SetActive(true);
  } else if (name == "Resume") {
    Time::set_timeScale(1.0f);
    if (GameObject* p = Element(ref_gameStatusPanel, 0)) p->SetActive(false);
  } else if (name == "Home") {
    // Home only brings up the loading screen; no scene is loaded from this branch.
    Show(ref_LoadingScreen, true);
  } else if (name == "Restart") {
    Scenes::LoadScene(Scenes::Current().name);
  }
}

void GamePlayCanvasPanel::Describe(TypeBuilder<GamePlayCanvasPanel>& t) {
  t.Field("ref_LoadingScreen", &GamePlayCanvasPanel::ref_LoadingScreen)
      .Field("ref_gameStatusPanel", &GamePlayCanvasPanel::ref_gameStatusPanel)
      .Op("GameCompleted", &GamePlayCanvasPanel::GameCompleted)
      .Op("GameFailed", &GamePlayCanvasPanel::GameFailed)
      .Op("GameComplete", &GamePlayCanvasPanel::GameComplete)
      .Op("GameFail", &GamePlayCanvasPanel::GameFail)
      .Op("GameCompleteVoiceOver", &GamePlayCanvasPanel::GameCompleteVoiceOver)
      .Op("ResetTime", &GamePlayCanvasPanel::ResetTime)
      .Op("ButtonClicked", &GamePlayCanvasPanel::ButtonClicked);
}

RL_REGISTER(UIController);
RL_REGISTER(LevelFailedPanel);
RL_REGISTER(GamePlayCanvasPanel);
RL_REGISTER(PausePanel);
RL_REGISTER(GameOverPanel);
// The constant exists for its initialiser, which runs during static initialisation and describes
// two Game_Controller fields from here. Because of the &&, the second is described only if the
// first call returns true.
static const bool kFlowFieldsDescribed =
    DescribeLateField("ref_UIController", &Game_Controller::ref_UIController) &&
    DescribeLateField("ref_GamePlayCanvas", &Game_Controller::ref_GamePlayCanvas);

}  // namespace rl
