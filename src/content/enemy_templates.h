#pragma once
// The remaining enemies as a level builder places them: the two soldier variants (a soldier
// figure on a navigation agent), the two swimming creatures (the creature figure on a
// character controller, with their waypoints) and the sentry gun.
//
//   soldier variant "<name>"  tag Enemy: Animator, NavMeshAgent, Enemy_AI_Human1 or _Human2
//     (Human2 also: its centre marker "<name>_Centre" beside it and the muzzle flash)
//   creature "<name>"         tag Enemy: Animation, CharacterController, Enemy_AI or
//     Movement_Test; waypoints "<name>_Patrol<i>" and "<name>_Decoy<i>" at the given places
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/soldier_template.h"
#include "platform/figures.h"

namespace rl {

class GameObject;
class Transform;

enum class SoldierVariant { Human1, Human2 };

/// Builds a soldier variant from the soldier's parameters: enemy_alert_Dist becomes
/// ref_Alert_Range, firing_dist attacking_Dist; Human2's range_area is petroling_area around
/// a centre marker at the soldier's position. The status and mode are taken as they are.
GameObject* BuildSoldierVariant(SoldierVariant variant, const SoldierParams& params,
                                Transform* parent = nullptr);

enum class CreatureVariant { EnemyAI, MovementTest };

struct CreatureParams {
  std::string name = "Creature";
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
  /// Patrol and decoy places, visited in this order and round again. The creatures never use
  /// element 0 of their arrays, so the builder puts a marker of the start place there.
  std::vector<glm::vec3> patrol;
  std::vector<glm::vec3> decoys;
  // Enemy_AI only (Movement_Test has fixed numbers).
  float attacking_Dist = 3.0f;
  float anger_Threshold = 70.0f;
  float player_chase_speed = 4.0f;
  float fake_chase_speed = 5.0f;
  /// The patrol speed (Enemy_AI's basic_speed, Movement_Test's speed).
  float patrol_speed = 2.0f;
  bool aggressive = false;  ///< starts aggressive (patrolling until its first frame)
};

GameObject* BuildCreature(CreatureVariant variant, const CreatureParams& params,
                          Transform* parent = nullptr);

struct SentryParams {
  std::string name = "Sentry";
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
  int selectMode = 0;  ///< AILook::SELECT_MODE: 0 ShootTarget, 1 AutoFire, 2 None
  std::vector<std::string> targetTags{"Player"};
  float fireRate = 0.5f;  ///< seconds between shots (AutoFire takes 0.3)
  float missileSpeed = 30.0f;
  float projectileLife = 3.0f;  ///< seconds before a shot that hit nothing expires
};

/// A sentry gun: a base and a turning head whose barrel carries a launcher of the enemy's
/// projectiles (they hurt the player they pass through), a weapon controller and AILook.
///
///   "<name>" AILook, WeaponController; its "Barrel" child: WeaponLauncher, "Muzzle"
GameObject* BuildSentry(const SentryParams& params, Transform* parent = nullptr);

struct BehaviourEnemyParams {
  std::string name = "Guard";
  glm::vec3 position{0.0f};
  /// The patrol loop, visited in this order and round again (at least one).
  std::vector<glm::vec3> waypoints;
  /// Its uniform; the soldier's own when unset.
  std::optional<FigureLook> look;
};

/// A state-machine enemy: a root that walks (NavMeshAgent) and animates the soldier's states
/// (Animator, Enemy_Behaviour), with the soldier figure as its child "<name>_Figure", the part
/// turned to face the player; its waypoints "<name>_Waypoint<i>" beside it.
GameObject* BuildBehaviourEnemy(const BehaviourEnemyParams& params, Transform* parent = nullptr);

/// Makes a humanoid figure ready to fall as a ragdoll: a kinematic rigid body with a collider
/// fitted to its mesh on each of hips, spine, chest, head and the arm and leg bones (a bone that
/// has a collider already keeps it), each joined to the nearest of them above it by a ball
/// joint, and RagdollHelper and StairDismount on the root.
void AddRagdoll(const FigureBuild& figure);

}  // namespace rl
