/*
 * Builds projectiles, sets them flying and turns physics contacts into damage reports.
 * BuildProjectile makes one at rest, and Launch then gives it its velocity and owner. Both contact
 * callbacks drop the owner's parts and pass the rest to Report, which counts them and hands them
 * to the DamageBase components on the same object.
 */
#include "kit/launcher/projectile_mover.h"

#include <glm/geometric.hpp>

#include "kit/launcher/damage_base.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {

void ProjectileMover::Launch(const glm::vec3& velocity, GameObject* owner) {
  velocity_ = velocity;
  owner_ = owner;
  // Without a Rigidbody only the stored velocity changes; nothing here moves the object.
  if (Rigidbody* body = gameObject()->GetComponent<Rigidbody>()) body->set_velocity(velocity);
}

void ProjectileMover::Start() {
  if (LifeTime > 0.0f) GameObject::Destroy(gameObject(), LifeTime);
}

bool ProjectileMover::FromOwner(const GameObject& other) const {
  const GameObject* owner = owner_.get();
  if (!owner) return false;
  for (const Transform* t = other.transform(); t; t = t->parent())
    if (t->gameObject() == owner) return true;
  return false;
}

void ProjectileMover::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject();
  if (!go || FromOwner(*go)) return;
  const float speed = glm::length(velocity_);
  // A trigger overlap brings no contact normal, so the reversed launch direction stands in: a
  // velocity of (0, 0, 20) gives (0, 0, -1). At 1e-4 or slower the normal stays zero, which avoids
  // dividing by zero.
  const glm::vec3 back = speed > 1e-4f ? -velocity_ / speed : glm::vec3(0.0f);
  Report({go, &other, transform()->position(), back, true});
}

void ProjectileMover::OnCollisionEnter(const Collision& collision) {
  GameObject* go = collision.gameObject();
  if (!go || FromOwner(*go)) return;
  Report({go, collision.collider.get(), collision.point, collision.normal, false});
}

void ProjectileMover::Report(const ProjectileHit& hit) {
  if (DestroyOnHit && hits_ > 0) return;  // already on its way out
  // Counted before the hooks run, so a damage component that reads hitCount finds this contact
  // included.
  ++hits_;
  lastHit_ = hit.object;
  for (const auto& c : gameObject()->components())
    if (auto* damage = dynamic_cast<DamageBase*>(c.get()); damage && c->alive())
      damage->OnProjectileHit(hit);
  if (DestroyOnHit) GameObject::Destroy(gameObject());
}

void ProjectileMover::Describe(TypeBuilder<ProjectileMover>& t) {
  t.Field("LifeTime", &ProjectileMover::LifeTime)
      .Field("DestroyOnHit", &ProjectileMover::DestroyOnHit)
      .Property("hitCount", [](const ProjectileMover& m) { return m.hitCount(); });
}

RL_REGISTER(ProjectileMover);

GameObject* BuildProjectile(const glm::vec3& position, const glm::quat& rotation,
                            const ProjectileDesc& desc) {
  GameObject* go = GameObject::Create(desc.name);
  // Shots and use rays pass by projectiles; contacts still happen on this layer.
  go->set_layer(kIgnoreRaycastLayer);
  go->transform()->set_position(position);
  go->transform()->set_rotation(rotation);
  auto* look = go->AddComponent<MeshRenderer>();
  look->mesh = MeshKind::Sphere;
  look->material.color = desc.color;
  look->material.unlit = true;
  look->material.emissive = 1.0f;
  // The default radius 0.08 gives a scale of 0.16, and the collider's 0.5 times that is 0.08
  // again.
  go->transform()->localScale = glm::vec3(desc.radius * 2.0f);
  auto* body = go->AddComponent<Rigidbody>();
  body->mass = desc.mass;
  body->useGravity = desc.useGravity;
  body->freezeRotation = true;
  auto* shape = go->AddComponent<SphereCollider>();
  shape->radius = 0.5f;  // the object's scale makes it desc.radius
  shape->isTrigger = desc.trigger;
  // At the default 0, Start sets no removal timer.
  go->AddComponent<ProjectileMover>()->LifeTime = desc.lifeTime;
  return go;
}

}  // namespace rl
