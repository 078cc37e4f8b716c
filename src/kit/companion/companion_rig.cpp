/*
 * Builds a companion soldier in one pass: BuildFigure makes the body, then the components for AI,
 * health, sound, shooting, collision, navigation and following go onto its root, and the
 * CompanionRig hands back a plain pointer to each. CompanionLook supplies the uniform when the
 * options name none. NPCAttack has to be added before the aim point is placed, because the point's
 * height is read from it.
 */
#include "kit/companion/companion_rig.h"

#include "kit/companion/companion_soldier.h"
#include "kit/npc/ai.h"
#include "kit/npc/character_damage.h"
#include "kit/npc/npc_attack.h"
#include "kit/npc/npc_registry.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"

namespace rl {

namespace {
// The body: a soldier's height and girth.
constexpr float kBodyHeight = 1.8f;
constexpr float kBodyRadius = 0.35f;
}  // namespace

FigureLook CompanionLook() {
  FigureLook look = DefaultLook(FigureKind::Soldier);
  look.shirt = {0.30f, 0.37f, 0.47f, 1.0f};
  look.trousers = {0.24f, 0.28f, 0.35f, 1.0f};
  look.gear = {0.20f, 0.24f, 0.30f, 1.0f};
  return look;
}

CompanionRig BuildCompanionRig(const glm::vec3& feet, const CompanionRigOptions& options) {
  CompanionRig rig;
  FigureOptions figure;
  figure.name = options.name;
  figure.look = options.look ? *options.look : CompanionLook();
  const FigureBuild build = BuildFigure(FigureKind::Soldier, options.parent, figure);
  rig.root = build.root;
  rig.animator = build.animator;
  rig.root->transform()->set_position(feet);

  rig.ai = rig.root->AddComponent<AI>();
  rig.ai->factionNum = kCompanionFaction;
  rig.ai->npcRegistryObj = options.registry;

  rig.health = rig.root->AddComponent<CharacterDamage>();
  rig.health->hitPoints = options.hitPoints;

  rig.audio = rig.root->AddComponent<AudioSource>();
  rig.audio->playOnAwake = false;

  GameObject* aim = GameObject::Create("Aim");
  aim->transform()->SetParent(rig.root->transform(), false);
  rig.attack = rig.root->AddComponent<NPCAttack>();
  aim->transform()->localPosition = {0.0f, rig.attack->shotHeight, 0.0f};
  // With a muzzle already set, CompanionSoldier::Start adopts this point instead of creating a
  // second one.
  rig.attack->muzzle = aim;
  rig.attack->inaccuracy = 2.5f;
  // Seconds between the shots of a burst: five shots span four gaps, 0.48 s.
  rig.attack->fireRate = 0.12f;
  rig.attack->range = 60.0f;

  rig.body = rig.root->AddComponent<CapsuleCollider>();
  // Half the height, 0.9, puts the capsule's lower end at the feet, where the root stands.
  rig.body->center = {0.0f, kBodyHeight * 0.5f, 0.0f};
  rig.body->radius = kBodyRadius;
  rig.body->height = kBodyHeight;

  rig.agent = rig.root->AddComponent<NavMeshAgent>();
  rig.agent->radius = kBodyRadius;
  rig.agent->height = kBodyHeight;
  rig.agent->acceleration = 12.0f;
  rig.agent->angularSpeed = 540.0f;

  rig.soldier = rig.root->AddComponent<CompanionSoldier>();
  rig.soldier->leader = options.leader;
  rig.soldier->muzzle = build.Part("Muzzle");
  return rig;
}

}  // namespace rl
