#pragma once
// The level's flow controller (UIController): starts the level when the intro is skipped,
// pauses, resumes, restarts, goes home or on to the next level, and turns the scene
// controller's completion and failure reports into the level-complete and level-failed panels.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/button_routine.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Image;
class Text;
}  // namespace ui
class Camera;
class AudioSource;

/// The level's flow: outcome panels, pause, the tally. Named as the game has always named it,
/// kept on purpose; not to be confused with UI_Controller, the HUD's control panel.
class UIController : public Component {
  RL_COMPONENT(UIController)
 public:
  /// None until the first completion or failure report, then Complete for good.
  enum class GameStatus : std::int32_t { None = 0, Running = 1, Complete = 2 };

  Ref<GameObject> ref_fpsPlayer_root;
  Ref<GameObject> ref_fpsPlayer;
  Ref<GameObject> ref_fpsWeapons;
  Ref<Camera> ref_mainCam;
  std::vector<Ref<GameObject>> ref_GamePlay_panels;
  std::vector<Ref<GameObject>> ref_objects_fake_Intro;
  float oxygen_Value = 0.0f;
  Ref<ui::Image> ref_crossHair;
  Ref<AudioSource> ref_oxygenSoud;
  Ref<GameObject> ref_skip;
  /// 0: pause panel; 1: level-complete panel; 2: level-failed panel.
  std::vector<Ref<GameObject>> ref_gameStatusPanel;
  std::vector<Ref<GameObject>> ref_objs_To_Hide;
  Ref<GameObject> ref_fake_World;
  bool can_Jump = false;
  Ref<GameObject> ref_painObj;
  Ref<ui::Text> ref_ammos_Info;
  Ref<ui::Image> ref_HealthBar;
  Ref<ui::Image> ref_OxygenBar;
  Ref<ui::Text> ref_availble_HealthTEXT;
  bool canFire = false;
  float fireRate = 0.0f;
  int weaponIndex = 0;
  std::vector<Ref<GameObject>> ref_basicUI;
  Ref<GameObject> ref_damgaeFader;
  bool can_Click = true;
  bool can_call_Status = true;
  GameStatus ref_gameStatus = GameStatus::None;
  bool is_Firing = false;
  bool is_reloading = false;
  Ref<GameObject> ChangeModeButton;
  Ref<ui::Text> Remaining_Time;
  /// Set when leaving for the menu: the enemies are cleared every frame from then on.
  bool isSwitchScene = false;

  void Start() override;
  void Update() override;

  /// Reported by the level when it is won: schedules GameComplete (kept name, as below).
  void GameCompleted();
  void GameFailed();
  /// Shows the complete panel, 0.1 s after GameCompleted; the look-alike pair (and
  /// GameFailed/GameFail) keeps the names the game has always used.
  void GameComplete();
  void GameFail();
  /// Starts the button routine with that name.
  void ButtonClicked(std::string name);
  void ResetTime();
  /// The back key's pause: at once, while the level is undecided and not already paused.
  void PauseNow();
  /// The window lost the focus: unless the player turned it off ("rl.pauseOnFocusLoss"), an
  /// undecided level pauses as the pause button does; resuming is the player's.
  void PauseForFocusLoss();
  /// A fresh press of the back key or the pad's Start: pauses, or, while the pause panel
  /// shows, resumes as its Resume button does. Several reports of one press count once.
  void BackPressed();
  void enable_Player();
  void set_obj_status(bool status);
  void set_UIStatus(bool status);
  void disableObjectsForGameFail_VIDEO();
  void play_whistle();
  void GameCompleteVoiceOver();
  void restrat();

  // Its own copies of the health and fire controls, for controls bound to them.
  void damage_HealthBAR(float damge);
  void reset_HealthBAR();
  void consume_Health();
  void AddingTimeEffect();
  void set_Ammos_Status(int bullet_Left, int total_Ammos);
  void weaponChange();
  void VisibleChangeModeButton();
  void zoom();
  void jump();
  void jump_back();
  void reset_jumpTime();
  void firePressed();
  void fireReleased();
  void FireG();
  void update_Health();

  static void Describe(TypeBuilder<UIController>& t);

 private:
  void ActOnButton(const std::string& name);
  void ClearEnemies();
  bool fireHeld_ = false;
  /// The frame of the last back press acted on (the key and the kit's button both report it).
  std::int64_t backPressFrame_ = -1;
  /// Set by a press that resumed, until the key and the pad's Start are up again: the held
  /// key does not pause again at once.
  bool resumedByBack_ = false;
};

/// The failure screen: shows the wallet and pays gold for a rewarded video.
class LevelFailedPanel : public Component {
  RL_COMPONENT(LevelFailedPanel)
 public:
  Ref<ui::Text> Gold_text;
  Ref<AudioSource> ref_audio;
  /// Says why the level was lost (time out, killed, seen), in the game's own words.
  Ref<ui::Text> reason_text;

  /// The reason shown for the level as it stands.
  static std::string FailureReason();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  /// The panel's video button.
  void EarnCoins();
  /// A rewarded video completed: 500 gold.
  void GetReward();
  static void Describe(TypeBuilder<LevelFailedPanel>& t);

 private:
  void RefreshGold();
};

/// A second, simpler canvas controller with the same panel layout.
class GamePlayCanvasPanel : public Component {
  RL_COMPONENT(GamePlayCanvasPanel)
 public:
  Ref<GameObject> ref_LoadingScreen;
  std::vector<Ref<GameObject>> ref_gameStatusPanel;

  void Awake() override;
  void Start() override;
  /// Schedules GameComplete; the look-alike names are kept as the game has always named them.
  void GameCompleted();
  void GameFailed();
  void GameComplete();
  void GameFail();
  void GameCompleteVoiceOver();
  void ResetTime();
  void ButtonClicked(std::string name);
  static void Describe(TypeBuilder<GamePlayCanvasPanel>& t);

 private:
  void ActOnButton(const std::string& name);
};

/// The in-level pause and game-over panels: the shared button routine and nothing more.
class PausePanel : public BaseUI {
  RL_COMPONENT_BASE(PausePanel, BaseUI)
};
class GameOverPanel : public BaseUI {
  RL_COMPONENT_BASE(GameOverPanel, BaseUI)
};

}  // namespace rl
