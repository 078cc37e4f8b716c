/*
 * Takes one humanoid through a cycle of animated, ragdolled and blending back, with `state`
 * deciding which switch may happen next. Start gathers the transforms and the animator.
 * set_ragdolled hands the limbs to the physics or takes them back, and on the way back stores the
 * pose they lie in; on later frames LateUpdate runs BlendStep, which mixes that pose into the
 * animated one. Start has to run before a ragdoll ends, since an empty bodyParts leaves nothing to
 * blend and a null anim gives no bones.
 */
#include "enemies/ragdoll_helper.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/animation.h"
#include "platform/physics_components.h"
#include "platform/time.h"

namespace rl {

using State = RagdollHelper::RagdollState;

namespace {
// Parents are appended before their children, and BlendStep needs that order: it sets world
// rotations, and turning a parent later would carry its finished children along. The poses noted
// here are overwritten when a ragdoll ends.
void Collect(Transform* t, std::vector<BodyPart>& out) {
  out.push_back(BodyPart{t->gameObject(), t->position(), t->rotation()});
  for (Transform* child : t->children()) Collect(child, out);
}

glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.0f;
  return v;
}
}  // namespace

void RagdollHelper::Start() {
  bodyParts.clear();
  Collect(transform(), bodyParts);
  anim = gameObject()->GetComponent<Animator>();
}

// Null without an animator, without a humanoid controller or when no object carries the bone's
// name, so a result must be tested before it is used.
Transform* RagdollHelper::Bone(int humanBone) const {
  Animator* a = anim.get();
  return a ? a->GetBoneTransform(static_cast<HumanBodyBones>(humanBone)) : nullptr;
}

// Climbs from t to the top of its hierarchy. The figure's own root counts as part of it, and null
// gives false.
bool RagdollHelper::PartOfFigure(const Transform* t) const {
  for (const Transform* p = t; p; p = p->parent())
    if (p == transform()) return true;
  return false;
}

void RagdollHelper::setKinematic(bool newValue) {
  for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true))
    body->isKinematic = newValue;
}

void RagdollHelper::set_ragdolled(bool value) {
  if (value) {
    if (state != State::animated) return;
    setKinematic(false);
    // Left enabled, the animator would write its pose over the joints that the physics is moving.
    if (Animator* a = anim.get()) a->set_enabled(false);
    state = State::ragdolled;
    return;
  }
  if (state != State::ragdolled) return;
  // 1. Bodies stop simulating; the animator takes over and the blend starts now.
  setKinematic(true);
  ragdollingEndTime = static_cast<float>(Time::time());
  endFrame_ = Time::frameCount();
  if (Animator* a = anim.get()) a->set_enabled(true);
  state = State::blendToAnim;
  // 2. Remember where each body part lies.
  for (BodyPart& part : bodyParts) {
    if (!part.transform) continue;
    // Animator::Update is what poses the joints, so the pose read here is still the one the
    // ragdoll left. It is stored in world space and so stays put when AlignRootToBody moves the
    // root.
    part.storedRotation = part.transform->transform()->rotation();
    part.storedPosition = part.transform->transform()->position();
  }
  // 3. Where the feet, head and hips lie.
  Transform* leftToes = Bone(static_cast<int>(HumanBodyBones::LeftToes));
  Transform* rightToes = Bone(static_cast<int>(HumanBodyBones::RightToes));
  Transform* head = Bone(static_cast<int>(HumanBodyBones::Head));
  Transform* hips = Bone(static_cast<int>(HumanBodyBones::Hips));
  // A point whose bones are missing keeps its earlier value.
  if (leftToes && rightToes)
    ragdolledFeetPosition = 0.5f * (leftToes->position() + rightToes->position());
  if (head) ragdolledHeadPosition = head->position();
  if (hips) ragdolledHipPosition = hips->position();
  // 4. Lying on its back when the hips face upwards; sideways counts as face down.
  if (Animator* a = anim.get()) {
    if (hips && hips->forward().y > 0.0f)
      a->SetBool("GetUpFromBack", true);
    else
      a->SetBool("GetUpFromBelly", true);
  }
}

void RagdollHelper::LateUpdate() {
  if (state == State::blendToAnim && Time::frameCount() > endFrame_) BlendStep();
}

// Shifting the root by the gap between the stored and the animated hips lays the one over the
// other: stored x 3, animated x 2 and root x 1.5 give a root x of 2.5. Only x and z of that point
// are used for the new position.
void RagdollHelper::AlignRootToBody() {
  Transform* hips = Bone(static_cast<int>(HumanBodyBones::Hips));
  if (!hips) return;
  // 3.1 to 3.3: the root under the hips, on the highest ground below that is not the figure.
  const glm::vec3 root = transform()->position() + (ragdolledHipPosition - hips->position());
  // Starting from 0 puts the root at height 0 when no usable hit lies above that.
  float ground = 0.0f;
  for (const RaycastHit& hit : Physics::RaycastAll(root, glm::vec3(0, -1, 0))) {
    Transform* t = hit.transform();
    if (t && !PartOfFigure(t)) ground = std::max(ground, hit.point.y);
  }
  transform()->set_position({root.x, ground, root.z});
  // 3.4: turned the way the body lies.
  Transform* head = Bone(static_cast<int>(HumanBodyBones::Head));
  Transform* leftFoot = Bone(static_cast<int>(HumanBodyBones::LeftFoot));
  Transform* rightFoot = Bone(static_cast<int>(HumanBodyBones::RightFoot));
  // The new position stands even when the turn cannot be worked out.
  if (!head || !leftFoot || !rightFoot) return;
  const glm::vec3 lying = Flat(ragdolledHeadPosition - ragdolledFeetPosition);
  const glm::vec3 standing =
      Flat(head->position() - 0.5f * (leftFoot->position() + rightFoot->position()));
  // A head straight above or below the feet gives no flat direction, and normalizing a zero vector
  // would put NaN into the rotation.
  if (glm::length(lying) < 1e-5f || glm::length(standing) < 1e-5f) return;
  // Both directions are flat, so the turn is about the vertical axis and adds no tilt.
  const glm::quat turn(glm::normalize(standing), glm::normalize(lying));  // from, to
  transform()->set_rotation(transform()->rotation() * turn);
}

void RagdollHelper::BlendStep() {
  // 1. The get-up triggers are spent.
  if (Animator* a = anim.get()) {
    a->SetBool("GetUpFromBelly", false);
    a->SetBool("GetUpFromBack", false);
  }
  // 2. Only while blending.
  if (state != State::blendToAnim) return;
  const float since = static_cast<float>(Time::time()) - ragdollingEndTime;
  // 3. While the get-up transition runs, the root follows the body.
  if (since <= mecanimToGetUpTransitionTime) AlignRootToBody();
  // 4. The ragdoll's share of the pose, 1 down to 0 over the blend time.
  const float blendTime = std::max(ragdollToMecanimBlendTime, 1e-6f);
  // With the default times, 0.3 s after the ragdoll ended gives 1 - 0.25 / 0.5 = 0.5. Before 0.05
  // s the unclamped value is above 1, so the stored pose holds in full; past 0.55 s the clamp
  // gives exactly 0, which the last test relies on.
  const float weight =
      std::clamp(1.0f - (since - mecanimToGetUpTransitionTime) / blendTime, 0.0f, 1.0f);
  // 5. Mix the stored pose into the animated one (position for the hips only).
  Transform* hips = Bone(static_cast<int>(HumanBodyBones::Hips));
  for (BodyPart& part : bodyParts) {
    GameObject* obj = part.transform.get();
    // The root is left out because AlignRootToBody places it, and mixing in its stored pose would
    // undo that.
    if (!obj || obj == gameObject()) continue;
    Transform* t = obj->transform();
    // The other joints are only turned and keep their animated local positions, so limbs do not
    // stretch during the mix.
    if (t == hips) t->set_position(glm::mix(t->position(), part.storedPosition, weight));
    t->set_rotation(glm::slerp(t->rotation(), part.storedRotation, weight));
  }
  // 6. Fully animated again.
  if (weight == 0.0f) state = State::animated;
}

void RagdollHelper::Describe(TypeBuilder<RagdollHelper>& t) {
  using R = RagdollHelper;
  t.Field("state", &R::state)
      .Field("ragdollToMecanimBlendTime", &R::ragdollToMecanimBlendTime)
      .Field("mecanimToGetUpTransitionTime", &R::mecanimToGetUpTransitionTime)
      .Field("ragdollingEndTime", &R::ragdollingEndTime)
      .Field("ragdolledHipPosition", &R::ragdolledHipPosition)
      .Field("ragdolledHeadPosition", &R::ragdolledHeadPosition)
      .Field("ragdolledFeetPosition", &R::ragdolledFeetPosition)
      .Property("bodyParts", [](const R& r) { return static_cast<int>(r.bodyParts.size()); })
      .Field("anim", &R::anim)
      .Property("ragdolled", [](const R& r) { return r.ragdolled(); })
      .Op("set_ragdolled", &R::set_ragdolled)
      .Op("setKinematic", &R::setKinematic)
      .Op("BlendStep", &R::BlendStep);
}

RL_REGISTER(RagdollHelper);

}  // namespace rl
