#pragma once
// The humanoid body shared by the soldier, the hostage, the bomb planter and
// the rider: its part table, whole-body poses and the cycles their clips are
// made of.
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/animation/figures/figure_kit.h"

namespace rl::figures {

/// What a humanoid carries besides its body.
struct HumanoidGear {
  bool helmet = false;
  bool vest = false;
  bool rifle = false;  ///< "Rifle" on the chest, with "Muzzle" at its barrel's end
  bool bomb = false;   ///< "Bomb" in the right hand
};

std::vector<PartSpec> HumanoidParts(const HumanoidGear& gear);

/// Where the rifle's butt sits on the chest at rest (chest space).
inline constexpr glm::vec3 kRifleRest{0.2f, 0.05f, 0.12f};

/// A whole-body pose: every joint's turn from rest (Euler degrees, see RotationKey) and the
/// hips' shift. The rifle rides on the chest: its turn and its butt's place in chest space.
struct BodyPose {
  glm::vec3 hipsShift{0.0f};
  glm::vec3 hips{0.0f}, spine{0.0f}, chest{0.0f}, head{0.0f};
  glm::vec3 leftUpperArm{0.0f}, leftLowerArm{0.0f}, rightUpperArm{0.0f}, rightLowerArm{0.0f};
  glm::vec3 leftUpperLeg{0.0f}, leftLowerLeg{0.0f}, leftFoot{0.0f};
  glm::vec3 rightUpperLeg{0.0f}, rightLowerLeg{0.0f}, rightFoot{0.0f};
  glm::vec3 rifle{0.0f}, riflePos = kRifleRest;
};

/// Turns both arms so the hands hold the rifle where it is in the pose: the right hand at
/// the grip, the left `leftAlong` metres down the barrel, or (leftAlong < 0) the left arm
/// is left as it is.
void GripRifle(BodyPose& pose, float leftAlong);
/// Turns one arm so its hand reaches a chest-space point, the elbow bent towards `pole`.
void ReachArm(BodyPose& pose, bool left, const glm::vec3& target, const glm::vec3& pole);

BodyPose Standing();    ///< arms relaxed at the sides
BodyPose CarryPose();   ///< rifle across the body, muzzle forward and a little down
BodyPose AimPose();     ///< rifle level at the shoulder, both hands on it
BodyPose KneelAim();    ///< down on the right knee, aiming
BodyPose LyingBack();   ///< where Death1 ends: on the back, arms spread
BodyPose LyingFront();  ///< where Death2 ends: face down, arms ahead

/// Holds every joint of the pose for the whole clip.
void HoldPose(ClipBuilder& c, const BodyPose& pose);
/// Keys every joint through a sequence of whole-body poses.
void KeyPoses(ClipBuilder& c, std::initializer_list<std::pair<float, BodyPose>> keys);

/// A walking cycle of the legs and hips; stride in degrees of thigh swing either way.
void WalkLegs(ClipBuilder& c, float stride);
/// A running cycle of the legs and hips, leaning forward.
void RunLegs(ClipBuilder& c);
/// Arms pumping in time with RunLegs (for figures without a rifle).
void RunArms(ClipBuilder& c);

/// The clips of an armed humanoid: idles, walks, run, standing and kneeling fire, reload,
/// the deaths (backwards, forwards onto the knees, spinning onto either side) and the two
/// get-ups. Names are the soldier's state names.
std::vector<MotionClipDesc> RifleClips();

}  // namespace rl::figures
