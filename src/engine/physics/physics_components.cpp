// The physics components and the Physics facade: thin calls into the World's PhysicsService.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/physics_service.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/time.h"

namespace rl {
namespace {

// Queries and settings need the service; its absence is said once, then they quietly
// answer nothing.
PhysicsService* ServiceOrWarn(const char* call) {
  PhysicsService* service = PhysicsService::Current();
  // One flag serves all callers and worlds in the process, so only the first failing call is named
  // in the log.
  static bool warned = false;
  if (!service && !warned) {
    warned = true;
    log::Warnf("Physics.", call, ": this world has no physics service (InstallPhysics); ",
               "queries hit nothing");
  }
  return service;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colliders

void Collider::OnEnable() {
  // A collider that a service has already adopted stays with it; otherwise the current world's
  // service adopts it and sets service_ itself.
  PhysicsService* service = service_ ? service_ : PhysicsService::Current();
  if (service) service->ColliderEnabled(*this);
}

void Collider::OnDisable() {
  // The service keeps the record and only switches the physics object off, so enabling again
  // normally needs no rebuild.
  if (service_) service_->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
  if (service_) service_->ColliderDestroyed(*this);
}

Collider::~Collider() {
  // Covers a collider destroyed without OnDestroy. ColliderDestroyed clears service_, as does the
  // service's own destructor, so after either one this does nothing.
  if (service_) service_->ColliderDestroyed(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The service's answer wins even when it is null, as for a character, which never joins a body.
  // The scene walk below serves only colliders not yet adopted.
  if (service_) return service_->AttachedBody(*this);
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::inPhysicsWorld() const { return service_ && service_->InWorld(*this); }

void Collider::Describe(TypeBuilder<Collider>& t) {
  // Each sync compares these with the values last built: a change rebuilds the physics object, or
  // reshapes it in place for a character.
  t.Field("isTrigger", &Collider::isTrigger)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  // The size is the full edge length before world scale: size 2 under scale 3 becomes a half
  // extent of 3.
  t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  // The largest axis scale applies to the radius, so 0.5 under scale (1, 2, 3) becomes 1.5.
  t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  // Direction is 0, 1 or 2 for X, Y or Z, and other values fall back to Y. Height includes the
  // caps and is raised to at least twice the scaled radius.
  t.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  // Changes are noticed only through version and the sum vertices * 3 + triangles. Moving a vertex
  // in place keeps 4 vertices and 6 indices at 18, so such an edit must also change version.
  t.Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles)
      .Field("version", &MeshCollider::version);
}

// ---------------------------------------------------------------------------------------------
// Rigidbody

void Rigidbody::OnEnable() {
  PhysicsService* service = service_ ? service_ : PhysicsService::Current();
  // The first call creates the body and takes over the colliders beneath it; later calls place the
  // existing body at the transform again before switching it on.
  if (service) service->BodyEnabled(*this);
}

void Rigidbody::OnDisable() {
  if (service_) service_->BodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
  // Colliders that belonged to the body are rebuilt as static ones, or under a body further up, if
  // they are still alive.
  if (service_) service_->BodyDestroyed(*this);
}

Rigidbody::~Rigidbody() {
  if (service_) service_->BodyDestroyed(*this);
}

// --- CharacterJoint ---------------------------------------------------------------------------

void CharacterJoint::OnEnable() {
  PhysicsService* service = service_ ? service_ : PhysicsService::Current();
  // This only records the joint. The physics joint is made at the end of a sync, once the bodies
  // it needs are enabled, so isActive stays false until then.
  if (service) service->JointEnabled(*this);
}

void CharacterJoint::OnDisable() {
  // Unlike colliders and bodies, a disabled joint is forgotten and its service_ cleared, so a
  // following OnDestroy or destructor finds nothing to do.
  if (service_) service_->JointDisabled(*this);
}

void CharacterJoint::OnDestroy() {
  if (service_) service_->JointDestroyed(*this);
}

CharacterJoint::~CharacterJoint() {
  if (service_) service_->JointDestroyed(*this);
}

bool CharacterJoint::isActive() const { return service_ && service_->JointActive(*this); }

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
  // With no connectedBody the joint pins its body to a fixed world point. The anchor and
  // enableCollision are read when the physics joint is made, so later edits wait until it is made
  // again.
  t.Field("connectedBody", &CharacterJoint::connectedBody)
      .Field("anchor", &CharacterJoint::anchor)
      .Field("enableCollision", &CharacterJoint::enableCollision);
}

glm::vec3 Rigidbody::velocity() const {
  return service_ ? service_->Velocity(*this) : glm::vec3(0.0f);
}
void Rigidbody::set_velocity(const glm::vec3& v) {
  if (service_) service_->SetVelocity(*this, v);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return service_ ? service_->AngularVelocity(*this) : glm::vec3(0.0f);
}
void Rigidbody::set_angularVelocity(const glm::vec3& w) {
  if (service_) service_->SetAngularVelocity(*this, w);
}

glm::vec3 Rigidbody::position() const {
  // While a MovePosition or MoveRotation is pending, the service returns its target rather than
  // the simulated pose.
  return service_ ? service_->BodyPose(*this).position : gameObject()->transform()->position();
}
glm::quat Rigidbody::rotation() const {
  return service_ ? service_->BodyPose(*this).rotation : gameObject()->transform()->rotation();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // Without a service, or while the body is disabled, the force is dropped rather than kept for
  // later.
  if (service_) service_->AddForce(*this, force, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& at, ForceMode mode) {
  // The service turns a Force or Acceleration into the impulse of one fixed step, so it acts at
  // once instead of through the step.
  if (service_) service_->AddForceAtPosition(*this, force, at, mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& at, float radius,
                                  float upwardsModifier, ForceMode mode) {
  glm::vec3 centre = position();
  float distance = glm::length(centre - at);
  // Distance is measured to the body's position, not to the nearest collider surface. A radius of
  // 0 or less means no limit and no falloff.
  if (radius > 0.0f && distance > radius) return;
  float share = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Lowering the origin tilts the push upwards without changing the falloff. For a blast at (0, 0,
  // 0) with force 10, radius 6 and modifier 4, a body at (3, 0, 0) gets share 0.5 and direction
  // (0.6, 0.8, 0), so the force is (3, 4, 0).
  glm::vec3 from = at - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 away = centre - from;
  float length = glm::length(away);
  // A body at the very centre is thrown straight up.
  glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * force * share, mode);
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  // A null rotation leaves that half of the target alone, so MovePosition and MoveRotation before
  // the same sync combine. The first of them starts from the body's current pose.
  if (service_) service_->MoveBody(*this, &p, nullptr);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (service_) service_->MoveBody(*this, nullptr, &q);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  // Each sync sends changes in these settings to the body, except continuousCollision, which is
  // read only when the body is created.
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("continuousCollision", &Rigidbody::continuousCollision)
      .Property("velocity", [](const Rigidbody& rb) { return rb.velocity(); });
}

// ---------------------------------------------------------------------------------------------
// CharacterController

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
  PhysicsService* service = physicsService();
  // The service also writes the resulting position to the transform and refreshes flags_,
  // grounded_ and velocity_ before it returns.
  return service ? service->MoveCharacter(*this, motion) : kCollidedNone;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
  float dt = Time::frameTime();
  // The grounded state comes from the previous move. Gravity is still added after the reset, so a
  // standing character keeps pressing down: with dt 0.02 and gravity 9.81, fallSpeed_ is 0.1962
  // and the drop about 0.0039.
  if (grounded_) fallSpeed_ = 0.0f;
  fallSpeed_ += std::abs(Physics::gravity().y) * dt;
  // The caller's speed.y is ignored. Move updates grounded_, so the value returned below describes
  // this move.
  Move(glm::vec3(speed.x * dt, -fallSpeed_ * dt, speed.z * dt));
  return grounded_;
}

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
  t.Field("center", &CharacterController::center)
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Property("isGrounded", [](const CharacterController& cc) { return cc.isGrounded(); });
}

// ---------------------------------------------------------------------------------------------
// Contacts and hits

GameObject* Collision::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  // The body's transform comes first, so for a collider on a child object this can differ from the
  // object gameObject() names.
  if (Rigidbody* rb = rigidbody.get()) return rb->transform();
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody.get()) return rb->transform();
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

Transform* RaycastHit::root() const {
  Collider* c = collider.get();
  // Starts from the collider, not the body, and climbs to the top of the hierarchy.
  return c ? c->transform()->root() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The facade

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction q) {
  PhysicsService* s = ServiceOrWarn("Raycast");
  // On a miss, hit keeps whatever the caller had in it, because the service writes it only when
  // something is found.
  return s && s->Raycast(origin, direction, maxDistance, layerMask, q, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction q) {
  PhysicsService* s = ServiceOrWarn("Raycast");
  return s && s->Raycast(origin, direction, maxDistance, layerMask, q, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction q) {
  PhysicsService* s = ServiceOrWarn("RaycastAll");
  if (!s) return {};
  return s->RaycastAll(origin, direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction q) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, std::uint32_t layerMask,
                       QueryTriggerInteraction q) {
  // The direction is passed unnormalised and the length separately as the reach: from (0, 0, 0) to
  // (3, 0, 4) the reach is 5.
  return Raycast(start, end - start, glm::length(end - start), layerMask, q);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                       std::uint32_t layerMask, QueryTriggerInteraction q) {
  return Raycast(start, end - start, hit, glm::length(end - start), layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              std::uint32_t layerMask, QueryTriggerInteraction q) {
  PhysicsService* s = ServiceOrWarn("OverlapSphere");
  if (!s) return {};
  return s->OverlapSphere(center, radius, layerMask, q);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsService* s = ServiceOrWarn("IgnoreLayerCollision")) {
    s->physics().IgnoreLayerCollision(a, b, ignore);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsService* s = ServiceOrWarn("GetIgnoreLayerCollision");
  // Without a service the answer is false, meaning the pair is not ignored.
  return s && s->physics().IsLayerCollisionIgnored(a, b);
}

glm::vec3 Physics::gravity() {
  // Reads the service without the warning, and falls back to the gravity a new world starts with,
  // so SimpleMove still gets a usable value.
  PhysicsService* s = PhysicsService::Current();
  return s ? s->physics().Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::set_gravity(const glm::vec3& g) {
  if (PhysicsService* s = ServiceOrWarn("gravity")) s->physics().SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  PhysicsService* s = PhysicsService::Current();
  // Without a service this reports true.
  return !s || s->queriesHitTriggers();
}

void Physics::set_queriesHitTriggers(bool hit) {
  if (PhysicsService* s = ServiceOrWarn("queriesHitTriggers")) s->set_queriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
  // Queries sync by themselves only once per frame, so a transform moved after the frame's first
  // query needs this call to be seen by later ones.
  if (PhysicsService* s = PhysicsService::Current()) s->SyncTransforms();
}

RL_REGISTER(BoxCollider);
RL_REGISTER(SphereCollider);
RL_REGISTER(CapsuleCollider);
RL_REGISTER(MeshCollider);
RL_REGISTER(CharacterController);
RL_REGISTER(Rigidbody);
RL_REGISTER(CharacterJoint);

}  // namespace rl
