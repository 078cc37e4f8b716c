#include "content/hud_builder.h"

#include <string>

#include "content/front_scenes.h"
#include "content/gameplay_scene.h"
#include "content/options_builder.h"
#include "content/touch_looks.h"
#include "content/ui_parts.h"
#include "controls/auto_hide.h"
#include "controls/hurt_direction.h"
#include "controls/sticks.h"
#include "controls/touch_layout.h"
#include "controls/ui_controller.h"
#include "flow/subtitles.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_pictures.h"
#include "level/flow_controller.h"
#include "level/game_complete_panel.h"
#include "level/level_exit_guard.h"
#include "level/level_meta.h"
#include "level/scene_controller.h"
#include "level/slow_motion.h"
#include "platform/audio_source.h"
#include "platform/joystick.h"
#include "platform/render.h"
#include "platform/sounds.h"

namespace rl {

namespace {

using namespace ui_parts;

const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.65f};
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};
const glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f};
const glm::vec2 kBottom{0.5f, 1};

/// A control-panel button, built where the touch layout's table puts it: press and release
/// call the panel's handlers.
ui::Button* HoldButton(GameObject* parent, GameObject* panel, std::string_view object,
                       const std::string& down, const std::string& up) {
  ui::Button* b = TouchControlLook(parent, *touch::FindControl(object))->AddComponent<ui::Button>();
  b->BindDown(panel, "UI_Controller." + down);
  if (!up.empty()) b->BindUp(panel, "UI_Controller." + up);
  return b;
}

void ControlPanel(GameObject* hud, UI_Controller* panel, const PlayerRig& rig) {
  GameObject* p = panel->gameObject();
  HoldButton(hud, p, "Fire", "weapon_Fire_Hold(true)", "weapon_Fire_Hold(false)");
  HoldButton(hud, p, "Zoom", "weapon_Zoom_Down()", "weapon_Zoom_UP()");
  HoldButton(hud, p, "Reload", "Reload_Down()", "Reload_Up()");
  HoldButton(hud, p, "Jump", "Jump_Pressed()", "Jump_UP()");
  HoldButton(hud, p, "Grenade", "weapon_gernade_Down()", "weapon_gernade_Up()");
  HoldButton(hud, p, "SwitchWeapon", "weapon_Switch_Down()", "weapon_Switch_UP()");
  HoldButton(hud, p, "SwitchCamera", "switch_Player_Down()", "switch_Player_UP()");
  panel->ref_btns_controls = {};
  for (const char* n : {"Zoom", "Reload", "Jump", "Grenade", "SwitchWeapon", "SwitchCamera"})
    panel->ref_btns_controls.push_back(hud->transform()->Find(n)->gameObject());

  ui::Button* pick = HoldButton(hud, p, "PickUp", "invenotry_Pick_Down()", "invenotry_Pick_Up()");
  pick->gameObject()->SetActive(false);
  panel->ref_pickUP_btn = pick->gameObject();

  // Health: background and the bar filled from the left.
  panel->ref_Health_bg =
      Picture(hud, "HealthBG", kTopLeft, {24, 24}, {320, 28}, "", {0, 0.8f, 0, 0.6f});
  ui::Image* bar = Picture(hud, "Health", kTopLeft, {28, 28}, {312, 20}, "", {1, 1, 1, 0.95f});
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = FillOrigin::Left;
  panel->ref_Health = bar;
  panel->ref_painObj = FullPanel(hud, "Pain", {0.8f, 0, 0, 0.1f});
  panel->ref_painObj->AddComponent<AutoHide>()->flash = true;
  panel->ref_painObj->SetActive(false);
  panel->ref_painObj->GetComponent<ui::Image>()->raycastTarget = false;

  TouchControlLook(hud, *touch::FindControl("Medikit"))
      ->AddComponent<ui::Button>()
      ->BindClick(p, "UI_Controller.consume_Health()");
  panel->ref_painKiller = MedikitCountLabel(hud);
  // A dark plate under the weapon in hand and its ammunition: both read on snow and in caves.
  GameObject* plate = Element(hud, "WeaponPlate", kTopRight, {-16, 148}, {330, 66});
  plate->AddComponent<ui::Image>()->color = glm::vec4(0.09f, 0.11f, 0.13f, 0.6f);
  panel->ref_bullets =
      Label(hud, "Ammo", kTopRight, {-24, 156}, {200, 40}, "0/0", 30, ui::TextAnchor::MiddleRight);
  // The weapon in hand, pictured from its model, to the left of its ammunition.
  ui::Image* gun = Picture(hud, "WeaponPicture", kTopRight, {-212, 149}, {128, 64}, "");
  gun->raycastTarget = false;
  auto* indicator = gun->gameObject()->AddComponent<WeaponPictureIndicator>();
  indicator->weapons = rig.weapons;
  indicator->picture = gun;
  // The kill counter beside its target icon, on the plate it shares with the timer.
  Picture(hud, "EnemyIcon", kTop, {40, 20}, {32, 32}, "target")->raycastTarget = false;
  panel->ref_enemy_counter =
      Label(hud, "EnemyCounter", kTop, {125, 16}, {130, 40}, "0/0", 30, ui::TextAnchor::MiddleLeft);

  // Automatic fire: the toggle shows it on; flipping it runs the panel's selection.
  GameObject* autoFire = TouchControlLook(hud, *touch::FindControl("AutoFire"));
  GameObject* tick = autoFire->transform()->Find("Tick")->gameObject();
  auto* toggle = autoFire->AddComponent<ui::Toggle>();
  toggle->checkmark = tick;
  toggle->BindValueChanged(p, "UI_Controller.AutoFireSelection()");
  panel->autoFire = autoFire;

  panel->ref_FPSPlayer_component = rig.player;
  for (const auto& slot : rig.weapons->weaponOrder)
    if (slot)
      if (auto* w = slot->GetComponent<WeaponBehavior>()) panel->weaponBehaviour.push_back(w);
}

/// The offer of ammunition for a video when the gun is empty. Built last into the HUD, so that
/// its dim backdrop and window lie over every other HUD element.
void BulletVideoPanelOf(GameObject* hud, UI_Controller* panel) {
  GameObject* p = panel->gameObject();
  GameObject* video = FullPanel(hud, "BulletVideoPanel", kDim);
  GameObject* box = DialogWindow(video, "Box", {560, 280}, "Out of ammunition", 34);
  Label(box, "Offer", kTop, {0, 100}, {520, 40}, "Watch a video for 10 rounds in every gun", 20);
  MakeButton(box, "Watch", kBottom, {-120, -24}, {200, 64}, "WATCH", "", kAccent)
      ->BindClick(p, "UI_Controller.IncementInBullet()");
  MakeButton(box, "Close", kBottom, {120, -24}, {200, 64}, "CLOSE")
      ->BindClick(p, "UI_Controller.OffBulletPanel()");
  video->SetActive(false);
  panel->bulletVideoPanel = video;
}

GameObject* MovementStick(GameObject* hud, const PlayerRig& rig) {
  GameObject* stick = TouchControlLook(hud, *touch::FindControl("MovingPlayer"));
  GameObject* knob = stick->transform()->Find("Knob")->gameObject();
  auto* vs = stick->AddComponent<ui::VirtualStick>();
  vs->stickName = "MovingPlayer";
  vs->baseRadius = 90.0f;
  vs->knob = knob->GetComponent<ui::RectTransform>();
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

/// Where the panels' "Home" goes: the canvas controller, which shows the loading screen of the
/// way back to the menu, and the parts of the level stopped at the press, so that no failure or
/// completion (which would pause the game again) can come in under that screen.
struct HomeRoute {
  GameObject* canvasPanel = nullptr;
  std::vector<GameObject*> stop;
};

/// A panel's "Home": time back to normal, the level stopped, the loading screen shown.
void HomeButton(GameObject* parent, GameObject* flow, const HomeRoute& home, glm::vec2 anchor,
                glm::vec2 pos) {
  ui::Button* b = MakeButton(parent, "Home", anchor, pos, {200, 64}, "HOME", "", kAccent);
  b->BindClick(flow, "UIController.ResetTime()");
  if (!home.canvasPanel) {
    b->BindClick(flow, "UIController.ButtonClicked(Home)");
    return;
  }
  b->BindClick(home.canvasPanel, "GamePlayCanvasPanel.ButtonClicked(Home)");
  for (GameObject* part : home.stop) b->BindClick(part, "GameObject.SetActive(false)");
}

GameObject* PausePanelOf(GameObject* panels, GameObject* flow, const HomeRoute& home) {
  GameObject* pause = FullPanel(panels, "PausePanel", kDim);
  pause->AddComponent<PausePanel>();
  GameObject* box = DialogWindow(pause, "Box", {520, 380}, "PAUSED", 44);
  FlowButton(box, flow, "Resume", kTop, {0, 120}, "RESUME");
  FlowButton(box, flow, "Restart", kTop, {0, 200}, "RESTART");
  HomeButton(box, flow, home, kTop, {0, 280});
  AddOptionsEntry(box, {1.0f, 0.0f}, {-12, 12}, pause, {140, 44});
  pause->SetActive(false);
  return pause;
}

GameObject* CompletePanelOf(GameObject* panels, GameObject* flow, const HomeRoute& home) {
  GameObject* done = FullPanel(panels, "LevelCompletePanel", kDim);
  GameObject* box =
      DialogWindow(done, "Box", {760, 560}, "MISSION COMPLETE", 44, glm::vec4(1.0f, 0.8f, 0.2f, 1));
  auto* tally = done->AddComponent<GameCompletePanel>();
  // A tap anywhere on the panel skips the count-up.
  done->AddComponent<ui::Button>()->BindClick(done, "GameCompletePanel.SkipCount()");
  TallyRow(box, 0, "Enemies killed", tally->enemiesKilled, tally->enemiesKilled_Reward);
  TallyRow(box, 1, "Head shots", tally->headShot, tally->headShot_Reward);
  TallyRow(box, 2, "Longest shot", tally->longestShot, tally->longestShot_Reward);
  TallyRow(box, 3, "Bullets saved", tally->savedBullet, tally->savedBullet_Reward);
  TallyRow(box, 4, "Time saved", tally->savedTimeInSeconds, tally->savedTime_Reward);
  tally->savedTimeInMinutes = Label(box, "Minutes", kTopLeft, {330, 110 + 4 * 44}, {60, 40}, "0",
                                    24, ui::TextAnchor::MiddleRight);
  // The two halves keep their own texts; the player reads them joined as MM:SS.
  for (ui::Text* half : {tally->savedTimeInMinutes.get(), tally->savedTimeInSeconds.get()})
    half->color.a = 0.0f;
  tally->savedTimeShown =
      Label(box, "TimeShown", kTopLeft, {360, 110 + 4 * 44}, {180, 40}, "00:00", 24);
  TallyRow(box, 5, "Health saved", tally->healthSaved, tally->healthSaved_Reward);
  Label(box, "TotalCaption", kTopLeft, {40, 390}, {300, 44}, "Total", 30,
        ui::TextAnchor::MiddleLeft);
  tally->total_Reward = Label(box, "Total", kTopLeft, {520, 390}, {200, 44}, "0", 30,
                              ui::TextAnchor::MiddleRight, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
  GameObject* buttons = Element(box, "Buttons", kBottom, {0, -20}, {700, 70});
  FlowButton(buttons, flow, "Next", {0.5f, 0.5f}, {220, 0}, "NEXT");
  FlowButton(buttons, flow, "Restart", {0.5f, 0.5f}, {0, 0}, "RESTART");
  HomeButton(buttons, flow, home, {0.5f, 0.5f}, {-220, 0});
  buttons->SetActive(false);
  tally->buttons = buttons;
  auto* coins = done->AddComponent<AudioSource>();
  coins->clip = SoundClip("coin_count");
  coins->loop = true;
  coins->playOnAwake = false;
  done->SetActive(false);
  return done;
}

GameObject* FailedPanelOf(GameObject* panels, GameObject* flow, const HomeRoute& home) {
  GameObject* failed = FullPanel(panels, "LevelFailedPanel", kDim);
  GameObject* box = DialogWindow(failed, "Box", {600, 420}, "MISSION FAILED", 44,
                                 glm::vec4(1.0f, 0.45f, 0.4f, 1));
  auto* panel = failed->AddComponent<LevelFailedPanel>();
  panel->reason_text = Label(box, "Reason", kTop, {0, 96}, {540, 40}, "", 26);
  // The wallet: the coin, a gap, then its figure.
  Picture(box, "Coin", kTop, {-56, 150}, {44, 44}, "coin")->raycastTarget = false;
  panel->Gold_text =
      Label(box, "Gold", kTop, {40, 148}, {130, 48}, "0", 32, ui::TextAnchor::MiddleLeft);
  MakeButton(box, "Video", kTop, {0, 222}, {360, 64}, "WATCH VIDEO +500", "",
             glm::vec4(0.13f, 0.42f, 0.2f, 1.0f))
      ->BindClick(failed, "LevelFailedPanel.EarnCoins()");
  FlowButton(box, flow, "Restart", kBottom, {-120, -28}, "RESTART");
  HomeButton(box, flow, home, kBottom, {120, -28});
  failed->SetActive(false);
  return failed;
}

/// The subtitle line: hidden until a voice or the briefing gives it words. A dark plate under
/// white words reads on snow and on sand alike.
Subtitles* SubtitleLine(GameObject* hud) {
  GameObject* holder = GameObject::Create("Subtitles");
  holder->transform()->SetParent(hud->transform(), false);
  holder->AddComponent<ui::RectTransform>()->Stretch();
  ui::Image* plate = Picture(holder, "Plate", {0.5f, 1.0f}, {0, -170}, {300, 44}, "",
                             glm::vec4(0.05f, 0.06f, 0.07f, 0.78f));
  plate->raycastTarget = false;
  ui::Text* line = Label(plate->gameObject(), "Line", kCentre, {0, 0}, {272, 30}, "", 26,
                         ui::TextAnchor::MiddleCenter, glm::vec4(1.0f));
  line->wrap = true;
  plate->gameObject()->SetActive(false);
  auto* subtitles = holder->AddComponent<Subtitles>();
  subtitles->plate = plate;
  subtitles->line = line;
  return subtitles;
}

}  // namespace

HudParts BuildLevelHud(GameObject* game, Scene_Controller* level, UIController* flow,
                       const PlayerRig& rig) {
  HudParts parts;
  GameObject* hud = Canvas("HUD", 0);
  parts.hud = hud;
  // Under everything else on the HUD: the red wash at the side a blow came from.
  HurtDirection::Build(hud);
  // First, so that it lies under the timer and the kill counter: a plate that keeps them
  // readable over sky and snow.
  Picture(hud, "TopPlate", kTop, {0, 10}, {400, 52}, "", glm::vec4(0.09f, 0.11f, 0.13f, 0.55f))
      ->raycastTarget = false;
  auto* panel = hud->AddComponent<UI_Controller>();
  ControlPanel(hud, panel, rig);
  parts.joystick = MovementStick(hud, rig);
  parts.joystick->SetActive(false);  // up once the level starts
  level->ref_joystic = parts.joystick;

  Picture(hud, "TimeIcon", kTop, {-150, 20}, {32, 32}, "clock")->raycastTarget = false;
  ui::Text* time =
      Label(hud, "Time", kTop, {-65, 16}, {130, 40}, "", 30, ui::TextAnchor::MiddleLeft);
  level->ref_time = time;

  // The small crosshair in the centre, coloured by the alert; the scope overlay, its image
  // switched by the zoom button. The lens itself is drawn under the HUD while a sniper is
  // zoomed; this element carries the level's scope state (sprinting hides it, auto-fire asks
  // whether it is up) and shows nothing of its own: a reload or a weapon switch also ends the
  // zoom, so a picture flipped on every release of the button drifts out of step with it and
  // stays over the view, the timer and the kill counter (and a black ring is no rifle's sight).
  ui::Image* cross = Picture(hud, "CrossHair", kCentre, {0, 0}, {44, 44}, "crosshair");
  cross->raycastTarget = false;
  flow->ref_crossHair = cross;
  GameObject* scope = Element(hud, "SniperScope", kCentre, {0, 0}, {720, 720});
  auto* scopeImage = scope->AddComponent<ui::Image>();
  scopeImage->color = glm::vec4(0, 0, 0, 0);
  scopeImage->raycastTarget = false;
  scopeImage->set_enabled(false);
  level->ref_crossHair = scope;
  auto* alerter = game->AddComponent<Camera_CrossAlerter>();
  alerter->ref_crossHair = cross;

  TouchControlLook(hud, *touch::FindControl("Pause"))
      ->AddComponent<ui::Button>()
      ->BindClick(flow->gameObject(), "UIController.ButtonClicked(Pause)");
  ui::Button* skip =
      MakeButton(hud, "Skip", kBottom, {0, -60}, {300, 80}, "START MISSION", "", kAccent);
  skip->BindClick(flow->gameObject(), "UIController.ButtonClicked(Skip)");
  // Skipping the intro is heard: the command's call to start (the skip sound).
  if (GameObject* sounds = GameObject::Find("Sound_Controller"))
    skip->BindClick(sounds, "Sound_Controller.play_Skip_Sound()");
  flow->ref_skip = skip->gameObject();
  flow->ref_painObj = panel->ref_painObj;
  flow->ref_ammos_Info = panel->ref_bullets;
  BulletVideoPanelOf(hud, panel);
  // The player's own touch layout: moves, sizes and fades the controls built above.
  hud->AddComponent<TouchLayout>();

  GameObject* panels = Canvas("Panels", 10);
  // The second canvas controller answers only the panels' "Home": it shows the loading screen
  // that takes the player back to the menu.
  auto* canvasPanel = panels->AddComponent<GamePlayCanvasPanel>();
  HomeRoute home;
  home.canvasPanel = panels;
  home.stop = {game, rig.root, hud};  // the clock, the player and the health bar
  if (level->ref_modes.size() > 1 && level->ref_modes[1])
    if (Transform* missions = level->ref_modes[1]->transform()->parent())
      home.stop.push_back(missions->gameObject());
  flow->ref_gameStatusPanel = {PausePanelOf(panels, flow->gameObject(), home),
                               CompletePanelOf(panels, flow->gameObject(), home),
                               FailedPanelOf(panels, flow->gameObject(), home)};
  canvasPanel->ref_gameStatusPanel = flow->ref_gameStatusPanel;
  GameObject* loading = BuildLoadingScreen(panels, kMenuScene2);
  loading->AddComponent<LevelExitGuard>();
  canvasPanel->ref_LoadingScreen = loading;
  // Last on the HUD, so nothing of the HUD covers it.
  parts.subtitles = SubtitleLine(hud);
  return parts;
}

}  // namespace rl
