#pragma once
// Switches a humanoid figure with a rigid body on each limb between its animation and a
// physics ragdoll, and blends it back: when the ragdoll ends, the pose it lies in is stored,
// the figure's root is brought to where the body lies (on the ground, turned the way the body
// points), the get-up animation is chosen by which way up the hips face, and the stored pose
// fades into the animation.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class Animator;

/// One transform of the figure and the pose it had when the ragdoll ended.
struct BodyPart {
  Ref<GameObject> transform;
  glm::vec3 storedPosition{0.0f};
  glm::quat storedRotation{1, 0, 0, 0};
};

class RagdollHelper : public Component {
  RL_COMPONENT(RagdollHelper)
 public:
  enum class RagdollState : std::int32_t { animated = 0, ragdolled = 1, blendToAnim = 2 };

  RagdollState state = RagdollState::animated;
  /// Seconds of the fade from the ragdoll pose to the animation.
  float ragdollToMecanimBlendTime = 0.5f;
  /// Seconds after the ragdoll ends during which the root is brought to the body.
  float mecanimToGetUpTransitionTime = 0.05f;
  /// Game time at which the ragdoll ended.
  float ragdollingEndTime = -100.0f;
  glm::vec3 ragdolledHipPosition{0.0f};
  glm::vec3 ragdolledHeadPosition{0.0f};
  glm::vec3 ragdolledFeetPosition{0.0f};  ///< midpoint of the toes
  /// Every transform of the figure, its own first.
  std::vector<BodyPart> bodyParts;
  Ref<Animator> anim;

  /// True in any state but animated.
  bool ragdolled() const { return state != RagdollState::animated; }
  /// true: from animated only, the bodies take over (non-kinematic) and the animator stops.
  /// false: from ragdolled only, the bodies turn kinematic, the pose is stored, the animator
  /// runs again with the get-up bool ("GetUpFromBack" or "GetUpFromBelly") and the blend
  /// begins. Other writes are ignored.
  void set_ragdolled(bool value);
  /// Sets the kinematic flag of every rigid body of the figure.
  void setKinematic(bool newValue);
  /// One step of the blend back to the animation (after the animation has posed the figure).
  /// It clears the get-up bools first, so they last one frame.
  void BlendStep();

  void Start() override;
  /// Runs the blend each frame while blending, from the frame after the ragdoll ended (so the
  /// animator has seen the get-up bool).
  void LateUpdate() override;

  static void Describe(TypeBuilder<RagdollHelper>& t);

 private:
  Transform* Bone(int humanBone) const;
  bool PartOfFigure(const Transform* t) const;
  void AlignRootToBody();

  std::int64_t endFrame_ = -1;
};

}  // namespace rl
