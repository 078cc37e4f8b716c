/*
 * Drives the first-person player from one Update per frame: input is refreshed, bullet time is
 * applied, then look, movement, camera and the use ray run in that order, each building on the one
 * before. Blows take a separate path through TakeBlow, which lowers the hit points, marks the
 * screen, tells the game and may end in Die. Yaw turns the body while pitch, recoil, bob and shake
 * only move the camera object. Once dead is set, the look, move, camera and use steps stop.
 */
#include "kit/fps/fps_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kit/fps/input_control.h"
#include "kit/fps/kit_physics.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "platform/effects.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

namespace {
/// The look sensitivity a fresh install stores: degrees of turn per pixel of look input.
constexpr float kDefaultSensitivity = 0.15f;
/// How fast the recoil kick settles, per second.
constexpr float kRecoilRecovery = 8.0f;
}  // namespace

// ---------------------------------------------------------------------------------- set-up

void FPSPlayer::Start() {
  FightFeedback::Get().health = maximumHitPoints > 0.0f ? hitPoints / maximumHitPoints : 0.0f;
  // References that are already set are kept; the searches only fill the empty ones.
  if (!input) input = gameObject()->GetComponent<InputControl>();
  if (!playerWeapons) playerWeapons = gameObject()->GetComponentInChildren<PlayerWeapons>(true);
  if (!cameraObject)
    if (Transform* cam = transform()->Find("FPS Camera")) cameraObject = cam->gameObject();
  controller_ = gameObject()->GetComponent<CharacterController>();
  // Taken from the placed rotation, because LookStep rebuilds the body's rotation from yaw_ alone
  // and would otherwise snap it to 0.
  yaw_ = transform()->eulerAngles().y;
  if (GameObject* marker = hitMarker.get()) marker->SetActive(false);
}

void FPSPlayer::OnDisable() {
  // A player that leaves mid-slow-motion must not leave the game slowed down.
  if (bulletTimeOn_ && Time::timeScale() == bulletTimeSpeed) Time::set_timeScale(1.0f);
  bulletTimeOn_ = false;
}

Camera* FPSPlayer::camera() const {
  GameObject* cam = cameraObject.get();
  return cam ? cam->GetComponent<Camera>() : nullptr;
}

GameObject* FPSPlayer::useTarget() const { return useTarget_.get(); }

// Places the camera at once instead of waiting for the next Update. CameraStep also advances the
// shake and the zoom, so each call moves those on by one step too.
void FPSPlayer::SetView(float yawDegrees, float pitchDegrees) {
  yaw_ = yawDegrees;
  pitch_ = std::clamp(pitchDegrees, minimumPitch, maximumPitch);
  transform()->set_rotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
  CameraStep();
}

// ---------------------------------------------------------------------------------- health

void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool /*isMeleeAttack*/) {
  if (!attacker) {
    TakeBlow(damage, nullptr);
    return;
  }
  const glm::vec3 from = attacker->position();
  TakeBlow(damage, &from);
}

void FPSPlayer::ApplyDamageFrom(float damage, const glm::vec3& from) { TakeBlow(damage, &from); }

// The one path for all blows. With a reduction of 0.25 a blow of 40 takes 30, so 100 hit points
// become 70, and further blows are ignored until invulnerabilityTime has passed.
void FPSPlayer::TakeBlow(float damage, const glm::vec3* from) {
  if (dead || invulnerable || damage <= 0.0f) return;
  if (Time::time() < invulnerableUntil_) return;
  // The kit's own reduction: the gear absorbs its share of the blow.
  const float amount = damage * (1.0f - std::clamp(damageReduction, 0.0f, 1.0f));
  // A blow absorbed completely leaves no mark and opens no invulnerability window.
  if (amount <= 0.0f) return;
  hitPoints = std::max(0.0f, hitPoints - amount);
  MarkHurt(from);
  // The hook gets the blow after reduction, not capped by the hit points that were left, and runs
  // before Die, so dead is still false inside it.
  KitHooks::Get().playerDamaged(amount);
  invulnerableUntil_ = Time::time() + invulnerabilityTime;
  if (hitPoints <= 0.0f) Die();
}

void FPSPlayer::MarkHurt(const glm::vec3* from) {
  FightFeedback& screen = FightFeedback::Get();
  screen.health = maximumHitPoints > 0.0f ? hitPoints / maximumHitPoints : 0.0f;
  if (!from) {
    screen.MarkHurt(std::numeric_limits<float>::quiet_NaN());  // a blow from nowhere in view
    return;
  }
  // Degrees clockwise from straight ahead, as the screen shows it (the world is left-handed:
  // +X is to the right of +Z).
  const glm::vec3 to = *from - transform()->position();
  const float bearing = glm::degrees(std::atan2(to.x, to.z));
  // Wraps the difference into -180..180, negative to the left. A bearing of 170 with a yaw of -170
  // gives 880, then 160, then -20. The 540 also keeps the sum from going below zero for yaws up to
  // 360, which matters because fmod keeps the sign of its input.
  float rel = std::fmod(bearing - yaw_ + 540.0f, 360.0f) - 180.0f;
  screen.MarkHurt(rel);
}

void FPSPlayer::HealPlayer(float healAmt, bool /*isHungerThirst*/) {
  if (dead || healAmt <= 0.0f) return;
  hitPoints = std::min(maximumHitPoints, hitPoints + healAmt);
  FightFeedback::Get().health = maximumHitPoints > 0.0f ? hitPoints / maximumHitPoints : 0.0f;
}

// Clears the motion by hand because MoveStep no longer runs once dead is set, and velocity() and
// moveSpeed() would keep their last values.
void FPSPlayer::Die() {
  dead = true;
  velocity_ = {0.0f, 0.0f, 0.0f};
  moveSpeed_ = 0.0f;
  if (PlayerWeapons* pw = playerWeapons.get())
    if (WeaponBehavior* w = pw->CurrentWeapon()) w->Holster();
  KitHooks::Get().mouseCapture(false);
}

// Counts in real time, so slow motion does not stretch the marker. A new hit restarts the time
// rather than adding to it.
void FPSPlayer::UpdateHitTime() {
  hitMarkerUntil_ = Time::realtime() + hitMarkerTime;
  if (GameObject* marker = hitMarker.get()) marker->SetActive(true);
}

bool FPSPlayer::hitMarkerShowing() const { return Time::realtime() < hitMarkerUntil_; }

// Kicks add up without a limit here; LookStep lets them settle and CameraStep clamps the resulting
// pitch.
void FPSPlayer::AddRecoil(float degrees) { recoil_ += degrees; }

// ---------------------------------------------------------------------------------- frame

void FPSPlayer::Update() {
  // Comes before the early returns, so the marker still goes away while the player is dead or the
  // game is paused.
  if (GameObject* marker = hitMarker.get())
    if (marker->activeSelf() && !hitMarkerShowing()) marker->SetActive(false);
  InputControl* in = input.get();
  if (!in) return;
  // Makes the input current whichever component updates first; a second call in the same frame
  // does nothing.
  in->Refresh();
  // Runs before the check for death, so a dead player's slow motion still ends when the flag goes
  // off.
  BulletTimeStep(*in);
  // Dead, or paused (time scale 0): the view and the body stay where they are.
  if (dead || Time::timeScale() == 0.0f) return;
  LookStep(*in);
  MoveStep(*in);
  CameraStep();
  UseStep(*in);
}

// If the flag comes on during a pause, only bulletTimeOn_ is set; when the scale is back at 1 the
// second condition slows the game.
void FPSPlayer::BulletTimeStep(InputControl& in) {
  const float scale = Time::timeScale();
  if (in.bulletTimePress) {
    // Slow the game when the flag comes on, and again when a pause that interrupted it ends;
    // a pause itself (time scale 0) is never overridden.
    if (!bulletTimeOn_ || scale == 1.0f) {
      if (scale != 0.0f) Time::set_timeScale(bulletTimeSpeed);
      bulletTimeOn_ = true;
    }
  } else if (bulletTimeOn_) {
    bulletTimeOn_ = false;
    // Only a scale that is still the bullet-time one is undone, so a pause or another scale set
    // meanwhile stays.
    if (scale == bulletTimeSpeed) Time::set_timeScale(1.0f);
  }
}

void FPSPlayer::LookStep(InputControl& in) {
  // Asked for every frame, so a changed setting works at once. At 0.15, a look input of 20 turns
  // the view 3 degrees.
  const float sensitivity = KitHooks::Get().lookSensitivity.CallOr(kDefaultSensitivity);
  yaw_ += in.lookX * sensitivity;
  pitch_ = std::clamp(pitch_ + in.lookY * sensitivity, minimumPitch, maximumPitch);
  yaw_ = std::fmod(yaw_, 360.0f);
  transform()->set_rotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
  // Removes a part of what is left, so the kick settles fast at first and then slowly. At 1/60 s
  // that part is about 0.13; the cap of 1 stops a long frame from overshooting.
  recoil_ = std::max(0.0f, recoil_ - recoil_ * std::min(1.0f, kRecoilRecovery * Time::frameTime()));
}

void FPSPlayer::MoveStep(InputControl& in) {
  const float dt = Time::frameTime();
  const glm::vec2 axes = in.MoveAxes();
  sprinting_ = in.sprintHold && axes.y > 0.0f;
  const float forwardSpeed = axes.y >= 0.0f ? (sprinting_ ? sprintSpeed : walkSpeed) : backSpeed;
  glm::vec3 wish = transform()->forward() * (axes.y * forwardSpeed) +
                   transform()->right() * (axes.x * (sprinting_ ? sprintSpeed : walkSpeed));
  wish.y = 0.0f;
  const float wishSpeed = glm::length(wish);
  // Walking diagonally at 4 and 4 gives a length of about 5.66, scaled back to 4. Going backwards,
  // the cap is still at least walkSpeed, so the slower back speed does not hold down the sidestep.
  const float cap = std::max(forwardSpeed, walkSpeed);
  if (wishSpeed > cap) wish *= cap / wishSpeed;

  CharacterController* cc = controller_.get();
  // Read before Move, so this is the ground state left by the previous move; it decides between
  // jumping and falling.
  const bool wasGrounded = cc ? cc->isGrounded() : true;
  velocity_.x = wish.x;
  velocity_.z = wish.z;
  // Jumps only on the frame the flag comes on. A press in the air is used up, so the player has to
  // let go and press again after landing.
  const bool jump = in.jumpPress && !jumpLatched_;
  jumpLatched_ = in.jumpPress;
  if (wasGrounded) {
    velocity_.y = jump ? jumpSpeed : -1.0f;  // a small push keeps the capsule on slopes
  } else {
    velocity_.y += Physics::gravity().y * gravityMultiplier * dt;
  }
  if (cc) {
    const CollisionFlags flags = cc->Move(velocity_ * dt);
    grounded_ = cc->isGrounded();
    // Drops the upward speed at a ceiling; otherwise the player would hang there until gravity had
    // used it up.
    if ((flags & kCollidedAbove) && velocity_.y > 0.0f) velocity_.y = 0.0f;
  } else {
    // Without a controller there is no falling or jumping: the vertical speed is left out and the
    // player counts as grounded.
    transform()->Translate(glm::vec3(velocity_.x, 0.0f, velocity_.z) * dt);
    grounded_ = true;
  }
  moveSpeed_ = std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z);
  // The phase is in radians, so 1.8 cycles per second become 2.52 when sprinting. Stopping or
  // leaving the ground resets it, which puts the camera back at eye height.
  if (grounded_ && moveSpeed_ > 0.1f)
    bobPhase_ += dt * bobFrequency * (sprinting_ ? 1.4f : 1.0f) * 6.2831853f;
  else
    bobPhase_ = 0.0f;
}

void FPSPlayer::AddShake(float amount) { shake_ = std::clamp(shake_ + amount, 0.0f, 1.0f); }

// Rebuilds the camera's local pose from scratch each call, so bob, kick and shake never pile up in
// the transform.
void FPSPlayer::CameraStep() {
  GameObject* camObj = cameraObject.get();
  if (!camObj) return;
  Transform* cam = camObj->transform();
  const float bob = bobPhase_ > 0.0f ? std::sin(bobPhase_) * bobAmount : 0.0f;
  cam->localPosition = {0.0f, eyeHeight + bob, 0.0f};
  const float kick = std::clamp(viewKick, 0.0f, 1.0f);
  // With a pitch of 10, a recoil of 4 and a viewKick of 0.25 the camera looks at 11 while the full
  // kick is at 14, so hiddenKick_ is 3. Both angles are clamped before they are subtracted, so the
  // aim keeps to the pitch limits too.
  const float viewPitch = std::clamp(pitch_ + recoil_ * kick, minimumPitch, maximumPitch);
  // Where the camera would look with the whole kick: the shots go there.
  hiddenKick_ = std::clamp(pitch_ + recoil_, minimumPitch, maximumPitch) - viewPitch;
  // The camera looks along +Z; a positive pitch looks up, which is a turn about -X.
  cam->localRotation = glm::angleAxis(glm::radians(-viewPitch), glm::vec3(1, 0, 0));
  if (shake_ > 0.0f) {
    // A blast's shock: quick uneven turns that die away with the shake.
    const float t = static_cast<float>(Time::time());
    // Squaring makes the tail soft: full shake turns by up to 2.5 degrees, half shake by about
    // 0.6. At 1.4 per second a full shake lasts about 0.7 s.
    const float a = shake_ * shake_ * 2.5f * kick;
    cam->localRotation =
        cam->localRotation *
        glm::angleAxis(glm::radians(a * std::sin(t * 47.0f)), glm::vec3(1, 0, 0)) *
        glm::angleAxis(glm::radians(a * std::sin(t * 31.0f + 1.7f)), glm::vec3(0, 0, 1));
    cam->localPosition.y += 0.03f * shake_ * kick * std::sin(t * 39.0f);
    shake_ = std::max(0.0f, shake_ - 1.4f * Time::frameTime());
  }

  if (Camera* c = camObj->GetComponent<Camera>()) {
    float target = normalFov;
    if (PlayerWeapons* pw = playerWeapons.get())
      if (WeaponBehavior* w = pw->CurrentWeapon(); w && w->zoomed()) target = w->zoomFov;
    // Uses real time, so scoping is as quick in bullet time. At 12 per second and 1/60 s each
    // frame closes a fifth of the gap, 60 towards 20 going to 52 first; the snap below ends an
    // approach that would otherwise only creep closer.
    const float k = std::min(1.0f, zoomSpeed * Time::realFrameTime());
    c->fieldOfView += (target - c->fieldOfView) * k;
    if (std::abs(c->fieldOfView - target) < 0.05f) c->fieldOfView = target;
  }
}

// Casts from the middle of the view, so it has to follow CameraStep to use this frame's aim. The
// target kept is the object hit, even when the UsableObject sits on a parent.
void FPSPlayer::UseStep(InputControl& in) {
  GameObject* usable = nullptr;
  if (Camera* cam = camera()) {
    const Ray ray = cam->ViewportPointToRay({0.5f, 0.5f});
    if (auto hit = kit::CastRay(ray.origin, ray.direction, useRange, kShotMask, gameObject())) {
      if (hit->object->GetComponentInParent<UsableObject>()) usable = hit->object;
    }
  }
  useTarget_ = usable;
  KitHooks::Get().useTarget(usable != nullptr);
  // One activation per press: holding the button while turning towards something usable does not
  // activate it.
  const bool use = in.useHold && !useLatched_;
  useLatched_ = in.useHold;
  if (use && usable)
    if (UsableObject* u = usable->GetComponentInParent<UsableObject>()) u->ActivateObject(*this);
}

// ApplyDamage and HealPlayer go in through one-argument wrappers, so a blow dealt by that
// operation has no attacker and marks the screen without a direction.
void FPSPlayer::Describe(TypeBuilder<FPSPlayer>& t) {
  t.Field("hitPoints", &FPSPlayer::hitPoints)
      .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
      .Field("damageReduction", &FPSPlayer::damageReduction)
      .Field("invulnerabilityTime", &FPSPlayer::invulnerabilityTime)
      .Field("invulnerable", &FPSPlayer::invulnerable)
      .Field("dead", &FPSPlayer::dead)
      .Field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed)
      .Field("walkSpeed", &FPSPlayer::walkSpeed)
      .Field("sprintSpeed", &FPSPlayer::sprintSpeed)
      .Field("jumpSpeed", &FPSPlayer::jumpSpeed)
      .Field("normalFov", &FPSPlayer::normalFov)
      .Field("bobAmount", &FPSPlayer::bobAmount)
      .Field("viewKick", &FPSPlayer::viewKick)
      .Property("recoil", [](const FPSPlayer& p) { return p.recoil(); })
      .Property("yaw", [](const FPSPlayer& p) { return p.yaw(); })
      .Property("pitch", [](const FPSPlayer& p) { return p.pitch(); })
      .Property("grounded", [](const FPSPlayer& p) { return p.grounded(); })
      .Property("hitMarkerShowing", [](const FPSPlayer& p) { return p.hitMarkerShowing(); })
      .Op("ApplyDamage", &FPSPlayer::ApplyDamageOp)
      .Op("ApplyDamageFrom", &FPSPlayer::ApplyDamageFrom)
      .Op("HealPlayer", &FPSPlayer::HealPlayerOp)
      .Op("UpdateHitTime", &FPSPlayer::UpdateHitTime);
}

RL_REGISTER(FPSPlayer);

}  // namespace rl
