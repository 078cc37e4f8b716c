/*
 * Links the on-screen buttons and HUD readouts to the player kit and the level. Button handlers
 * write flags on the shared InputControl, and for several of them LateUpdate clears those flags
 * again while the matching can_ flag is down, which turns a long touch into a short press. In the
 * other direction, damage, ammunition and enemy counts arrive through hooks and signals bound in
 * Start and end up in the health bar and texts. An empty health bar fails the level. The health
 * kit count and the automatic fire choice live in stored preferences, and the video panel and
 * pause button stop time through the global time scale.
 */
#include "controls/ui_controller.h"

#include "core/game_controls.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "flow/ads_facade.h"
#include "flow/button_routine.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/kit_hooks.h"
#include "level/current_level.h"
#include "level/current_level_flow.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "platform/application.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tasks/tutorial_video.h"

namespace rl {

namespace {

const glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Ignores an unset reference, so a scene may leave optional HUD objects out.
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// Null when no level is current, so callers test it before use.
GameObject* Joystick() {
  Scene_Controller* sc = CurrentLevel();
  return sc ? sc->ref_joystic.get() : nullptr;
}

void ButtonSound() {
  if (Sound_Controller* s = CurrentSounds()) s->_BtnSound();
}

// A float in its plain text form: whole numbers without decimals (12, not 12.0).
std::string FloatText(float v) {
  // A float equal to its whole part prints as an integer. Otherwise to_string gives six decimals
  // and the trailing zeros are cut: 2.5 goes through 2.500000 to 2.5.
  if (v == static_cast<float>(static_cast<long long>(v)))
    return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  return s;
}

}  // namespace

// Looked up on every call rather than cached, and null while no input component is registered; the
// handlers check for that.
InputControl* UI_Controller::input() const {
  return Game_Controls::Instance()->ref_input_Controller.get();
}

// Registering in Game_Controls is what makes Registered() true and lets the sticks find this
// panel. A panel whose Start runs later takes the place over.
void UI_Controller::Start() {
  update_Health();
  Game_Controls::Instance()->ref_UI_Controller = this;
  BindKitHooks();
  ListenToLevel();
}

FPSPlayer* UI_Controller::playerBody() const { return ref_FPSPlayer_component.get(); }

void UI_Controller::ListenToLevel() {
  // Only the registered panel answers, as when the level called it directly.
  ControlPanelSignals& level = Game_Controls::Instance()->panelSignals;
  // The test is made when the signal arrives, not when it is bound, so a panel that has since been
  // replaced stays silent.
  level.enemyCount.Add(this, [this](int total, int killed) {
    if (Registered()) get_remaimaningEnemies(total, killed);
  });
  level.fireHold.Add(this, [this](bool on) {
    if (Registered()) weapon_Fire_Hold(on);
  });
}

// True only for the panel whose Start ran last, as long as nothing else has changed the reference.
bool UI_Controller::Registered() const {
  return Game_Controls::Instance()->ref_UI_Controller.get() == this;
}

// Each hook is bound with this panel as owner, and the lambdas hold a raw pointer to it. OnDestroy
// releases them by the same owner, so a hook added here needs its UnbindOwner there.
void UI_Controller::BindKitHooks() {
  KitHooks& hooks = KitHooks::Get();
  hooks.playerDamaged.Bind([this](float amount) { damage_HealthBAR(amount); }, this);
  hooks.ammoCount.Bind([this](float ammo, float left) { ref_remaimaningBullets(ammo, left); },
                       this);
  hooks.showVideoPanel.Bind([this] { ShowVideoPanel(); }, this);
  hooks.useTarget.Bind([this](bool usable) { Show(ref_pickUP_btn, usable); }, this);
}

void UI_Controller::OnEnable() {
  // "AutoFireStatus" 0 means automatic fire on; the toggle shows it on.
  const bool stored = Prefs::GetInt(pref_keys::kAutoFireStatus, 0) != 0;
  // The stored value and burstFire agree, while the toggle shows the opposite: a stored 1 means
  // burst fire on and the toggle off.
  SetBurstFire(stored);
  if (GameObject* go = autoFire.get())
    if (auto* toggle = go->GetComponent<ui::Toggle>()) toggle->SetIsOnWithoutNotify(!stored);
  // The reward callback is attached only while the panel is enabled; OnDisable removes it under
  // the same key.
  if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::onCompleteRewardedVideo().Add(this, [this] { OnBulletCalculate(); });
}

void UI_Controller::OnDisable() {
  if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::onCompleteRewardedVideo().Remove(this);
}

void UI_Controller::OnDestroy() {
  KitHooks& hooks = KitHooks::Get();
  hooks.playerDamaged.UnbindOwner(this);
  hooks.ammoCount.UnbindOwner(this);
  hooks.showVideoPanel.UnbindOwner(this);
  hooks.useTarget.UnbindOwner(this);
}

// Runs after the frame's Update calls, so the kit can read a press before it is dropped. A Down
// handler raises the input and lowers its can_ flag; from then on the input is cleared here every
// frame until the Up handler restores the flag. Holding the jump button therefore doesn't keep
// jumpHold set.
void UI_Controller::LateUpdate() {
  InputControl* in = input();
  if (!can_Throw && in) in->grenadeHold = false;
  if (!can_Switch && in) in->mouseWheel = 0.0f;
  // Hides the pick-up button as well. It stays hidden while can_pick is false, even if the
  // useTarget hook shows it in the meantime.
  if (!can_pick) {
    if (in) in->useHold = false;
    Show(ref_pickUP_btn, false);
  }
  if (can_Reload && in) in->reloadPress = false;
  if (!can_Zoom && in) in->zoomHold = in->zoomPress = false;
  if (!can_jump && in) in->jumpHold = in->jumpPress = false;
}

// Has no counterpart in LateUpdate, so firing goes on until this is called with false. The level's
// fireHold signal comes through here too.
void UI_Controller::weapon_Fire_Hold(bool can_firee) {
  if (InputControl* in = input()) {
    in->fireHold = can_firee;
    in->firePress = can_firee;
    can_Fire = can_firee;
  }
}

// Fires the current weapon directly and leaves the fire flags alone. Nothing happens without an
// input component, a weapon list or a current weapon.
void UI_Controller::weapon_Fire_UP() {
  if (!input()) return;
  if (PlayerWeapons* list = Game_Controls::Instance()->ref_playerWeapons.get())
    if (WeaponBehavior* w = list->CurrentWeapon()) w->FireManually();
}

// Lowering can_Zoom makes the next LateUpdate drop both zoom flags, so a long touch counts as a
// short press.
void UI_Controller::weapon_Zoom_Down() {
  if (InputControl* in = input()) {
    in->zoomHold = in->zoomPress = true;
    can_Zoom = false;
  }
}

void UI_Controller::weapon_Zoom_UP() {
  if (InputControl* in = input()) {
    in->zoomHold = in->zoomPress = false;
    can_Zoom = true;
  }
  Scene_Controller* sc = CurrentLevel();
  // Flips the crosshair image on each release: the first hides a visible crosshair, the second
  // brings it back. It only switches the image, whereas the movement stick switches the whole
  // object.
  if (GameObject* cross = sc ? sc->ref_crossHair.get() : nullptr)
    if (auto* image = cross->GetComponent<ui::Image>()) image->set_enabled(!image->enabled());
}

void UI_Controller::Reload_Down() {
  if (InputControl* in = input()) in->reloadPress = true;
}
void UI_Controller::Reload_Up() {
  if (InputControl* in = input()) in->reloadPress = false;
}

// can_jump goes down with the press, so LateUpdate ends the jump input even if the finger stays on
// the button.
void UI_Controller::Jump_Pressed() {
  if (InputControl* in = input()) {
    in->jumpHold = in->jumpPress = true;
    can_jump = false;
  }
}
void UI_Controller::Jump_UP() {
  if (InputControl* in = input()) {
    in->jumpHold = in->jumpPress = false;
    can_jump = true;
  }
}

// Follows the same pattern as jumping: the hold lasts until the next LateUpdate, not until the
// finger lifts.
void UI_Controller::weapon_gernade_Down() {
  if (InputControl* in = input()) in->grenadeHold = true;
  can_Throw = false;
}
void UI_Controller::weapon_gernade_Up() {
  if (InputControl* in = input()) in->grenadeHold = false;
  can_Throw = true;
}

// Presents the button as a small turn of the mouse wheel. LateUpdate sets the wheel back to 0
// while can_Switch is false, so one long touch doesn't keep feeding wheel movement.
void UI_Controller::weapon_Switch_Down() {
  if (InputControl* in = input()) in->mouseWheel = 0.1f;
  can_Switch = false;
}
void UI_Controller::weapon_Switch_UP() {
  if (InputControl* in = input()) in->mouseWheel = 0.0f;
  can_Switch = true;
}

void UI_Controller::switch_Player_Down() {
  if (InputControl* in = input()) {
    in->toggleCameraDown = true;
    change_Player = false;
  }
}
void UI_Controller::switch_Player_UP() {
  if (InputControl* in = input()) {
    in->toggleCameraDown = false;
    change_Player = true;
  }
}
// Used by the movement stick: true when a forward sprint starts, false on release. It sets the
// down and hold flags together, while the button handlers above touch only the down flag.
void UI_Controller::switch_Player(bool status) {
  if (InputControl* in = input()) in->toggleCameraDown = in->toggleCameraHold = status;
}

// After this LateUpdate clears useHold and hides the pick-up button. Invenotry_Pick_Up only lifts
// that block; the button comes back when the useTarget hook reports a usable target.
void UI_Controller::invenotry_Pick_Down() {
  if (InputControl* in = input()) {
    in->useHold = true;
    can_pick = false;
  }
}
void UI_Controller::invenotry_Pick_Up() {
  if (InputControl* in = input()) {
    in->useHold = false;
    can_pick = true;
  }
}

void UI_Controller::show_controls(bool status) {
  for (const auto& go : ref_btns_controls) Show(go, status);
}

// Fill runs from 0 to 1: 0.55 turns the background yellow and 0.25 turns it red.
void UI_Controller::ColourBackground(float fill) {
  ui::Image* bg = ref_Health_bg.get();
  if (!bg) return;
  if (fill > 0.4f && fill < 0.7f) bg->color = kYellow;
  if (fill < 0.4f) bg->color = kRed;
}

// Damage is in hundredths of the bar, so 25 takes a fill of 1.0 to 0.75. The pain object is shown
// even when no bar is set, but the colour change and the level's failure both depend on the bar.
void UI_Controller::damage_HealthBAR(float damge) {
  Show(ref_painObj, true);
  ui::Image* bar = ref_Health.get();
  if (!bar) return;
  bar->set_fillAmount(bar->fillAmount() - damge / 100.0f);
  const float fill = bar->fillAmount();
  ColourBackground(fill);
  // The bar is emptied in hundredths; what single precision leaves of the last one is nothing.
  constexpr float kEmpty = 1e-5f;
  if (fill <= kEmpty)
    if (UIController* flow = CurrentLevelFlow()) flow->GameFailed();
}

// The bar and the player's own health are separate values, so both are raised by the same amount
// here; with default_heal_value 25 the bar gains 0.25. Changing only one would let them drift
// apart.
void UI_Controller::reset_HealthBAR() {
  if (ui::Image* bar = ref_Health.get()) {
    bar->set_fillAmount(bar->fillAmount() + default_heal_value / 100.0f);
    ColourBackground(bar->fillAmount());
  }
  if (FPSPlayer* player = ref_FPSPlayer_component.get())
    player->HealPlayer(default_heal_value, false);
}

// No kit is spent when none is left, when there is no bar or when the bar is already full. The
// count is lowered before update_Health reads it back, so the text shows the new number.
void UI_Controller::consume_Health() {
  const int kits = stored_counts::ReadCount(pref_keys::kMadikit, 1);
  ui::Image* bar = ref_Health.get();
  if (kits <= 0 || !bar || bar->fillAmount() >= 1.0f) return;
  reset_HealthBAR();
  stored_counts::AddToCount(pref_keys::kMadikit, -1, 1);
  update_Health();
}

void UI_Controller::update_Health() {
  if (ui::Text* t = ref_painKiller.get())
    t->text = std::to_string(stored_counts::ReadCount(pref_keys::kMadikit, 1));
}

// The total comes first in the arguments but last in the text: 90 and 12 show as 12/90.
void UI_Controller::ref_remaimaningBullets(float total_Ammos, float bullets_Left) {
  if (ui::Text* t = ref_bullets.get())
    t->text = FloatText(bullets_Left) + "/" + FloatText(total_Ammos);
}

void UI_Controller::get_remaimaningEnemies(int total_enemies, int killed_enemies) {
  if (ui::Text* t = ref_enemy_counter.get())
    t->text = std::to_string(killed_enemies) + "/" + std::to_string(total_enemies);
}

// Covers every listed weapon, not just the one in hand, so the choice still holds after a switch.
void UI_Controller::SetBurstFire(bool on) {
  for (const auto& w : weaponBehaviour)
    if (WeaponBehavior* weapon = w.get()) weapon->burstFire = on;
}

// Flips the stored choice and doesn't look at the toggle's state. From a stored 0 it turns burst
// fire on, shows the toggle off and stores 1; the next call reverses this. Setting the toggle
// without a notification keeps that change from coming back as another selection.
void UI_Controller::AutoFireSelection() {
  ui::Toggle* toggle = autoFire ? autoFire->GetComponent<ui::Toggle>() : nullptr;
  if (Prefs::GetInt(pref_keys::kAutoFireStatus, 0) != 0) {
    SetBurstFire(false);
    if (toggle) toggle->SetIsOnWithoutNotify(true);
    Prefs::SetInt(pref_keys::kAutoFireStatus, 0);
  } else {
    SetBurstFire(true);
    if (toggle) toggle->SetIsOnWithoutNotify(false);
    Prefs::SetInt(pref_keys::kAutoFireStatus, 1);
  }
}

// Stops time and hides the movement stick until OnBulletCalculate or OffBulletPanel undoes both.
// Another way of closing the panel would have to do the same, or the game would stay frozen.
void UI_Controller::ShowVideoPanel() {
  if (GameObject* stick = Joystick()) stick->SetActive(false);
  Show(bulletVideoPanel, true);
  Time::set_timeScale(0.0f);
}

void UI_Controller::IncementInBullet() {
  ButtonSound();
  // Inside the authoring environment (--dev) the video pays at once; without an ad layer the
  // button does nothing.
  if (Application::devMode())
    OnBulletCalculate();
  else if (MarlinAdsHelperClass::WrapperExists())
    MarlinAdsHelperClass::ShowRewardedVideo();
}

// Pays out the video reward, from the ad callback or directly in dev mode. It sets the active
// weapon's bullets to 10 rather than adding 10: 3 left becomes 10. Weapons whose objects are
// inactive are skipped.
void UI_Controller::OnBulletCalculate() {
  for (const auto& w : weaponBehaviour)
    if (WeaponBehavior* weapon = w.get(); weapon && weapon->gameObject()->activeSelf())
      weapon->bulletsLeft = 10;
  Time::set_timeScale(1.0f);
  Show(bulletVideoPanel, false);
  if (GameObject* stick = Joystick()) stick->SetActive(true);
}

void UI_Controller::OffBulletPanel() {
  ButtonSound();
  Time::set_timeScale(1.0f);
  Show(bulletVideoPanel, false);
  // Invoke names the method by a string, so renaming TakeDelay means changing it here and in
  // Describe.
  Invoke("TakeDelay", 2.0);
  if (GameObject* stick = Joystick()) stick->SetActive(true);
}

// The flag is static and so shared by all weapons; it is lowered only after the delay set in
// OffBulletPanel.
void UI_Controller::TakeDelay() { WeaponBehavior::showVideoScreen = false; }

// Hands the name and the action to a routine. Names other than the three below do nothing in the
// action.
void UI_Controller::ButtonClicked(std::string name) {
  StartRoutine(ButtonRoutine(
      std::move(name),
      [](const std::string& n) {
        if (n == "Pause") {
          Time::set_timeScale(0.0f);
        } else if (n == "Resume") {
          Time::set_timeScale(1.0f);
        } else if (n == "Restart") {
          // Time scale is global, so a restart from the pause panel must set it back to 1 or the
          // reloaded scene would begin frozen.
          Time::set_timeScale(1.0f);
          Scenes::LoadScene(Scenes::Current().name);
        }
      },
      0.1, /*click=*/false));
}

// The compiler checks the member pointers but not the strings beside them, so a rename has to be
// made in both, unusual spellings included.
void UI_Controller::Describe(TypeBuilder<UI_Controller>& t) {
  t.Field("weaponBehaviour", &UI_Controller::weaponBehaviour)
      .Field("can_pick", &UI_Controller::can_pick)
      .Field("can_Switch", &UI_Controller::can_Switch)
      .Field("can_Throw", &UI_Controller::can_Throw)
      .Field("can_Fire", &UI_Controller::can_Fire)
      .Field("can_Zoom", &UI_Controller::can_Zoom)
      .Field("can_jump", &UI_Controller::can_jump)
      .Field("can_Reload", &UI_Controller::can_Reload)
      .Field("change_Player", &UI_Controller::change_Player)
      .Field("ref_painObj", &UI_Controller::ref_painObj)
      .Field("ref_pickUP_btn", &UI_Controller::ref_pickUP_btn)
      .Field("autoFire", &UI_Controller::autoFire)
      .Field("ref_FPSPlayer_component", &UI_Controller::ref_FPSPlayer_component)
      .Field("ref_bullets", &UI_Controller::ref_bullets)
      .Field("ref_enemy_counter", &UI_Controller::ref_enemy_counter)
      .Field("ref_painKiller", &UI_Controller::ref_painKiller)
      .Field("ref_Health", &UI_Controller::ref_Health)
      .Field("ref_Health_bg", &UI_Controller::ref_Health_bg)
      .Field("default_heal_value", &UI_Controller::default_heal_value)
      .Field("ref_btns_controls", &UI_Controller::ref_btns_controls)
      .Field("bulletVideoPanel", &UI_Controller::bulletVideoPanel)
      .Op("weapon_Fire_Hold", &UI_Controller::weapon_Fire_Hold)
      .Op("weapon_Fire_UP", &UI_Controller::weapon_Fire_UP)
      .Op("weapon_Zoom_Down", &UI_Controller::weapon_Zoom_Down)
      .Op("weapon_Zoom_UP", &UI_Controller::weapon_Zoom_UP)
      .Op("Reload_Down", &UI_Controller::Reload_Down)
      .Op("Reload_Up", &UI_Controller::Reload_Up)
      .Op("Jump_Pressed", &UI_Controller::Jump_Pressed)
      .Op("Jump_UP", &UI_Controller::Jump_UP)
      .Op("weapon_gernade_Down", &UI_Controller::weapon_gernade_Down)
      .Op("weapon_gernade_Up", &UI_Controller::weapon_gernade_Up)
      .Op("weapon_Switch_Down", &UI_Controller::weapon_Switch_Down)
      .Op("weapon_Switch_UP", &UI_Controller::weapon_Switch_UP)
      .Op("switch_Player_Down", &UI_Controller::switch_Player_Down)
      .Op("switch_Player_UP", &UI_Controller::switch_Player_UP)
      .Op("switch_Player", &UI_Controller::switch_Player)
      .Op("invenotry_Pick_Down", &UI_Controller::invenotry_Pick_Down)
      .Op("invenotry_Pick_Up", &UI_Controller::invenotry_Pick_Up)
      .Op("show_controls", &UI_Controller::show_controls)
      .Op("damage_HealthBAR", &UI_Controller::damage_HealthBAR)
      .Op("reset_HealthBAR", &UI_Controller::reset_HealthBAR)
      .Op("consume_Health", &UI_Controller::consume_Health)
      .Op("update_Health", &UI_Controller::update_Health)
      .Op("ref_remaimaningBullets", &UI_Controller::ref_remaimaningBullets)
      .Op("get_remaimaningEnemies", &UI_Controller::get_remaimaningEnemies)
      .Op("AutoFireSelection", &UI_Controller::AutoFireSelection)
      .Op("IncementInBullet", &UI_Controller::IncementInBullet)
      .Op("OnBulletCalculate", &UI_Controller::OnBulletCalculate)
      .Op("OffBulletPanel", &UI_Controller::OffBulletPanel)
      .Op("TakeDelay", &UI_Controller::TakeDelay)
      .Op("ButtonClicked", &UI_Controller::ButtonClicked);
}

RL_REGISTER(UI_Controller);
// These initialisers run during static initialisation and add fields to the descriptions of two
// other classes, Game_Controls and Tutorial_Video.
static const bool kPanelFieldDescribed =
    DescribeLateField("ref_UI_Controller", &Game_Controls::ref_UI_Controller);
static const bool kLevelStartPanelDescribed =
    DescribeLateField("ref_UI_hud", &Tutorial_Video::ref_UI_hud);

}  // namespace rl
