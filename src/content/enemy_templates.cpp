/*
 * Assembles enemies from plain parameter structs: a builder creates a root object or takes a
 * finished figure as the root, places it, adds the movement and AI components and copies the
 * parameters into their fields. Waypoints and centre markers hang on the caller's parent, not on
 * the enemy, so they stay put while it walks. The AI components reach their markers and muzzle
 * flash through the references set here, so a new marker needs both an object and an assignment.
 * AddRagdoll stands apart, working on a figure that is already built.
 */
#include "content/enemy_templates.h"

#include <glm/common.hpp>

#include "enemies/ai_look.h"
#include "enemies/damage.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_human1.h"
#include "enemies/enemy_ai_human2.h"
#include "enemies/enemy_behaviour.h"
#include "enemies/movement_test_creature.h"
#include "enemies/ragdoll_helper.h"
#include "enemies/stair_dismount.h"
#include "kit/launcher/projectile_mover.h"
#include "kit/launcher/weapon_controller.h"
#include "kit/launcher/weapon_launcher.h"
#include "platform/figures.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace rl {

namespace {

// A template because the status and mode enums are looked up inside the AI class being filled. The
// casts are unchecked, so a number in SoldierParams has to name the intended state in both AI
// classes; reordering one enum alone would change what the same parameters mean.
template <class E>
void SetSoldierNumbers(E* e, const SoldierParams& p) {
  e->ref_Alert_Range = p.enemy_alert_Dist;
  e->attacking_Dist = p.firing_dist;
  e->anger_Threshold = p.anger_Threshold;
  e->basic_speed = p.basic_speed;
  e->player_chase_speed = p.player_chase_speed;
  e->fake_chase_speed = p.fake_chase_speed;
  e->default_stop_count = p.default_stop_count;
  e->ref_enemyStatus = static_cast<typename E::enemyStatus>(p.status);
  e->ref_enemyMode = static_cast<typename E::enemyMode>(p.mode);
}

/// Element 0 (the start, never visited) and one marker per place.
std::vector<Ref<GameObject>> Markers(const std::string& name, const glm::vec3& start,
                                     const std::vector<glm::vec3>& at, Transform* parent) {
  std::vector<Ref<GameObject>> out;
  // Runs one step past the number of places to fit the start marker: two places give name0 at the
  // start, name1 at at[0] and name2 at at[1]. An empty list still yields the start marker.
  for (size_t i = 0; i <= at.size(); ++i) {
    GameObject* m = GameObject::Create(name + std::to_string(i));
    if (parent) m->transform()->SetParent(parent, false);
    m->transform()->set_position(i == 0 ? start : at[i - 1]);
    out.push_back(m);
  }
  return out;
}

/// The bones that fall as bodies of their own.
constexpr const char* kRagdollBones[] = {"Hips",          "Spine",         "Chest",
                                         "Head",          "LeftUpperArm",  "RightUpperArm",
                                         "LeftLowerArm",  "RightLowerArm", "LeftUpperLeg",
                                         "RightUpperLeg", "LeftLowerLeg",  "RightLowerLeg"};

}  // namespace

namespace {
// Splits a block into an unscaled holder, which is returned, and a scaled "Mesh" child that
// carries the renderer. Anything hung on the holder therefore keeps its own size and offsets
// instead of being stretched by `size`.
GameObject* Block(const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 size,
                  MeshKind mesh, glm::vec4 color) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->transform()->localPosition = at;
  GameObject* look = GameObject::Create(name + "Mesh");
  look->transform()->SetParent(go->transform(), false);
  look->transform()->localScale = size;
  auto* r = look->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material.color = color;
  return go;
}
}  // namespace

GameObject* BuildSentry(const SentryParams& params, Transform* parent) {
  SceneBatch batch;
  GameObject* root = GameObject::Create(params.name);
  if (parent) root->transform()->SetParent(parent, false);
  root->transform()->set_position(params.position);
  root->transform()->set_eulerAngles({0.0f, params.yawDegrees, 0.0f});
  const glm::vec4 steel{0.30f, 0.32f, 0.34f, 1.0f};
  Block("Head", root->transform(), {0, 0, 0}, {0.6f, 0.4f, 0.6f}, MeshKind::Box, steel);
  GameObject* barrel = Block("Barrel", root->transform(), {0, 0, 0.45f}, {0.12f, 0.12f, 0.6f},
                             MeshKind::Box, {0.1f, 0.1f, 0.11f, 1.0f});
  // The muzzle hangs on the barrel and the barrel on the root, so turning the root swings the
  // firing point with it. Along the root's forward axis it sits at 0.45 + 0.35 = 0.80.
  GameObject* muzzle = GameObject::Create("Muzzle");
  muzzle->transform()->SetParent(barrel->transform(), false);
  muzzle->transform()->localPosition = {0, 0, 0.35f};

  auto* launcher = barrel->AddComponent<WeaponLauncher>();
  launcher->FireRate = params.fireRate;
  launcher->MissileSpeed = params.missileSpeed;
  launcher->Muzzle = muzzle;
  // Copied into a local so that the lambda holds its own float; `params` is the caller's and may
  // be gone by the time a shot is fired.
  const float life = params.projectileLife;
  launcher->Missile = [life](const glm::vec3& at, const glm::quat& turn) {
    GameObject* shot = BuildProjectile(at, turn, {.name = "SentryRound", .lifeTime = life});
    // The same life goes to the projectile and to its Damage, so the two times stay equal when the
    // parameter changes.
    shot->AddComponent<Damage>()->TimeActive = life;
    return shot;
  };
  root->AddComponent<WeaponController>()->WeaponLists = {launcher};
  auto* look = root->AddComponent<AILook>();
  // Cast without a range check: the caller must pass one of the values listed at
  // SentryParams::selectMode.
  look->selectMode = static_cast<AILook::SELECT_MODE>(params.selectMode);
  look->TargetTag = params.targetTags;
  return root;
}

// Keeps walking and facing apart: the root carries the agent, the animator and the state machine,
// while the figure is a child that can turn without turning the root.
GameObject* BuildBehaviourEnemy(const BehaviourEnemyParams& params, Transform* parent) {
  SceneBatch batch;
  GameObject* root = GameObject::Create(params.name);
  if (parent) root->transform()->SetParent(parent, false);
  root->set_tag("Enemy");
  root->transform()->set_position(params.position);
  FigureOptions options;
  options.name = params.name + "_Figure";
  options.look = params.look;
  FigureBuild figure = BuildFigure(FigureKind::Soldier, root->transform(), options);
  DressSoldier(figure.root, params.look ? *params.look : DefaultLook(FigureKind::Soldier),
               SoldierKind::Rifleman);
  // The root's animator poses the figure below it; the figure's own stays still.
  if (figure.animator) figure.animator->set_enabled(false);
  root->AddComponent<Animator>()->set_controller(FigureController(FigureKind::Soldier));
  // The agent's speed is fixed here because BehaviourEnemyParams has no speed of its own.
  AddSoldierAgent(root, 3.5f);
  auto* e = root->AddComponent<Enemy_Behaviour>();
  e->ref_enemy_Child = figure.root;
  // Numbered from 0 with no start marker in front, unlike the lists from Markers, so index 0 here
  // is the first real waypoint.
  for (size_t i = 0; i < params.waypoints.size(); ++i) {
    GameObject* w = GameObject::Create(params.name + "_Waypoint" + std::to_string(i));
    if (parent) w->transform()->SetParent(parent, false);
    w->transform()->set_position(params.waypoints[i]);
    e->ref_petrolingPOS.push_back(w);
  }
  return root;
}

// Works in two passes, bodies first and joints second, so a joint can find the body above it
// whatever the order of kRagdollBones. Bones the figure lacks are skipped in both.
void AddRagdoll(const FigureBuild& figure) {
  for (const char* name : kRagdollBones) {
    const FigurePart* part = figure.Find(name);
    if (!part || !part->bone) continue;
    GameObject* bone = part->bone;
    if (!bone->GetComponent<Collider>()) {
      auto* box = bone->AddComponent<BoxCollider>();
      box->center = part->center;
      // Keeps thin parts from getting a nearly flat collider: a size of 0.20 x 0.01 x 0.30 becomes
      // 0.20 x 0.05 x 0.30.
      box->size = glm::max(part->size, glm::vec3(0.05f));
    }
    auto* body = bone->AddComponent<Rigidbody>();
    // Kinematic bodies follow the animated bones instead of falling; the physics takes a limb over
    // only once this is cleared.
    body->isKinematic = true;
    body->mass = 3.0f;
  }
  // Each limb hangs on the nearest limb above it by a ball joint at its own origin.
  for (const char* name : kRagdollBones) {
    GameObject* bone = figure.Part(name);
    if (!bone || !bone->GetComponent<Rigidbody>()) continue;
    // Climbs past parents that have no body, so a limb whose parent was skipped hangs on its
    // grandparent instead. The climb ends before the figure's root, and a bone that finds no body
    // by then gets no joint: it is the free top of the chain.
    for (Transform* up = bone->transform()->parent(); up && up != figure.root->transform();
         up = up->parent()) {
      if (Rigidbody* above = up->gameObject()->GetComponent<Rigidbody>()) {
        bone->AddComponent<CharacterJoint>()->connectedBody = above;
        break;
      }
    }
  }
  figure.root->AddComponent<RagdollHelper>();
  figure.root->AddComponent<StairDismount>();
}

// Both variants share the figure, the hit reactions and the agent. Human1 returns early, so
// everything after that branch belongs to Human2 alone; shared setup has to go above it.
GameObject* BuildSoldierVariant(SoldierVariant variant, const SoldierParams& params,
                                Transform* parent) {
  SceneBatch batch;
  const FigureBuild figure = BuildSoldierFigure(params, parent);
  GameObject* root = figure.root;
  AddHitReactions(root);
  AddSoldierAgent(root, params.basic_speed);
  if (variant == SoldierVariant::Human1) {
    SetSoldierNumbers(root->AddComponent<Enemy_AI_Human1>(), params);
    return root;
  }
  auto* e = root->AddComponent<Enemy_AI_Human2>();
  SetSoldierNumbers(e, params);
  e->player_damage_Dist = params.player_damage_Dist;
  e->range_area = params.petroling_area;
  // A separate object rather than a child of the soldier: range_area is measured around it, and a
  // centre that moved along with the soldier would let the patrol area drift.
  GameObject* centre = GameObject::Create(params.name + "_Centre");
  if (parent) centre->transform()->SetParent(parent, false);
  centre->transform()->set_position(params.position);
  e->ref_test = centre;
  e->ref_muzzle = AddMuzzleFlash(figure);
  return root;
}

// Both variants get the same body and markers; they part at the AI component. Enemy_AI takes the
// attack and chase numbers, while Movement_Test takes only the patrol speed, the markers and the
// mode.
GameObject* BuildCreature(CreatureVariant variant, const CreatureParams& params,
                          Transform* parent) {
  SceneBatch batch;
  FigureOptions options;
  options.name = params.name;
  FigureBuild figure = BuildFigure(FigureKind::Creature, parent, options);
  GameObject* root = figure.root;
  root->set_tag("Enemy");
  root->transform()->set_position(params.position);
  root->transform()->set_eulerAngles({0.0f, params.yawDegrees, 0.0f});
  auto* body = root->AddComponent<CharacterController>();
  body->radius = 0.4f;
  body->height = 1.0f;
  // Half the height, so the capsule spans 0 to 1.0 above the root and the creature's position is
  // the ground under it.
  body->center = {0.0f, 0.5f, 0.0f};
  auto patrol = Markers(params.name + "_Patrol", params.position, params.patrol, parent);
  auto decoys = Markers(params.name + "_Decoy", params.position, params.decoys, parent);
  const auto status = Enemy_AI::enemyStatus::idle;
  if (variant == CreatureVariant::EnemyAI) {
    auto* e = root->AddComponent<Enemy_AI>();
    e->attacking_Dist = params.attacking_Dist;
    e->anger_Threshold = params.anger_Threshold;
    e->player_chase_speed = params.player_chase_speed;
    e->fake_chase_speed = params.fake_chase_speed;
    e->basic_speed = params.patrol_speed;
    e->ref_Petroling_POS = patrol;
    e->ref_Fake_Targets_POS = decoys;
    e->ref_enemyStatus = status;
    // The mode is written only when aggressive; otherwise the component keeps its own default.
    if (params.aggressive) e->ref_enemyMode = Enemy_AI::enemyMode::aggressive;
    return root;
  }
  auto* e = root->AddComponent<Movement_Test>();
  e->speed = params.patrol_speed;
  e->ref_Petroling_POS = patrol;
  e->ref_Fake_Targets_POS = decoys;
  if (params.aggressive) e->ref_enemyMode = Movement_Test::enemyMode::aggressive;
  return root;
}

}  // namespace rl
