#pragma once
// The soldier numbers a level's data sets for all its soldiers (assets/data/levels.json,
// "enemy"); every soldier built carries them (SoldierParams).
namespace rl {

/// The soldier parameters of one level (named as the enemy reads them).
struct EnemyTuning {
  float enemy_alert_Dist = 20.0f;
  float player_damage_Dist = 25.0f;
  float petroling_area = 6.0f;
  float firing_dist = 14.0f;
  float anger_Threshold = 70.0f;
  float basic_speed = 1.5f;
  float player_chase_speed = 3.5f;
  float fake_chase_speed = 4.0f;
};

}  // namespace rl
