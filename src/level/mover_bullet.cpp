/*
 * Steers a homing bullet: the physics step drives it forward and raises its speed, while the frame
 * update turns it toward Target until its heading strays too far from the target's recorded start
 * point. Start records that point once and opens the bullet time on the player's input. Awake has
 * to run before OnEnable, which restores the launch speed that Awake saved.
 */
#include "level/mover_bullet.h"

#include "kit/fps/input_control.h"
#include "level/bullet_zone.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/physics_components.h"
#include "platform/time.h"

namespace rl {

namespace {

InputControl* PlayerInput() {
  Scene_Controller* sc = CurrentLevel();
  GameObject* player = sc ? sc->ref_player.get() : nullptr;
  return player ? player->GetComponent<InputControl>() : nullptr;
}

}  // namespace

void MoverBullet2::Awake() {
  speedTemp = Speed;
  rigidBody = gameObject()->GetComponent<Rigidbody>();
}

// Speed grows during flight, so a bullet enabled again starts from its launch speed.
void MoverBullet2::OnEnable() { Speed = speedTemp; }

void MoverBullet2::Start() {
  StartRoutine(BulletTime());
  if (GameObject* t = Target.get()) targetPos = t->transform()->position();
}

Routine MoverBullet2::BulletTime() {
  if (InputControl* in = PlayerInput()) in->bulletTimePress = true;
  // Counted in real seconds, so a slowed game clock does not stretch the wait. The input is looked
  // up again afterwards because the player may be gone by then.
  co_await WaitRealSeconds(1.0);
  if (InputControl* in = PlayerInput()) in->bulletTimePress = false;
}

void MoverBullet2::FixedUpdate() {
  Rigidbody* body = rigidBody.get();
  if (!body) return;
  if (RigidbodyProjectile) {
    const glm::vec3 v = body->velocity();
    if (glm::length(v) > 0.0f) transform()->LookAt(transform()->position() + v);
  } else {
    body->set_velocity(transform()->forward() * Speed);
  }
  // Tested before adding, so Speed can pass SpeedMax by less than one step's gain. At the
  // defaults, 80 and 80, it stays constant.
  if (Speed < SpeedMax) Speed += SpeedMult * Time::fixedStepTime();
  // Just before impact the camera stays behind to watch it.
  if (Physics::Raycast(transform()->position(), transform()->forward(), 1.0f))
    if (GameObject* cam = bulletCamera.get()) cam->transform()->DetachFromParent();
}

void MoverBullet2::Update() {
  GameObject* target = Target.get();
  if (!target) return;
  const glm::vec3 here = transform()->position();
  const glm::vec3 to = target->transform()->position() - here;
  if (glm::length(to) > 0.0f) {
    const glm::quat look = glm::quatLookAt(glm::normalize(to), glm::vec3(0, 1, 0));
    // quatLookAt looks down -Z; our forward is +Z, so turn it round.
    const glm::quat wanted = look * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    // At Damping 3 a 0.02 s frame closes 6% of the remaining turn. A 0.5 s frame would give 1.5,
    // clamped to 1 so the turn cannot overshoot.
    const float t = std::clamp(Time::frameTime() * Damping, 0.0f, 1.0f);
    transform()->set_rotation(glm::slerp(transform()->rotation(), wanted, t));
  }
  const glm::vec3 toStart = targetPos - here;
  // The default 0.5 is the cosine of 60 degrees, so a heading further off than that ends the
  // homing. Flying straight past the start point turns the cosine negative and ends it too.
  if (glm::length(toStart) > 0.0f &&
      glm::dot(transform()->forward(), glm::normalize(toStart)) < TargetLockDirection)
    Target = nullptr;  // the lock is lost: fly on straight
}

void MoverBullet2::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  BulletZone* zone = other ? other->GetComponent<BulletZone>() : nullptr;
  if (!zone) return;
  zone->HitByBullet(100.0f);
  if (Rigidbody* body = rigidBody.get()) body->isKinematic = true;
}

void MoverBullet2::Describe(TypeBuilder<MoverBullet2>& t) {
  t.Field("Lifetime", &MoverBullet2::Lifetime)
      .Field("Speed", &MoverBullet2::Speed)
      .Field("SpeedMax", &MoverBullet2::SpeedMax)
      .Field("SpeedMult", &MoverBullet2::SpeedMult)
      .Field("TargetLockDirection", &MoverBullet2::TargetLockDirection)
      .Field("Damping", &MoverBullet2::Damping)
      .Field("RigidbodyProjectile", &MoverBullet2::RigidbodyProjectile)
      .Field("bulletCamera", &MoverBullet2::bulletCamera)
      .Field("Target", &MoverBullet2::Target)
      .Field("speedTemp", &MoverBullet2::speedTemp)
      .Field("targetPos", &MoverBullet2::targetPos);
}

RL_REGISTER(MoverBullet2);

}  // namespace rl
