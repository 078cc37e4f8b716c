/*
 * Runs a gun that alternates between picking a target and acting on it. While the target reference
 * is null, Update spends the frame in PickTarget, which sets the target, the launcher index and
 * the pick time together; otherwise it runs the step of the selected mode. ShootTargetStep clears
 * an expired target, which sends the next frame back to picking.
 */
#include "enemies/ai_look.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_common.h"
#include "kit/fps/fps_player.h"
#include "kit/launcher/weapon_controller.h"
#include "kit/launcher/weapon_launcher.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rl {

using Mode = AILook::SELECT_MODE;

namespace {
/// Where the nearest search starts for every tag.
constexpr double kFarAway = 2147483648.0;

/// A normalised linear blend of two rotations, the short way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  // A quaternion and its negative are the same rotation; flipping one when the dot product is
  // negative keeps the blend on the shorter arc.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(glm::lerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}
}  // namespace

void AILook::Start() {
  weapon = gameObject()->GetComponent<WeaponController>();
  // The mode is looked at once here, so a later switch to AutoFire leaves the launcher's own rate
  // in place.
  if (selectMode != Mode::AutoFire) return;
  WeaponLauncher* launcher = gameObject()->GetComponent<WeaponLauncher>();
  if (!launcher) launcher = gameObject()->GetComponentInChildren<WeaponLauncher>();
  weaponLauncher = launcher;
  if (launcher) launcher->FireRate = kAutoFireRate;
}

void AILook::Fire() {
  if (WeaponController* w = weapon.get()) w->LaunchWeapon(indexWeapon);
}

void AILook::Update() {
  GameObject* aim = target.get();
  if (!aim) {
    PickTarget();
    return;
  }
  switch (selectMode) {
    case Mode::None:
      Fire();
      break;
    case Mode::AutoFire:
      // The step is per frame, not scaled by time: 60 frames turn the gun 90 degrees.
      transform()->Rotate({0.0f, kSweepDegreesPerFrame, 0.0f});
      Fire();
      break;
    case Mode::ShootTarget:
      ShootTargetStep(*aim);
      break;
  }
}

void AILook::ShootTargetStep(GameObject& aim) {
  Scene_Controller* level = CurrentLevel();
  FPSPlayer* player = level ? level->ref_FPSPlayer.get() : nullptr;
  // Without a level or player the gun neither turns nor fires, and it keeps its target.
  if (!player) return;
  // 1. How far the player is.
  const glm::vec3 here = transform()->position();
  distance = glm::distance(here, player->transform()->position());
  // 2. Only while the player is near.
  if (distance >= kPlayerRange) return;
  const glm::vec3 toTarget = aim.transform()->position() - here;
  // Each frame covers a share of what remains, so the turn slows near its end: a frame of 0.02 s
  // covers 3 x 0.02 = 6 percent. Nlerp caps the share at 1 on very long frames.
  transform()->set_rotation(
      Nlerp(transform()->rotation(), LookRotation(toTarget), Time::frameTime() * kTurnRate));
  // The length test avoids normalising a zero vector when gun and target coincide. The cone is
  // measured after this frame's turn.
  if (glm::length(toTarget) > 1e-6f &&
      glm::dot(glm::normalize(toTarget), transform()->forward()) > kFireCone)
    Fire();
  // Reached only with the player in range, so an expired target is kept until the player returns.
  if (Time::time() > static_cast<double>(timeAIattack) + kRetargetSeconds) target = nullptr;
}

void AILook::PickTarget() {
  const glm::vec3 here = transform()->position();
  const int launchers = weapon ? weapon->launcherCount() : 0;
  // The nearest is sought afresh for every tag, so the last tag that has objects wins.
  for (const std::string& tag : TargetTag) {
    double nearest = kFarAway;
    for (GameObject* candidate : GameObject::FindAllWithTag(tag)) {
      const double d = glm::distance(here, candidate->transform()->position());
      // On equal distances the first candidate found stays.
      if (d >= nearest) continue;
      nearest = d;
      target = candidate;
      indexWeapon = Random::Range(0, launchers);
      timeAIattack = static_cast<float>(Time::time());
    }
  }
}

void AILook::Describe(TypeBuilder<AILook>& t) {
  t.Field("selectMode", &AILook::selectMode)
      .Field("weaponLauncher", &AILook::weaponLauncher)
      .Field("TargetTag", &AILook::TargetTag)
      .Field("indexWeapon", &AILook::indexWeapon)
      .Field("target", &AILook::target)
      .Field("weapon", &AILook::weapon)
      .Field("timeAIattack", &AILook::timeAIattack)
      .Field("distance", &AILook::distance);
}

RL_REGISTER(AILook);

}  // namespace rl
