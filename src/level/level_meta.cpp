/*
 * Describes the data that defines a level, its waves and its enemies, and turns a level's chosen
 * settings into plain indices. On Awake, LevelMeta runs three independent mappings, each reading
 * one enum field and writing one index field. The other types here only list their fields for the
 * type system.
 */
#include "level_meta.h"

namespace rl {

// A wave entry: its name, its parent and its list of enemies.
void Level_Details::Describe(TypeBuilder<Level_Details>& t) {
  t.Field("WaveName", &Level_Details::WaveName)
      .Field("waveParent", &Level_Details::waveParent)
      .Field("enemiesList", &Level_Details::enemiesList);
}
void Enemy_Meta::Describe(TypeBuilder<Enemy_Meta>& t) {
  t.Field("ref_StartingPOS", &Enemy_Meta::ref_StartingPOS)
      .Field("ref_Petroling_POS_Root", &Enemy_Meta::ref_Petroling_POS_Root)
      .Field("ref_Hiding_POS_Root", &Enemy_Meta::ref_Hiding_POS_Root)
      .Field("ref_Fake_Targets_POS_Root", &Enemy_Meta::ref_Fake_Targets_POS_Root);
}
void Enemies_List::Describe(TypeBuilder<Enemies_List>& t) {
  t.Field("ref_desire_enemy_Meta", &Enemies_List::ref_desire_enemy_Meta);
}
void Enemy_MetaDetails::Describe(TypeBuilder<Enemy_MetaDetails>& t) {
  t.Field("ref_StartingPOS", &Enemy_MetaDetails::ref_StartingPOS);
}
void Wave_List::Describe(TypeBuilder<Wave_List>& t) {
  t.Field("ref_enemies_perWave", &Wave_List::ref_enemies_perWave);
}

// The order of the three calls does not matter, as none reads what another writes. A setting
// changed after this point reaches its index only when the matching method is called again.
void LevelMeta::Awake() {
  get_selectedEnmeyIndex();
  get_selected_EnvironmentIndex();
  get_selected_Variation_Env_Index();
}

// Each mapping leaves its field alone for a value it does not list (none, simple_fish...).
void LevelMeta::get_selectedEnmeyIndex() {
  // Indices are assigned by hand rather than cast from the enum, so reordering the enum leaves
  // them unchanged. A new enemy needs its own case here, or the index keeps its earlier value.
  switch (ref_SelectedEnemy) {
    case enemyType::shark:
      ref_selected_enemyIndex = 0;
      break;
    case enemyType::orga:
      ref_selected_enemyIndex = 1;
      break;
    case enemyType::dolphin:
      ref_selected_enemyIndex = 2;
      break;
    // Deliberately whale before turtle: whale (5) is index 3, turtle (4) index 4.
    case enemyType::whale:
      ref_selected_enemyIndex = 3;
      break;
    case enemyType::turtle:
      ref_selected_enemyIndex = 4;
      break;
    default:
      break;
  }
}

// Despite its name, this one maps the variation: it reads ref_Selected_Variation and writes
// ref_Variation_environment_Index. For example, storm_Desert gives 2.
void LevelMeta::get_selected_EnvironmentIndex() {
  switch (ref_Selected_Variation) {
    case environment_Variation::snowy:
      ref_Variation_environment_Index = 0;
      break;
    case environment_Variation::rain_withGreen:
      ref_Variation_environment_Index = 1;
      break;
    case environment_Variation::storm_Desert:
      ref_Variation_environment_Index = 2;
      break;
    case environment_Variation::wind_WithRockyArea:
      ref_Variation_environment_Index = 3;
      break;
    default:
      break;
  }
}

// The counterpart of the method above: it maps the environment type, reading
// ref_Selected_Environment and writing ref_selected_environment_Index. For example, industry gives
// 3.
void LevelMeta::get_selected_Variation_Env_Index() {
  switch (ref_Selected_Environment) {
    case environment_Type::land:
      ref_selected_environment_Index = 0;
      break;
    case environment_Type::cave:
      ref_selected_environment_Index = 1;
      break;
    case environment_Type::base_land:
      ref_selected_environment_Index = 2;
      break;
    case environment_Type::industry:
      ref_selected_environment_Index = 3;
      break;
    default:
      break;
  }
}

// Both the choices and the indices worked out from them are listed. Awake overwrites an index
// whose choice has a case; for other choices the value already in the field stands. The three
// mappings are also listed as operations under their own names.
void LevelMeta::Describe(TypeBuilder<LevelMeta>& t) {
  t.Field("activateSlowMotionOnLastHit", &LevelMeta::activateSlowMotionOnLastHit)
      .Field("effectDuration", &LevelMeta::effectDuration)
      .Field("ref_PlayerPOS", &LevelMeta::ref_PlayerPOS)
      .Field("totalEnemies", &LevelMeta::totalEnemies)
      .Field("ref_SelectedEnemy", &LevelMeta::ref_SelectedEnemy)
      .Field("ref_Selected_Environment", &LevelMeta::ref_Selected_Environment)
      .Field("ref_Selected_Variation", &LevelMeta::ref_Selected_Variation)
      .Field("ref_World", &LevelMeta::ref_World)
      .Field("ref_LevelTime", &LevelMeta::ref_LevelTime)
      .Field("ref_desire_Level", &LevelMeta::ref_desire_Level)
      .Field("ref_selected_enemyIndex", &LevelMeta::ref_selected_enemyIndex)
      .Field("ref_selected_environment_Index", &LevelMeta::ref_selected_environment_Index)
      .Field("ref_Variation_environment_Index", &LevelMeta::ref_Variation_environment_Index)
      .Op("get_selectedEnmeyIndex", &LevelMeta::get_selectedEnmeyIndex)
      .Op("get_selected_EnvironmentIndex", &LevelMeta::get_selected_EnvironmentIndex)
      .Op("get_selected_Variation_Env_Index", &LevelMeta::get_selected_Variation_Env_Index);
}

void MissionMetas::Describe(TypeBuilder<MissionMetas>& t) {
  t.Field("ref_levelMetas", &MissionMetas::ref_levelMetas);
}

// Only these two types are registered here; the wave and enemy types above have a Describe but no
// registration in this place.
RL_REGISTER(LevelMeta);
RL_REGISTER(MissionMetas);

}  // namespace rl
