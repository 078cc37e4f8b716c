#pragma once
// Every kind of enemy a level's data can ask for, as the level builder places them: the wave
// enemies (soldier, its two variants, the soldier that falls as a ragdoll, the two swimming
// creatures), each of which counts towards the level's kills, and the enemies outside the
// waves (ground sentries, tower guns, waypoint guards) and the figure asking for a helping
// hand, which the level can be won without.
//
//   wave enemy "<name>"   tag Enemy; the soldier variants and creatures carry a Hit_Relay zone
//                         on the kit's NPC hit layer that passes the player's hits to their AI
//   "Sentry<i>"           tag Enemy: AILook, WeaponController, DamageEnemy (a tower gun also
//                         stands on "Tower<i>" and, with aim assist, carries EnemyLiner)
//   "Guard<i>"            tag Enemy: Enemy_Behaviour on its waypoints in the level's uniform,
//                         DamageEnemy, HitFlinch, DeathFall, GuardDeath, aim assist
//   "Helper"              LookAtPlayer in a trigger volume, its run point beside it
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/level_data.h"
#include "content/soldier_template.h"

namespace rl {

class GameObject;
class Transform;

/// One wave enemy of `kind`, built hidden-ready under `parent` (its wave releases it). The
/// soldier numbers of `params` are read as each kind reads them.
GameObject* BuildWaveEnemy(EnemyKind kind, const SoldierParams& params, Transform* parent);

/// A waypoint guard on its patrol loop in `look` (the soldier's own colours when unset), with
/// its health, hit reactions and, when `aimAssist` is above 0, the pull of the view onto it.
GameObject* BuildGuard(const std::string& name, const GuardData& data,
                       const std::optional<FigureLook>& look, float aimAssist, Transform* world);

/// The sentries, guards and helper the level names, under the level's world (so that they
/// appear, on the navigation mesh, when the world does).
void BuildLevelExtras(const LevelData& level, Transform* world);

/// Ground points the extras stand on (kept free of world props).
std::vector<glm::vec2> ExtraPlacements(const LevelData& level);

}  // namespace rl
