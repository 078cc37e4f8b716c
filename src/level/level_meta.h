#pragma once
// A level's authored data: where the player starts, how long it lasts, its world and its
// waves of enemies; and the mission that lists its levels.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

/// One wave: `waveParent`'s direct children give its size, `enemiesList` the enemies shown
/// one by one, in order.
struct Level_Details {
  RL_RECORD(Level_Details)
  std::string WaveName = "Wave";
  Ref<GameObject> waveParent;
  std::vector<Ref<GameObject>> enemiesList;

  static void Describe(TypeBuilder<Level_Details>& t);
};

// Records kept for authoring; no behaviour reads them.
struct Enemy_Meta {
  RL_RECORD(Enemy_Meta)
  Ref<GameObject> ref_StartingPOS;
  Ref<GameObject> ref_Petroling_POS_Root;
  Ref<GameObject> ref_Hiding_POS_Root;
  Ref<GameObject> ref_Fake_Targets_POS_Root;
  static void Describe(TypeBuilder<Enemy_Meta>& t);
};
struct Enemies_List {
  RL_RECORD(Enemies_List)
  Enemy_Meta ref_desire_enemy_Meta;
  static void Describe(TypeBuilder<Enemies_List>& t);
};
struct Enemy_MetaDetails {
  RL_RECORD(Enemy_MetaDetails)
  Ref<GameObject> ref_StartingPOS;
  static void Describe(TypeBuilder<Enemy_MetaDetails>& t);
};
struct Wave_List {
  RL_RECORD(Wave_List)
  std::vector<Enemy_MetaDetails> ref_enemies_perWave;
  static void Describe(TypeBuilder<Wave_List>& t);
};

class LevelMeta : public Component {
  RL_COMPONENT(LevelMeta)
 public:
  enum class enemyType : std::int32_t {
    none = 0,
    shark = 1,
    orga = 2,
    dolphin = 3,
    turtle = 4,
    whale = 5,
    simple_fish = 6
  };
  enum class environment_Type : std::int32_t {
    none = 0,
    land = 1,
    cave = 2,
    base_land = 3,
    industry = 4
  };
  enum class environment_Variation : std::int32_t {
    none = 0,
    snowy = 1,
    rain_withGreen = 2,
    storm_Desert = 3,
    wind_WithRockyArea = 4
  };

  /// Arms slow motion once a single enemy remains.
  bool activateSlowMotionOnLastHit = false;
  /// Real seconds the slow-motion routine keeps bullet time on.
  float effectDuration = 1.5f;
  Ref<GameObject> ref_PlayerPOS;
  /// Enemy deaths that complete the level (the sum of the wave sizes).
  int totalEnemies = 0;
  enemyType ref_SelectedEnemy = enemyType::none;
  environment_Type ref_Selected_Environment = environment_Type::none;
  environment_Variation ref_Selected_Variation = environment_Variation::none;
  /// Shown when the level is set up.
  Ref<GameObject> ref_World;
  /// Time limit, seconds.
  float ref_LevelTime = 0.0f;
  /// The waves in order of appearance.
  std::vector<Level_Details> ref_desire_Level;
  int ref_selected_enemyIndex = 0;
  int ref_selected_environment_Index = 0;
  int ref_Variation_environment_Index = 0;

  /// Derives the three indices, in the order the names below are called.
  void Awake() override;

  void get_selectedEnmeyIndex();
  // The next two names are crossed with what they compute; kept as the game calls them.
  /// Sets ref_Variation_environment_Index from ref_Selected_Variation.
  void get_selected_EnvironmentIndex();
  /// Sets ref_selected_environment_Index from ref_Selected_Environment.
  void get_selected_Variation_Env_Index();

  static void Describe(TypeBuilder<LevelMeta>& t);
};

/// One mission: level n is element n - 1.
class MissionMetas : public Component {
  RL_COMPONENT(MissionMetas)
 public:
  std::vector<Ref<LevelMeta>> ref_levelMetas;
  static void Describe(TypeBuilder<MissionMetas>& t);
};

}  // namespace rl
