#pragma once
// Runs one level: its world, the player's start, the countdown, the waves, the kill count,
// slow motion on the last enemy and the numbers the reward tally reads.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Image;
class Text;
}  // namespace ui
class Animator;
class LevelMeta;
class MissionMetas;
class FPSPlayer;
class PlayerWeapons;

/// One environment: the object whose mesh takes one material per variation.
struct Environment_details {
  RL_RECORD(Environment_details)
  Ref<GameObject> ref_env;
  std::vector<Material> ref_TotalMaterials;
  static void Describe(TypeBuilder<Environment_details>& t);
};

class Scene_Controller : public Component {
  RL_COMPONENT(Scene_Controller)
 public:
  enum class GameMode : std::int32_t { None = 0, Mode1 = 1, Mode2 = 2 };
  enum class GameType : std::int32_t { None = 0, MissionBase = 1, Timebase = 2 };

  Ref<GameObject> headShotTxt;
  Ref<GameObject> bombTrigger;
  Ref<GameObject> ref_bomb_Diffuser;
  Ref<Animator> ref_bomb_Diffuser_Anim;
  std::vector<Ref<GameObject>> ref_bomber_Dependents;
  /// The look input is taken only while the touch controls are up.
  bool ref_is_TouchActive = true;
  std::string ref_deathSoldierSprite;
  Ref<ui::Image> ref_fake_soldierImage;
  Ref<GameObject> ref_companion_Soldier;
  Ref<ui::Text> ref_time;
  Ref<GameObject> ref_crossHair;
  Ref<GameObject> ref_joystic;
  Ref<GameObject> ref_player;  ///< the player (its kit input); not ref_Player below, kept name
  std::vector<Ref<GameObject>> ref_boundries;
  Ref<GameObject> ref_player_LookAt;
  std::vector<Ref<GameObject>> ref_enemies_List;
  std::vector<Ref<GameObject>> ref_bloodSplashes;
  Ref<GameObject> ref_Player;  ///< authored, read by nothing; kept beside ref_player on purpose
  /// Points on the player that enemies aim at, handed out in rotation.
  std::vector<Ref<GameObject>> ref_Player_Hit_Pts;
  int hit_Index = 0;
  std::vector<Environment_details> ref_total_Environments;
  std::vector<Ref<GameObject>> ref_weathers;
  Ref<PlayerWeapons> ref_playerWeapon;
  Ref<FPSPlayer> ref_FPSPlayer;
  /// Every mission; mission m is element m (element 0 is not used by the mission flow).
  std::vector<Ref<MissionMetas>> ref_modes;
  /// Test mode: play `currentLevel` of element 1 without the normal set-up.
  bool isMock = false;
  int currentLevel = 0;
  Ref<LevelMeta> ref_currentLevelMeta;
  GameMode selectedMode = GameMode::None;
  GameType SelectedType = GameType::None;
  int selected_env_Index = 0;
  int selected_env_Variation = 0;
  /// Enemies released so far in this level, over all waves.
  int default_Length = 0;
  int selected_enemyIndex = 0;
  /// Enemies dead so far.
  int enemeis_Counter = 0;
  int waves_Counter = 0;
  Ref<GameObject> current_waves;
  /// Enemies still to kill.
  int total_enemies = 0;
  int ref_totalEnemies = 0;
  bool is_GameComplete = false;
  int mock_level = 1;
  /// Remaining time, seconds.
  float ref_total_Time = 0.0f;
  bool is_GameEventComplete = false;
  int headShotCounter = 0;
  int totalKilled = 0;
  int healthSaved = 0;
  int timeSave = 0;
  float totalLevelTime = 0.0f;
  int longShotCounter = 0;
  float longShotDistance = 0.0f;
  float shotDistance = 0.0f;
  bool isSlowMotion = false;
  Ref<GameObject> player_POS;
  /// The countdown runs while true.
  bool can_Start = false;
  int total_Count = 0;
  int rand_weather = 0;
  int enemy_Seq_Index = 0;
  int enmey_Pos_Index = 1;

  /// Registers as the game controller's level controller.
  void Start() override;
  /// The countdown.
  void Update() override;

  void start_Game();
  void setLevel();
  void _setEnemyCounter();
  void enable_supporting_soldier();
  /// Shows the enemies of the current wave one per second of game time.
  Routine generate_Enemies(int waveSize);
  void play_randomVoice_Overs();
  /// Every enemy reports its death here.
  void enemie_Died();
  void CheckLongestShotDistance(Transform* enemy);
  void Game_Complete();
  Transform* get_Player_hit_PT();
  Transform* get_Player_LookAT();
  Transform* get_fakeSoldier_LookAT();
  GameObject* get_bloodSplash();
  void ref_bomber_UI_dependents(bool status);
  void set_environment(int environment, int variation);
  /// Bullet time for the level's slow-motion duration (real time).
  Routine SlowMotion();

  static void Describe(TypeBuilder<Scene_Controller>& t);

 private:
  const LevelMeta* level() const;
  int WaveSize(int wave) const;
};

}  // namespace rl
