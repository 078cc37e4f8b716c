/*
 * Assembles an enemy soldier from a figure, a navigation agent, sound, AI, hit zones and effects.
 * BuildSoldier opens a scene batch, has BuildSoldierFigure make and dress the body, then adds the
 * behaviour to the figure's root and copies the parameters into Enemy_AI_Human. The FigureBuild is
 * shared by the later steps: AddZones and AddMuzzleFlash look up body parts in it by name.
 * WearUniform works on the parameters alone, so it must run before the build to have an effect.
 */
#include "content/soldier_template.h"

#include <algorithm>

#include "enemies/death_fall.h"
#include "enemies/enemy_body.h"
#include "enemies/hit_flinch.h"
#include "enemies/muzzle_flash.h"
#include "kit/kit_layers.h"
#include "kit/npc/ai.h"
#include "platform/audio_source.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/sounds.h"

namespace rl {

namespace {

using Zone = Enemy_Body::Body_Type;

struct ZoneSpec {
  const char* part;
  Zone zone;
};

// Every part that takes hits, and the zone it stands for. Feet, hands and the rifle take none.
constexpr ZoneSpec kZones[] = {
    {"Head", Zone::Head},
    {"Chest", Zone::Chest},
    {"Spine", Zone::Chest},
    {"Hips", Zone::FullBody},
    {"LeftUpperArm", Zone::FullBody},
    {"RightUpperArm", Zone::FullBody},
    {"LeftLowerArm", Zone::FullBody},
    {"RightLowerArm", Zone::FullBody},
    {"LeftUpperLeg", Zone::Legs},
    {"RightUpperLeg", Zone::Legs},
    {"LeftLowerLeg", Zone::Legs},
    {"RightLowerLeg", Zone::Legs},
};

/// A collider fitted to the part's mesh, in the bone's space.
void FitCollider(GameObject& bone, const FigurePart& part, const FigurePart* helmet) {
  // The radius comes first because the height is clamped to twice its value. A part of 0.12 x 0.3
  // x 0.1 gets radius 0.06 and height 0.3; were it 0.1 tall, the height would rise to 0.12, which
  // is a sphere.
  if (part.meshKind == MeshKind::Capsule) {
    auto* c = bone.AddComponent<CapsuleCollider>();
    c->center = part.center;
    c->radius = std::max(part.size.x, part.size.z) * 0.5f;
    c->height = std::max(part.size.y, 2.0f * c->radius);
    // Direction 1 is the Y axis, the one the height was measured along.
    c->direction = 1;
    return;
  }
  auto* c = bone.AddComponent<BoxCollider>();
  c->center = part.center;
  c->size = part.size;
  if (helmet && helmet->bone) {
    // The head's box reaches up over the helmet, so a shot at the helmet is a head shot.
    const glm::vec3 helmetTop = helmet->bone->transform()->localPosition + helmet->center +
                                glm::vec3(0, helmet->size.y * 0.5f, 0);
    // The underside stays put and the top rises if the helmet reaches higher. A head centred at
    // 0.1 and 0.2 tall spans 0 to 0.2; with the helmet's top at 0.26 the box becomes 0.26 tall,
    // centred at 0.13. The sum for helmetTop is in the head's space as long as the helmet's bone
    // is a direct, unrotated and unscaled child of the head.
    const float bottom = part.center.y - part.size.y * 0.5f;
    const float top = std::max(part.center.y + part.size.y * 0.5f, helmetTop.y);
    c->center.y = (bottom + top) * 0.5f;
    c->size.y = top - bottom;
    c->size.x = std::max(c->size.x, helmet->size.x);
    c->size.z = std::max(c->size.z, helmet->size.z);
  }
}

void AddZones(const FigureBuild& figure) {
  for (const ZoneSpec& z : kZones) {
    const FigurePart* part = figure.Find(z.part);
    // A part the figure lacks is passed over, leaving no collider and no zone for it.
    if (!part || !part->bone) continue;
    GameObject* bone = part->bone;
    bone->set_layer(kNpcHitLayer);
    FitCollider(*bone, *part, z.zone == Zone::Head ? figure.Find("Helmet") : nullptr);
    bone->AddComponent<Enemy_Body>()->Selected_Body_Part = z.zone;
  }
}

/// A kinematic body on the root carries the limb colliders along as the agent walks, so the
/// level's trigger volumes (a hostage, a bomb door) see the soldier come and go.
void CarryZonesAsOneBody(GameObject* root) {
  auto* body = root->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
}

}  // namespace

void WearUniform(SoldierParams& params, std::string_view variation, SoldierKind kind) {
  // Both fields are set together because DressSoldier receives them separately: changing one alone
  // could pair one kind's kit with another kind's uniform.
  params.kind = kind;
  params.look = SoldierUniform(variation, kind);
}

void AddHitReactions(GameObject* root) {
  root->AddComponent<HitFlinch>();
  root->AddComponent<DeathFall>();
}

/// A small glow in front of the muzzle that shows for a moment on every shot.
GameObject* AddMuzzleFlash(const FigureBuild& figure) {
  GameObject* muzzle = figure.Part("Muzzle");
  GameObject* flash = GameObject::Create("MuzzleFlash");
  // Without a "Muzzle" part the flash hangs from the figure's root, so the caller still gets an
  // object to show.
  flash->transform()->SetParent(muzzle ? muzzle->transform() : figure.root->transform(), false);
  flash->transform()->localPosition = {0.0f, 0.0f, 0.08f};
  flash->transform()->localScale = {0.12f, 0.12f, 0.2f};
  auto* glow = flash->AddComponent<MeshRenderer>();
  glow->mesh = MeshKind::Sphere;
  glow->material.color = {1.0f, 0.8f, 0.35f, 1.0f};
  glow->material.emissive = 1.0f;
  glow->material.unlit = true;
  flash->AddComponent<MuzzleFlash>();
  flash->SetActive(false);
  return flash;
}

NavMeshAgent* AddSoldierAgent(GameObject* root, float speed) {
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->radius = 0.5f;
  agent->height = 2.0f;
  agent->angularSpeed = 360.0f;
  agent->speed = speed;
  return agent;
}

FigureBuild BuildSoldierFigure(const SoldierParams& params, Transform* parent) {
  FigureOptions options;
  options.name = params.name;
  options.look = params.look;
  FigureBuild figure = BuildFigure(FigureKind::Soldier, parent, options);
  GameObject* root = figure.root;
  // The figure options take an unset look, but DressSoldier needs a real one, so the default
  // soldier look stands in here.
  DressSoldier(root, params.look ? *params.look : DefaultLook(FigureKind::Soldier), params.kind);
  root->set_tag("Enemy");
  // Set after parenting and in world space, so an offset on the parent does not shift the soldier.
  root->transform()->set_position(params.position);
  root->transform()->set_eulerAngles({0.0f, params.yawDegrees, 0.0f});
  return figure;
}

GameObject* BuildSoldier(const SoldierParams& params, Transform* parent) {
  // Held until the function returns, so the components added below do not awake before their
  // fields are filled in.
  SceneBatch batch;
  const FigureBuild figure = BuildSoldierFigure(params, parent);
  GameObject* root = figure.root;

  AddSoldierAgent(root, params.basic_speed);

  auto* audio = root->AddComponent<AudioSource>();
  audio->playOnAwake = false;

  auto* ai = root->AddComponent<AI>();
  ai->factionNum = 2;

  AddZones(figure);
  CarryZonesAsOneBody(root);

  auto* enemy = root->AddComponent<Enemy_AI_Human>();
  enemy->enemy_alert_Dist = params.enemy_alert_Dist;
  enemy->player_damage_Dist = params.player_damage_Dist;
  enemy->petroling_area = params.petroling_area;
  enemy->firing_dist = params.firing_dist;
  enemy->anger_Threshold = params.anger_Threshold;
  // The agent above was given this same speed, so body and AI start out agreeing on the walking
  // pace.
  enemy->basic_speed = params.basic_speed;
  enemy->player_chase_speed = params.player_chase_speed;
  enemy->fake_chase_speed = params.fake_chase_speed;
  enemy->default_stop_count = params.default_stop_count;
  enemy->ref_enemyStatus = params.status;
  enemy->ref_enemyMode = params.mode;
  enemy->ref_audios = {SoundClip("enemy_shot"), SoundClip("reload")};
  enemy->ref_muzzle = AddMuzzleFlash(figure);
  AddHitReactions(root);
  return root;
}

}  // namespace rl
