#include "content/hud_builder.h"

#include <string>

#include "content/options_builder.h"
#include "content/ui_parts.h"
#include "controls/auto_hide.h"
#include "controls/sticks.h"
#include "controls/ui_controller.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "level/flow_controller.h"
#include "level/game_complete_panel.h"
#include "level/scene_controller.h"
#include "level/slow_motion.h"
#include "platform/audio_source.h"
#include "platform/joystick.h"
#include "platform/sounds.h"

namespace rl {

namespace {

using namespace ui_parts;

const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.65f};
const glm::vec4 kPanel{0.08f, 0.1f, 0.12f, 0.92f};
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};
const glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f};
const glm::vec2 kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};

/// A control-panel button: press and release call the panel's handlers.
ui::Button* HoldButton(GameObject* parent, GameObject* panel, const std::string& name,
                       glm::vec2 position, float size, const std::string& caption,
                       const std::string& down, const std::string& up,
                       const std::string& sprite = "circle") {
  ui::Button* b = MakeButton(parent, name, kBottomRight, position, {size, size}, caption, sprite,
                             glm::vec4(0.1f, 0.12f, 0.14f, 0.7f));
  b->BindDown(panel, "UI_Controller." + down);
  if (!up.empty()) b->BindUp(panel, "UI_Controller." + up);
  return b;
}

void ControlPanel(GameObject* hud, UI_Controller* panel, const PlayerRig& rig) {
  GameObject* p = panel->gameObject();
  HoldButton(hud, p, "Fire", {-40, -40}, 170, "FIRE", "weapon_Fire_Hold(true)",
             "weapon_Fire_Hold(false)");
  HoldButton(hud, p, "Zoom", {-230, -60}, 96, "AIM", "weapon_Zoom_Down()", "weapon_Zoom_UP()");
  HoldButton(hud, p, "Reload", {-60, -230}, 96, "R", "Reload_Down()", "Reload_Up()");
  HoldButton(hud, p, "Jump", {-340, -40}, 90, "JUMP", "Jump_Pressed()", "Jump_UP()");
  HoldButton(hud, p, "Grenade", {-200, -190}, 86, "", "weapon_gernade_Down()",
             "weapon_gernade_Up()", "grenade");
  HoldButton(hud, p, "SwitchWeapon", {-60, -350}, 86, "SWAP", "weapon_Switch_Down()",
             "weapon_Switch_UP()");
  HoldButton(hud, p, "SwitchCamera", {-180, -320}, 76, "CAM", "switch_Player_Down()",
             "switch_Player_UP()");
  panel->ref_btns_controls = {};
  for (const char* n : {"Zoom", "Reload", "Jump", "Grenade", "SwitchWeapon", "SwitchCamera"})
    panel->ref_btns_controls.push_back(hud->transform()->Find(n)->gameObject());

  ui::Button* pick = HoldButton(hud, p, "PickUp", {-420, -220}, 96, "USE", "invenotry_Pick_Down()",
                                "invenotry_Pick_Up()", "hand");
  pick->gameObject()->SetActive(false);
  panel->ref_pickUP_btn = pick->gameObject();

  // Health: background and the bar filled from the left.
  panel->ref_Health_bg =
      Picture(hud, "HealthBG", kTopLeft, {24, 24}, {320, 28}, "", {0, 0.8f, 0, 0.6f});
  ui::Image* bar = Picture(hud, "Health", kTopLeft, {28, 28}, {312, 20}, "", {1, 1, 1, 0.95f});
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = FillOrigin::Left;
  panel->ref_Health = bar;
  panel->ref_painObj = FullPanel(hud, "Pain", {0.8f, 0, 0, 0.18f});
  panel->ref_painObj->AddComponent<AutoHide>();
  panel->ref_painObj->SetActive(false);
  panel->ref_painObj->GetComponent<ui::Image>()->raycastTarget = false;

  ui::Button* medikit =
      MakeButton(hud, "Medikit", kTopLeft, {24, 64}, {64, 64}, "", "medikit", glm::vec4(1.0f));
  medikit->BindClick(p, "UI_Controller.consume_Health()");
  panel->ref_painKiller =
      Label(hud, "MedikitCount", kTopLeft, {92, 80}, {60, 32}, "1", 24, ui::TextAnchor::MiddleLeft);
  panel->ref_bullets =
      Label(hud, "Ammo", kTopRight, {-24, 156}, {200, 40}, "0/0", 30, ui::TextAnchor::MiddleRight);
  panel->ref_enemy_counter = Label(hud, "EnemyCounter", kTop, {120, 16}, {160, 40}, "0/0", 30);

  // Automatic fire: the toggle shows it on; flipping it runs the panel's selection.
  GameObject* autoFire = Element(hud, "AutoFire", kTopRight, {-24, 100}, {150, 44});
  autoFire->AddComponent<ui::Image>()->color = glm::vec4(0.1f, 0.12f, 0.14f, 0.7f);
  Label(autoFire, "Text", kCentre, {18, 0}, {110, 44}, "AUTO FIRE", 18);
  GameObject* tick = Picture(autoFire, "Tick", {0, 0.5f}, {6, 0}, {32, 32}, "tick")->gameObject();
  auto* toggle = autoFire->AddComponent<ui::Toggle>();
  toggle->checkmark = tick;
  toggle->BindValueChanged(p, "UI_Controller.AutoFireSelection()");
  panel->autoFire = autoFire;

  // The offer of ammunition for a video when the gun is empty.
  GameObject* video = FullPanel(hud, "BulletVideoPanel", kDim);
  GameObject* box = Element(video, "Box", kCentre, {0, 0}, {560, 260});
  box->AddComponent<ui::Image>()->color = kPanel;
  Label(box, "Title", kTop, {0, 24}, {520, 60}, "Out of ammunition", 34);
  Label(box, "Offer", kTop, {0, 90}, {520, 40}, "Watch a video for 10 rounds in every gun", 20);
  MakeButton(box, "Watch", kBottom, {-120, -24}, {200, 64}, "WATCH", "", kAccent)
      ->BindClick(p, "UI_Controller.IncementInBullet()");
  MakeButton(box, "Close", kBottom, {120, -24}, {200, 64}, "CLOSE")
      ->BindClick(p, "UI_Controller.OffBulletPanel()");
  video->SetActive(false);
  panel->bulletVideoPanel = video;

  panel->ref_FPSPlayer_component = rig.player;
  for (const auto& slot : rig.weapons->weaponOrder)
    if (slot)
      if (auto* w = slot->GetComponent<WeaponBehavior>()) panel->weaponBehaviour.push_back(w);
}

GameObject* MovementStick(GameObject* hud, const PlayerRig& rig) {
  GameObject* stick = Element(hud, "MovingPlayer", kBottomLeft, {60, -50}, {230, 230});
  auto* base = stick->AddComponent<ui::Image>();
  base->sprite = "stick_base";
  base->color = glm::vec4(1, 1, 1, 0.55f);
  ui::Image* knob =
      Picture(stick, "Knob", kCentre, {0, 0}, {100, 100}, "stick_knob", glm::vec4(1, 1, 1, 0.85f));
  knob->raycastTarget = false;
  auto* vs = stick->AddComponent<ui::VirtualStick>();
  vs->stickName = "MovingPlayer";
  vs->baseRadius = 90.0f;
  vs->knob = knob->gameObject()->GetComponent<ui::RectTransform>();
  auto* mover = stick->AddComponent<Joystic_Controller>();
  mover->minX = 0.25f;
  mover->maxX = 0.95f;
  mover->minY = 0.2f;
  mover->maxY = 0.92f;
  mover->ref_input = rig.input;
  mover->FPSWalkerComponent = rig.player;
  mover->PlayerWeaponsComponent = rig.weapons;
  return stick;
}

/// A row of the tally: its caption, its figure and its reward.
void TallyRow(GameObject* box, int row, const std::string& caption, Ref<ui::Text>& figure,
              Ref<ui::Text>& reward) {
  const float y = 110.0f + row * 44.0f;
  Label(box, caption, kTopLeft, {40, y}, {300, 40}, caption, 24, ui::TextAnchor::MiddleLeft);
  figure = Label(box, caption + "Figure", kTopLeft, {360, y}, {180, 40}, "0", 24);
  reward = Label(box, caption + "Reward", kTopLeft, {560, y}, {160, 40}, "0", 24,
                 ui::TextAnchor::MiddleRight, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
}

/// A panel button that first puts time back to normal (the panel is up while the game is
/// paused), then sends its name to the flow controller.
void FlowButton(GameObject* parent, GameObject* flow, const std::string& name, glm::vec2 anchor,
                glm::vec2 pos, const std::string& caption) {
  MakeButton(parent, name, anchor, pos, {200, 64}, caption, "", kAccent)
      ->BindClick(flow, "UIController.ResetTime()")
      .BindClick(flow, "UIController.ButtonClicked(" + name + ")");
}

GameObject* PausePanelOf(GameObject* panels, GameObject* flow) {
  GameObject* pause = FullPanel(panels, "PausePanel", kDim);
  pause->AddComponent<PausePanel>();
  GameObject* box = Element(pause, "Box", kCentre, {0, 0}, {520, 380});
  box->AddComponent<ui::Image>()->color = kPanel;
  Label(box, "Title", kTop, {0, 24}, {480, 70}, "PAUSED", 44);
  FlowButton(box, flow, "Resume", kTop, {0, 120}, "RESUME");
  FlowButton(box, flow, "Restart", kTop, {0, 200}, "RESTART");
  FlowButton(box, flow, "Home", kTop, {0, 280}, "HOME");
  AddOptionsEntry(box, {1.0f, 0.0f}, {-12, 12}, pause, {140, 44});
  pause->SetActive(false);
  return pause;
}

GameObject* CompletePanelOf(GameObject* panels, GameObject* flow) {
  GameObject* done = FullPanel(panels, "LevelCompletePanel", kDim);
  GameObject* box = Element(done, "Box", kCentre, {0, 0}, {760, 560});
  box->AddComponent<ui::Image>()->color = kPanel;
  Label(box, "Title", kTop, {0, 20}, {700, 70}, "MISSION COMPLETE", 44,
        ui::TextAnchor::MiddleCenter, glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));
  auto* tally = done->AddComponent<GameCompletePanel>();
  TallyRow(box, 0, "Enemies killed", tally->enemiesKilled, tally->enemiesKilled_Reward);
  TallyRow(box, 1, "Head shots", tally->headShot, tally->headShot_Reward);
  TallyRow(box, 2, "Longest shot", tally->longestShot, tally->longestShot_Reward);
  TallyRow(box, 3, "Bullets saved", tally->savedBullet, tally->savedBullet_Reward);
  TallyRow(box, 4, "Time saved", tally->savedTimeInSeconds, tally->savedTime_Reward);
  tally->savedTimeInMinutes = Label(box, "Minutes", kTopLeft, {330, 110 + 4 * 44}, {60, 40}, "0",
                                    24, ui::TextAnchor::MiddleRight);
  TallyRow(box, 5, "Health saved", tally->healthSaved, tally->healthSaved_Reward);
  Label(box, "TotalCaption", kTopLeft, {40, 390}, {300, 44}, "Total", 30,
        ui::TextAnchor::MiddleLeft);
  tally->total_Reward = Label(box, "Total", kTopLeft, {520, 390}, {200, 44}, "0", 30,
                              ui::TextAnchor::MiddleRight, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
  GameObject* buttons = Element(box, "Buttons", kBottom, {0, -20}, {700, 70});
  FlowButton(buttons, flow, "Next", {0.5f, 0.5f}, {220, 0}, "NEXT");
  FlowButton(buttons, flow, "Restart", {0.5f, 0.5f}, {0, 0}, "RESTART");
  FlowButton(buttons, flow, "Home", {0.5f, 0.5f}, {-220, 0}, "HOME");
  buttons->SetActive(false);
  tally->buttons = buttons;
  auto* coins = done->AddComponent<AudioSource>();
  coins->clip = SoundClip("coin_count");
  coins->loop = true;
  coins->playOnAwake = false;
  done->SetActive(false);
  return done;
}

GameObject* FailedPanelOf(GameObject* panels, GameObject* flow) {
  GameObject* failed = FullPanel(panels, "LevelFailedPanel", kDim);
  GameObject* box = Element(failed, "Box", kCentre, {0, 0}, {600, 420});
  box->AddComponent<ui::Image>()->color = kPanel;
  Label(box, "Title", kTop, {0, 24}, {560, 70}, "MISSION FAILED", 44, ui::TextAnchor::MiddleCenter,
        glm::vec4(1.0f, 0.35f, 0.3f, 1.0f));
  Picture(box, "Coin", kTop, {-60, 110}, {48, 48}, "coin");
  auto* panel = failed->AddComponent<LevelFailedPanel>();
  panel->Gold_text =
      Label(box, "Gold", kTop, {30, 110}, {140, 48}, "0", 32, ui::TextAnchor::MiddleLeft);
  MakeButton(box, "Video", kTop, {0, 190}, {360, 64}, "WATCH VIDEO  +500", "",
             glm::vec4(0.2f, 0.55f, 0.25f, 0.95f))
      ->BindClick(failed, "LevelFailedPanel.EarnCoins()");
  FlowButton(box, flow, "Restart", kBottom, {-120, -28}, "RESTART");
  FlowButton(box, flow, "Home", kBottom, {120, -28}, "HOME");
  failed->SetActive(false);
  return failed;
}

}  // namespace

HudParts BuildLevelHud(GameObject* game, Scene_Controller* level, UIController* flow,
                       const PlayerRig& rig) {
  HudParts parts;
  GameObject* hud = Canvas("HUD", 0);
  parts.hud = hud;
  auto* panel = hud->AddComponent<UI_Controller>();
  ControlPanel(hud, panel, rig);
  parts.joystick = MovementStick(hud, rig);
  parts.joystick->SetActive(false);  // up once the level starts
  level->ref_joystic = parts.joystick;

  ui::Text* time = Label(hud, "Time", kTop, {-120, 16}, {160, 40}, "", 30);
  level->ref_time = time;

  // The small crosshair in the centre, coloured by the alert; the scope overlay, its image
  // switched by the zoom button.
  ui::Image* cross = Picture(hud, "CrossHair", kCentre, {0, 0}, {44, 44}, "crosshair");
  cross->raycastTarget = false;
  flow->ref_crossHair = cross;
  GameObject* scope = Element(hud, "SniperScope", kCentre, {0, 0}, {720, 720});
  auto* scopeImage = scope->AddComponent<ui::Image>();
  scopeImage->sprite = "ring";
  scopeImage->color = glm::vec4(0, 0, 0, 0.9f);
  scopeImage->raycastTarget = false;
  scopeImage->set_enabled(false);
  level->ref_crossHair = scope;
  auto* alerter = game->AddComponent<Camera_CrossAlerter>();
  alerter->ref_crossHair = cross;

  MakeButton(hud, "Pause", kTopRight, {-24, 24}, {64, 64}, "", "pause", glm::vec4(1.0f))
      ->BindClick(flow->gameObject(), "UIController.ButtonClicked(Pause)");
  ui::Button* skip =
      MakeButton(hud, "Skip", kBottom, {0, -60}, {300, 80}, "START MISSION", "", kAccent);
  skip->BindClick(flow->gameObject(), "UIController.ButtonClicked(Skip)");
  flow->ref_skip = skip->gameObject();
  flow->ref_painObj = panel->ref_painObj;
  flow->ref_ammos_Info = panel->ref_bullets;

  GameObject* panels = Canvas("Panels", 10);
  flow->ref_gameStatusPanel = {PausePanelOf(panels, flow->gameObject()),
                               CompletePanelOf(panels, flow->gameObject()),
                               FailedPanelOf(panels, flow->gameObject())};
  return parts;
}

}  // namespace rl
