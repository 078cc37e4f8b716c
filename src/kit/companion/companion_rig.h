#pragma once
// Building the companion soldier in a scene, so scene builders and tests make the same one:
//
//   "Companion Soldier"  the soldier figure (Animator), faction 1: AI, CharacterDamage,
//   |                    NPCAttack, AudioSource, NavMeshAgent, a CapsuleCollider for its body
//   |                    (enemy projectiles and the player bump into it), CompanionSoldier
//   +- the figure's bones ("Hips", ..., "Rifle" / "Muzzle")
//   +- "Aim"             where its shots leave, turned onto the target for each shot
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/figures.h"

namespace rl {

class AI;
class Animator;
class AudioSource;
class CapsuleCollider;
class CharacterDamage;
class CompanionSoldier;
class GameObject;
class NavMeshAgent;
class NPCAttack;
class NPCRegistry;
class Transform;

struct CompanionRigOptions {
  std::string name = "Companion Soldier";
  /// The parent of the figure (a scene root when null).
  Transform* parent = nullptr;
  /// Whom it follows (the player's root); unset: the object tagged "Player".
  GameObject* leader = nullptr;
  /// The registry it joins (the level's when null).
  NPCRegistry* registry = nullptr;
  float hitPoints = 100.0f;
  /// The uniform; unset: a blue-grey one that tells it apart from the enemy.
  std::optional<FigureLook> look{};
};

struct CompanionRig {
  GameObject* root = nullptr;
  CompanionSoldier* soldier = nullptr;
  AI* ai = nullptr;
  CharacterDamage* health = nullptr;
  NPCAttack* attack = nullptr;
  NavMeshAgent* agent = nullptr;
  Animator* animator = nullptr;
  CapsuleCollider* body = nullptr;
  AudioSource* audio = nullptr;
};

/// The companion's faction in the kit's AI (the player's side).
inline constexpr int kCompanionFaction = 1;

/// The look of the companion's uniform.
FigureLook CompanionLook();

/// Builds the companion standing with its feet at `feet`, facing +Z. Its shot sound is left
/// unset; the scene builder assigns it.
CompanionRig BuildCompanionRig(const glm::vec3& feet, const CompanionRigOptions& options = {});

}  // namespace rl
