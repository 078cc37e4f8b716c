#include "content/level_enemies.h"

#include <cmath>
#include <string>

#include "content/enemy_templates.h"
#include "enemies/ai_look.h"
#include "enemies/damage.h"
#include "enemies/death_fall.h"
#include "enemies/detach_on_start.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_human1.h"
#include "enemies/enemy_ai_human2.h"
#include "enemies/enemy_behaviour.h"
#include "enemies/enemy_liner.h"
#include "enemies/guard_death.h"
#include "enemies/hit_relay.h"
#include "enemies/look_at_player.h"
#include "enemies/movement_test_creature.h"
#include "enemies/ragdoll_on_death.h"
#include "kit/kit_layers.h"
#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/game_object.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace rl {

namespace {

glm::vec3 OnGround(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

/// The least one hit does: a figure falls to two, as a soldier to two shots in the chest; a
/// gun's armour takes three.
constexpr float kBodyHit = 50.0f;
constexpr float kGunHit = 34.0f;

/// A solid zone on the kit's NPC hit layer that passes every hit to `receiver`.
GameObject* RelayZone(GameObject* owner, Component* receiver, glm::vec3 centre, glm::vec3 size,
                      float minimum) {
  GameObject* zone = GameObject::Create("HitZone");
  zone->transform()->SetParent(owner->transform(), false);
  zone->set_layer(kNpcHitLayer);
  auto* box = zone->AddComponent<BoxCollider>();
  box->center = centre;
  box->size = size;
  auto* relay = zone->AddComponent<Hit_Relay>();
  relay->receiver = receiver;
  relay->minimum = minimum;
  return zone;
}

/// Carries an agent-driven enemy's colliders as one body, so trigger volumes see it.
void KinematicRoot(GameObject* root) {
  auto* body = root->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
}

/// The figure parts of a built soldier, found by name below its root (for AddRagdoll: every
/// part it needs already has its collider).
void CollectParts(Transform* t, FigureBuild& figure) {
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    FigurePart part;
    part.name = child->gameObject()->name();
    part.bone = child->gameObject();
    figure.parts.push_back(part);
    CollectParts(child, figure);
  }
}

FigureBuild FigureOf(GameObject* root) {
  FigureBuild figure;
  figure.root = root;
  CollectParts(root->transform(), figure);
  return figure;
}

/// The markers a variant or creature leaves beside itself (its centre, its waypoints) move out
/// of the wave's group, whose direct children are counted as the wave's enemies.
void MoveMarkersOut(const std::string& name, Transform* parent) {
  if (!parent) return;
  GameObject* holder = GameObject::Find("EnemyMarkers");
  if (!holder) holder = GameObject::Create("EnemyMarkers");
  std::vector<Transform*> markers;
  for (int i = 0; i < parent->childCount(); ++i) {
    Transform* t = parent->GetChild(i);
    if (t->gameObject()->name().rfind(name + "_", 0) == 0) markers.push_back(t);
  }
  for (Transform* t : markers) t->SetParent(holder->transform(), true);
}

GameObject* Ragdoll(const SoldierParams& params, Transform* parent) {
  GameObject* root = BuildSoldier(params, parent);
  // Every limb gets a body of its own; the one that carried them all would fall with them.
  if (auto* carrier = root->GetComponent<Rigidbody>()) GameObject::DestroyNow(carrier);
  // It falls as its limbs fall, not by a chosen animation.
  if (auto* fall = root->GetComponent<DeathFall>()) GameObject::DestroyNow(fall);
  AddRagdoll(FigureOf(root));
  root->AddComponent<Ragdoll_On_Death>();
  return root;
}

GameObject* Variant(SoldierVariant variant, const SoldierParams& params, Transform* parent) {
  GameObject* root = BuildSoldierVariant(variant, params, parent);
  Component* ai = variant == SoldierVariant::Human1
                      ? static_cast<Component*>(root->GetComponent<Enemy_AI_Human1>())
                      : static_cast<Component*>(root->GetComponent<Enemy_AI_Human2>());
  RelayZone(root, ai, {0, 0.95f, 0}, {0.6f, 1.9f, 0.45f}, kBodyHit);
  KinematicRoot(root);
  MoveMarkersOut(params.name, parent);
  root->AddComponent<Detach_On_Start>();
  return root;
}

/// A creature patrols a ring of four points round where it starts and darts to the points
/// between them when it breaks off an attack.
GameObject* Creature(CreatureVariant variant, const SoldierParams& params, Transform* parent) {
  CreatureParams c;
  c.name = params.name;
  c.position = params.position;
  c.yawDegrees = params.yawDegrees;
  const float r = std::max(3.0f, params.petroling_area);
  for (int i = 0; i < 4; ++i) {
    const float a = glm::radians(90.0f * i);
    const float b = a + glm::radians(45.0f);
    c.patrol.push_back(params.position + glm::vec3(std::cos(a) * r, 0, std::sin(a) * r));
    c.decoys.push_back(params.position + glm::vec3(std::cos(b) * r, 0, std::sin(b) * r) * 0.8f);
  }
  c.anger_Threshold = params.anger_Threshold;
  c.player_chase_speed = params.player_chase_speed;
  c.fake_chase_speed = params.fake_chase_speed;
  c.patrol_speed = params.basic_speed;
  GameObject* root = BuildCreature(variant, c, parent);
  // The body that moves it is the one shots hit.
  root->set_layer(kNpcHitLayer);
  Component* ai = variant == CreatureVariant::EnemyAI
                      ? static_cast<Component*>(root->GetComponent<Enemy_AI>())
                      : static_cast<Component*>(root->GetComponent<Movement_Test>());
  auto* relay = root->AddComponent<Hit_Relay>();
  relay->receiver = ai;
  relay->minimum = kBodyHit;
  MoveMarkersOut(params.name, parent);
  root->AddComponent<Detach_On_Start>();
  return root;
}

GameObject* Block(const std::string& name, Transform* parent, glm::vec3 at, glm::vec3 size,
                  glm::vec4 colour, bool solid) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->localPosition = at;
  go->transform()->localScale = size;
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = MeshKind::Box;
  r->material.color = colour;
  if (solid) go->AddComponent<BoxCollider>();
  return go;
}

void AimAssist(GameObject* root, float speed) {
  if (speed > 0.0f) root->AddComponent<EnemyLiner>()->RotationSpeed = speed;
}

constexpr float kTowerHeight = 4.0f;
/// Seconds between a tower gun's rounds: one in the player's reach hurts, but gives time to
/// answer it.
constexpr float kTowerFireRate = 1.2f;

void Sentry(const SentryData& data, int index, float aimAssist, Transform* world) {
  const std::string n = std::to_string(index + 1);
  if (data.tower) {
    // A plain column the gun stands on; solid, so it is cover as well.
    Block("Tower" + n, world, OnGround(data.at, kTowerHeight * 0.5f - 0.35f),
          {1.4f, kTowerHeight - 0.7f, 1.4f}, {0.36f, 0.34f, 0.3f, 1.0f}, true);
  }
  SentryParams p;
  p.name = "Sentry" + n;
  p.position = OnGround(data.at, data.tower ? kTowerHeight : 0.8f);
  p.yawDegrees = data.yaw;
  p.selectMode = data.tower ? 0 : 1;  // the tower aims; the ground sentry sweeps
  p.fireRate = kTowerFireRate;        // (a sweeping sentry fires at its own fixed rate)
  GameObject* root = BuildSentry(p, world);
  root->set_tag("Enemy");  // the crosshair warns over it
  root->AddComponent<Detach_On_Start>();
  if (!data.tower)
    Block("Base", root->transform(), {0, -0.45f, 0}, {0.5f, 0.5f, 0.5f},
          {0.22f, 0.24f, 0.25f, 1.0f}, false);
  auto* health = root->AddComponent<DamageEnemy>();
  RelayZone(root, health, {0, 0, 0}, {0.7f, 0.5f, 0.7f}, kGunHit);
  if (data.tower) AimAssist(root, aimAssist);
}

/// Stands in a trigger volume; a player who stays until the helping loader fills sends it
/// running to its point, where it is taken away.
void Helper(const HelperData& data, Transform* world) {
  GameObject* root = GameObject::Create("Helper");
  if (world) root->transform()->SetParent(world, false);
  root->transform()->set_position(OnGround(data.at, 0.02f));
  root->set_layer(kIgnoreRaycastLayer);
  auto* zone = root->AddComponent<SphereCollider>();
  zone->isTrigger = true;
  zone->radius = 2.5f;
  auto* mat = root->AddComponent<MeshRenderer>();  // the mat it waits on; hidden as it runs
  mat->mesh = MeshKind::Plane;
  mat->material.color = glm::vec4(0.3f, 0.45f, 0.55f, 1.0f);
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->speed = 4.5f;
  agent->baseOffset = 0.02f;
  FigureBuild figure = BuildFigure(FigureKind::Hostage, root->transform());
  GameObject* dest = GameObject::Create("HelperRunPoint");
  if (world) dest->transform()->SetParent(world, false);
  dest->transform()->set_position(OnGround(data.runTo));
  auto* look = root->AddComponent<LookAtPlayer>();
  look->ref_anim = figure.animator;
  look->ref_agent = agent;
  look->ref_fakeDest = dest;
  look->destroyTime = data.destroyTime;
}

}  // namespace

GameObject* BuildWaveEnemy(EnemyKind kind, const SoldierParams& params, Transform* parent) {
  SceneBatch batch;
  switch (kind) {
    case EnemyKind::Soldier:
      return BuildSoldier(params, parent);
    case EnemyKind::Ragdoll:
      return Ragdoll(params, parent);
    case EnemyKind::Soldier1:
      return Variant(SoldierVariant::Human1, params, parent);
    case EnemyKind::Soldier2:
      return Variant(SoldierVariant::Human2, params, parent);
    case EnemyKind::Creature:
      return Creature(CreatureVariant::EnemyAI, params, parent);
    case EnemyKind::Swimmer:
      return Creature(CreatureVariant::MovementTest, params, parent);
  }
  return BuildSoldier(params, parent);
}

GameObject* BuildGuard(const std::string& name, const GuardData& data,
                       const std::optional<FigureLook>& look, float aimAssist, Transform* world) {
  SceneBatch batch;
  BehaviourEnemyParams p;
  p.name = name;
  p.position = OnGround(data.waypoints.front());
  for (glm::vec2 w : data.waypoints) p.waypoints.push_back(OnGround(w));
  p.look = look;
  GameObject* root = BuildBehaviourEnemy(p, world);
  // Struck, it flinches and falls with the blow like any soldier; the figure, turned to the
  // player apart from the walking root, is what the blow is read against.
  AddHitReactions(root);
  if (auto* fall = root->GetComponent<DeathFall>())
    fall->facing = root->GetComponent<Enemy_Behaviour>()->ref_enemy_Child;
  auto* health = root->AddComponent<DamageEnemy>();
  root->AddComponent<GuardDeath>();
  RelayZone(root, health, {0, 0.95f, 0}, {0.6f, 1.9f, 0.45f}, kBodyHit);
  KinematicRoot(root);
  AimAssist(root, aimAssist);
  root->AddComponent<Detach_On_Start>();
  return root;
}

void BuildLevelExtras(const LevelData& level, Transform* world) {
  SceneBatch batch;
  for (size_t i = 0; i < level.sentries.size(); ++i)
    Sentry(level.sentries[i], static_cast<int>(i), level.aimAssist, world);
  for (size_t i = 0; i < level.guards.size(); ++i)
    BuildGuard("Guard" + std::to_string(i + 1), level.guards[i],
               SoldierUniform(level.variation, SoldierKind::Rifleman), level.aimAssist, world);
  if (level.helper) Helper(*level.helper, world);
}

std::vector<glm::vec2> ExtraPlacements(const LevelData& level) {
  std::vector<glm::vec2> out;
  for (const SentryData& s : level.sentries) out.push_back(s.at);
  for (const GuardData& g : level.guards)
    out.insert(out.end(), g.waypoints.begin(), g.waypoints.end());
  if (level.helper) {
    out.push_back(level.helper->at);
    out.push_back(level.helper->runTo);
  }
  return out;
}

}  // namespace rl
