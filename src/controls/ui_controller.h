#pragma once
// The level's on-screen control panel: it writes the kit's input flags from its buttons, shows
// health, medikits, ammunition and the enemy counter, follows the automatic-fire setting, and
// answers the kit's hook calls (damage, ammunition, the empty-gun video, the pick-up button).
#include <string>
#include <vector>

#include "core/hud_links.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

namespace ui {
class Image;
class Text;
}  // namespace ui
class FPSPlayer;
class InputControl;
class PlayerWeapons;
class WeaponBehavior;

/// The HUD's control panel. Named as the game has always named it, kept on purpose; not to be
/// confused with UIController, the level's flow.
class UI_Controller : public Component, public ControlPanelView {
  RL_COMPONENT(UI_Controller)
 public:
  std::vector<Ref<WeaponBehavior>> weaponBehaviour;
  // Gates: false while their button is held.
  bool can_pick = true;
  bool can_Switch = true;
  bool can_Throw = true;
  bool can_Fire = true;
  bool can_Zoom = true;
  bool can_jump = true;
  bool can_Reload = true;  // no handler changes it: reload is always a one-frame pulse
  bool change_Player = true;
  Ref<GameObject> ref_painObj;
  Ref<GameObject> ref_pickUP_btn;
  Ref<GameObject> autoFire;
  Ref<FPSPlayer> ref_FPSPlayer_component;
  Ref<ui::Text> ref_bullets;
  Ref<ui::Text> ref_enemy_counter;
  Ref<ui::Text> ref_painKiller;
  /// Filled horizontally: its fill amount is the health shown.
  Ref<ui::Image> ref_Health;
  Ref<ui::Image> ref_Health_bg;
  float default_heal_value = 25.0f;
  /// Action buttons hidden while sprinting.
  std::vector<Ref<GameObject>> ref_btns_controls;
  Ref<GameObject> bulletVideoPanel;

  void Start() override;
  FPSPlayer* playerBody() const override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Clears the held flags, so each press reaches the kit as a one-frame pulse. It runs after
  /// every Update of the frame: a press arrives in the input phase, every kit reader sees it in
  /// its Update whatever order the components update in, and it is gone by the next frame.
  void LateUpdate() override;

  void weapon_Fire_Hold(bool can_firee);
  void weapon_Fire_UP();
  void weapon_Zoom_Down();
  void weapon_Zoom_UP();
  void Reload_Down();
  void Reload_Up();
  void Jump_Pressed();
  void Jump_UP();
  void weapon_gernade_Down();
  void weapon_gernade_Up();
  void weapon_Switch_Down();
  void weapon_Switch_UP();
  void switch_Player_Down();
  void switch_Player_UP();
  void switch_Player(bool status);
  void invenotry_Pick_Down();
  void invenotry_Pick_Up();

  void show_controls(bool status);
  void damage_HealthBAR(float damge);
  void reset_HealthBAR();
  void consume_Health();
  void update_Health();
  void ref_remaimaningBullets(float total_Ammos, float bullets_Left);
  /// Shows "killed/total" on the enemy counter: it sets a text despite its name, which (spelling
  /// included) is kept as the game has always named it, like ref_remaimaningBullets.
  void get_remaimaningEnemies(int total_enemies, int killed_enemies);
  void AutoFireSelection();
  void IncementInBullet();
  void OnBulletCalculate();
  void OffBulletPanel();
  void TakeDelay();
  /// The kit found the gun empty with no reserve: pause and offer ammunition for a video.
  void ShowVideoPanel();
  void ButtonClicked(std::string name);

  static void Describe(TypeBuilder<UI_Controller>& t);

 private:
  InputControl* input() const;
  void SetBurstFire(bool on);
  void ColourBackground(float fill);
  void BindKitHooks();
  /// Subscribes to what the level announces (Game_Controls::panelSignals).
  void ListenToLevel();
  /// Whether this is the panel registered in Game_Controls.
  bool Registered() const;
};

}  // namespace rl
