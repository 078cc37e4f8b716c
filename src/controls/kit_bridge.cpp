/*
 * Connects the kit to the game by putting callbacks into the shared KitHooks table, bound in Awake
 * and released in OnDestroy. Some callbacks store the kit's objects in the Game_Controls and
 * Game_Controller singletons, some answer from stored preferences and options, and the rest turn
 * look drags and buttons into calls on the touch area, the UI panel or the level flow. The weapons
 * object stored when the kit reports it is the one the zoom scaling reads later.
 */
#include "controls/kit_bridge.h"

#include "controls/ui_controller.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core/game_options.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/npc/npc_registry.h"
#include "level/current_level.h"
#include "level/current_level_flow.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "platform/prefs.h"

namespace rl {

namespace keys = pref_keys;

// Several callbacks capture this component, so each slot bound here needs its matching release in
// OnDestroy; otherwise the table would keep calling into a destroyed object.
void KitBridge::Awake() {
  KitHooks& h = KitHooks::Get();
  h.inputStarted.Bind(
      [](InputControl& in) { Game_Controls::Instance()->ref_input_Controller = &in; }, this);
  h.createLookArea.Bind([this](const ScreenRect& r) { CreateLookArea(r); }, this);
  h.lookDrag.Bind([this] { return LookDrag(); }, this);
  h.lookSensitivity.Bind(
      [] {
        // Worked out afresh on each call. Without constants the base is 0.15, and a zoom option of
        // 50 makes that 0.075 while scoped.
        Constants* c = CurrentConstants();
        const float base = c ? c->_Get_Sensitivity_Bar() : 0.15f;
        return base * ZoomedLookScale();
      },
      this);
  h.weaponsStarted.Bind([](PlayerWeapons& w) { Game_Controls::Instance()->ref_playerWeapons = &w; },
                        this);
  h.weaponOwned.Bind([](int n) { return Prefs::GetInt(keys::WeaponSubItemKey(n), 0) == 1; }, this);
  h.grenadePackActive.Bind([] { return Prefs::GetString(keys::kGernadePack3, "") == "active"; },
                           this);
  // A missing key reads as 0, so automatic reload is allowed until another value is stored.
  h.autoReloadAllowed.Bind([] { return Prefs::GetInt(keys::kAutoReloadStatus, 0) == 0; }, this);
  h.registryStarted.Bind([](NPCRegistry& r) { Game_Controller::Instance()->ref_NPCRegistry = &r; },
                         this);
  h.controlButton.Bind([this](ControlButton b, bool down) { return RunControlButton(b, down); },
                       this);
}

void KitBridge::OnDestroy() {
  KitHooks& h = KitHooks::Get();
  h.inputStarted.UnbindOwner(this);
  h.createLookArea.UnbindOwner(this);
  h.lookDrag.UnbindOwner(this);
  h.lookSensitivity.UnbindOwner(this);
  h.weaponsStarted.UnbindOwner(this);
  h.weaponOwned.UnbindOwner(this);
  h.grenadePackActive.UnbindOwner(this);
  h.autoReloadAllowed.UnbindOwner(this);
  h.registryStarted.UnbindOwner(this);
  h.controlButton.UnbindOwner(this);
}

void KitBridge::CreateLookArea(const ScreenRect& area) {
  // Repeated calls reuse the one component and only replace its rectangle.
  if (!lookArea) lookArea = gameObject()->AddComponent<TouchScreenVal>();
  lookArea->AreaTouch = area;
  lookArea->Position = TouchScreenVal::TouchPosition::Placement3;
}

// An empty result means there is no drag source at the moment; a zero vector means the source is
// there but has nothing to report.
std::optional<glm::vec2> KitBridge::LookDrag() {
  TouchScreenVal* area = lookArea.get();
  if (!area) return std::nullopt;
  // While the bomb-planting figure has replaced the touch controls the drag does not turn.
  Scene_Controller* sc = CurrentLevel();
  if (sc && !sc->ref_is_TouchActive) return std::nullopt;
  glm::vec2 drag = area->OnDragDirection(true);
  if (options::On(options::kInvertTouchY)) drag.y = -drag.y;
  return drag;
}

// Gives 1 with no weapon or no zoom, otherwise the option taken as a percentage: 60 becomes 0.6.
float KitBridge::ZoomedLookScale() {
  PlayerWeapons* weapons = Game_Controls::Instance()->ref_playerWeapons.get();
  WeaponBehavior* w = weapons ? weapons->CurrentWeapon() : nullptr;
  if (!w || !w->zoomed()) return 1.0f;
  return static_cast<float>(options::Get(options::kZoomSensitivity)) / 100.0f;
}

// Returns false only when the object that would act is absent. A release that does nothing still
// counts as handled.
bool KitBridge::RunControlButton(ControlButton button, bool down) {
  UI_Controller* panel = Game_Controls::Instance()->ref_UI_Controller.get();
  // Pause is settled before the panel check because it goes to the level flow and works without a
  // panel.
  if (button == ControlButton::Pause) {
    // The same as the back key: pause at once while the level is undecided (a routine would
    // wait for game time, and would act late after a quick resume), or resume while paused.
    UIController* flow = CurrentLevelFlow();
    if (!flow) return false;
    if (down) flow->BackPressed();
    return true;
  }
  if (!panel) return false;
  switch (button) {
    case ControlButton::Fire:
      panel->weapon_Fire_Hold(down);
      break;
    case ControlButton::Zoom:
      down ? panel->weapon_Zoom_Down() : panel->weapon_Zoom_UP();
      break;
    case ControlButton::Reload:
      down ? panel->Reload_Down() : panel->Reload_Up();
      break;
    case ControlButton::Jump:
      down ? panel->Jump_Pressed() : panel->Jump_UP();
      break;
    case ControlButton::Grenade:
      down ? panel->weapon_gernade_Down() : panel->weapon_gernade_Up();
      break;
    case ControlButton::SwitchWeapon:
      down ? panel->weapon_Switch_Down() : panel->weapon_Switch_UP();
      break;
    case ControlButton::Use:
      down ? panel->invenotry_Pick_Down() : panel->invenotry_Pick_Up();
      break;
    case ControlButton::CameraToggle:
      down ? panel->switch_Player_Down() : panel->switch_Player_UP();
      break;
    // Acts on the press alone, so one tap consumes once.
    case ControlButton::Medikit:
      if (down) panel->consume_Health();
      break;
    case ControlButton::Pause:
      break;
  }
  return true;
}

void KitBridge::Describe(TypeBuilder<KitBridge>& t) { t.Field("lookArea", &KitBridge::lookArea); }

RL_REGISTER(KitBridge);
// The fields are described as a side effect of initialising this constant, and the chain stops at
// the first call that returns false.
static const bool kKitFieldsDescribed =
    DescribeLateField("ref_input_Controller", &Game_Controls::ref_input_Controller) &&
    DescribeLateField("ref_playerWeapons", &Game_Controls::ref_playerWeapons) &&
    DescribeLateField("ref_NPCRegistry", &Game_Controller::ref_NPCRegistry);

}  // namespace rl
