#pragma once
// The enemy soldier as the level builder places it: the ready-made soldier figure with the
// human enemy AI on its root, a navigation agent, an audio source with the shot and reload
// clips, the kit's NPC component, a self-hiding muzzle flash and its body zones (head, chest,
// legs, full-body arms and hips) on the kit's NPC hit layer.
//
//   "<name>"         tag Enemy: Animator, NavMeshAgent, AudioSource, AI, Enemy_AI_Human,
//                    HitFlinch, DeathFall, SoldierDetailLod
//   +- "Hips"        layer 13, Enemy_Body FullBody (box)
//      +- "Spine"    layer 13, Enemy_Body Chest (box)
//         +- "Chest" layer 13, Enemy_Body Chest (box)
//            +- "Head" layer 13, Enemy_Body Head (box over head and helmet)
//            +- "LeftUpperArm", "LeftLowerArm", ... layer 13, Enemy_Body FullBody (capsules)
//            +- "Rifle" / "Muzzle" / "MuzzleFlash" (MuzzleFlash, hidden)
//      +- "LeftUpperLeg", "LeftLowerLeg", ... layer 13, Enemy_Body Legs (capsules)
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "content/enemy_tuning.h"
#include "content/soldier_look.h"
#include "enemies/enemy_ai_human.h"
#include "platform/figures.h"

namespace rl {

class GameObject;
class NavMeshAgent;
class Transform;

/// What the level data sets on one soldier (names as the enemy reads them): the level's
/// numbers for every soldier (EnemyTuning), and its own.
struct SoldierParams : EnemyTuning {
  std::string name = "Soldier";
  /// Where its feet stand, in the world, and which way it faces (degrees about +Y).
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;

  float default_stop_count = 4.0f;

  /// Where it starts: idle and happy patrol; aggressive fights from its first frame.
  Enemy_AI_Human::enemyStatus status = Enemy_AI_Human::enemyStatus::idle;
  Enemy_AI_Human::enemyMode mode = Enemy_AI_Human::enemyMode::happy;

  /// Its colours; the soldier's own when unset.
  std::optional<FigureLook> look;
  /// Its kit (helmet or beret, armour), see soldier_look.h.
  SoldierKind kind = SoldierKind::Rifleman;
};

/// Gives the soldier its kind's kit in the uniform of the world variation (see SoldierUniform).
void WearUniform(SoldierParams& params, std::string_view variation, SoldierKind kind);

/// Adds how a struck soldier shows it: the flinch of a blow and a fall that follows it.
void AddHitReactions(GameObject* root);

/// Adds the self-hiding muzzle flash (hidden) in front of a soldier figure's muzzle.
GameObject* AddMuzzleFlash(const FigureBuild& figure);

/// Adds the navigation agent a soldier walks with (0.5 m wide, 2 m tall, turning 360 degrees a
/// second) at `speed` metres a second.
NavMeshAgent* AddSoldierAgent(GameObject* root, float speed);

/// The soldier figure of `params` under parent (a scene root when null), dressed in its look and
/// kit, tagged "Enemy" and placed at its position and heading: what every soldier template
/// starts from before it adds the soldier's behaviour. Call inside the scene's building batch.
FigureBuild BuildSoldierFigure(const SoldierParams& params, Transform* parent);

/// Builds one soldier under parent (a scene root when null) in the scene being built. Its
/// components wait to awake until the building batch closes; a soldier built hidden (a wave's
/// enemy) starts when it is shown.
GameObject* BuildSoldier(const SoldierParams& params, Transform* parent = nullptr);

}  // namespace rl
