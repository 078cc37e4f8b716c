/*
 * Bends three bones over the animated pose after a blow and takes the bend off again. Struck
 * records the blow and starts the clock; LateUpdate then asks weight for the current share and
 * applies it bone by bone. Each bone remembers the rotation found under the bend and the one
 * written last, and comparing the latter with the current rotation tells whether the bone has been
 * posed anew in between.
 */
#include "enemies/hit_flinch.h"

#include <algorithm>
#include <string_view>

#include <glm/geometric.hpp>

#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace rl {

namespace {

// Searches depth first, the root included, and returns the first object of that name, or null.
GameObject* FindBone(GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (Transform* child : root->transform()->children())
    if (GameObject* found = FindBone(child->gameObject(), name)) return found;
  return nullptr;
}

// Eases with no slope at either end, so the bend starts and stops without a jerk: 0.25 gives about
// 0.16, 0.5 gives 0.5.
float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

/// The part of the flinch spent bending; the rest eases back.
constexpr float kRise = 0.3f;

}  // namespace

void HitFlinch::Awake() {
  anim_ = gameObject()->GetComponent<Animator>();
  constexpr std::pair<const char*, float> kBones[] = {
      {"Spine", 0.45f}, {"Chest", 0.45f}, {"Head", 0.6f}};
  for (int i = 0; i < 3; ++i) {
    // A bone that is not found leaves an empty reference, which the later loops skip.
    bones_[i].object = FindBone(gameObject(), kBones[i].first);
    bones_[i].share = kBones[i].second;
  }
}

bool HitFlinch::Dying() const {
  const Animator* a = anim_.get();
  if (!a) return false;
  namespace fs = figure_states;
  const std::string_view s = a->currentStateName();
  return s == fs::kDeath1 || s == fs::kDeath2 || s == fs::kDeath || s == fs::kDeathSpinLeft ||
         s == fs::kDeathSpinRight;
}

void HitFlinch::Struck(const glm::vec3& direction) {
  const float len = glm::length(direction);
  // A direction without length cannot be normalised; such a blow leaves the previous record
  // untouched.
  if (len < 1e-5f) return;
  strikeDir_ = direction / len;
  strikeAt_ = Time::time();
  if (Dying()) return;
  // A blow during a flinch restarts the clock, so the weight drops to 0 and rises again.
  startedAt_ = strikeAt_;
  active_ = true;
}

float HitFlinch::weight() const {
  if (!active_ || duration <= 0.0f) return 0.0f;
  const float t = (Time::time() - startedAt_) / duration;
  if (t >= 1.0f) return 0.0f;
  // With a duration of 0.25 s the peak comes at 0.075 s; at 0.1625 s, t is 0.65 and the weight is
  // back to 0.5.
  return t < kRise ? Smooth(t / kRise) : 1.0f - Smooth((t - kRise) / (1.0f - kRise));
}

void HitFlinch::GiveBack() {
  for (Bone& b : bones_) {
    GameObject* go = b.object.get();
    // Where the animator has posed the bone since, its pose stands; otherwise ours comes off.
    if (go && b.bent && go->transform()->localRotation == b.written)
      go->transform()->localRotation = b.base;
    b.bent = false;
  }
}

void HitFlinch::LateUpdate() {
  if (!active_) return;
  if (Time::frameTime() <= 0.0f) return;  // paused: the pose holds as it is
  const Animator* a = anim_.get();
  const bool over = Time::time() - startedAt_ >= duration;
  if (over || Dying() || (a && !a->isActiveAndEnabled())) {
    GiveBack();
    active_ = false;
    return;
  }
  const float w = weight();
  // Bend about the horizontal axis across the blow, so the top of the body goes with it.
  glm::vec3 flat(strikeDir_.x, 0.0f, strikeDir_.z);
  if (glm::length(flat) < 1e-3f) flat = -transform()->forward();  // from above: doubles over
  // Up crossed with the blow: one along +Z gives the axis +X, and a positive turn about +X carries
  // the top towards +Z.
  const glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::normalize(flat)));
  for (Bone& b : bones_) {
    GameObject* go = b.object.get();
    if (!go) continue;
    Transform* t = go->transform();
    // Where nothing has posed the bone since, the last bend comes off first; otherwise the bends
    // would add up frame after frame.
    if (b.bent && t->localRotation == b.written) t->localRotation = b.base;
    b.base = t->localRotation;
    // At the peak, spine and chest turn 7.2 degrees each and the head 9.6.
    const glm::quat bend = glm::angleAxis(glm::radians(bendDegrees * b.share * w), axis);
    // The axis is in world space, so the bend multiplies the world rotation from the left.
    t->set_rotation(bend * t->rotation());
    // Read back from the transform, not computed, so that the exact comparison in the next frame
    // can hold.
    b.written = t->localRotation;
    b.bent = true;
  }
}

void HitFlinch::Describe(TypeBuilder<HitFlinch>& t) {
  t.Field("duration", &HitFlinch::duration)
      .Field("bendDegrees", &HitFlinch::bendDegrees)
      .Property("weight", [](const HitFlinch& f) { return f.weight(); })
      .Property("flinching", [](const HitFlinch& f) { return f.flinching(); })
      .Op("Struck", &HitFlinch::StruckBy);
}

RL_REGISTER(HitFlinch);

}  // namespace rl
