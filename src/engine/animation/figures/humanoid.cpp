/*
 * Provides the humanoid body's part table, an arm solver, and the poses and clips made for that
 * body. A pose function starts from a base pose, changes some angles, then lets GripRifle or
 * ReachArm work out the arms from points in chest space. HoldPose and KeyPoses write poses into a
 * ClipBuilder, and the leg, arm and recoil helpers overwrite single joints afterwards, so the pose
 * has to be written first. RifleClips combines these steps into the list of rifle motions.
 */
#include "engine/animation/figures/humanoid.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rl::figures {

namespace {

// Body measures (metres). The hips joint stands 0.95 above the feet; the whole figure is
// about 1.85 tall.
constexpr glm::vec3 kLeftShoulder{-0.25f, 0.26f, 0.0f};  // in chest space
constexpr glm::vec3 kRightShoulder{0.25f, 0.26f, 0.0f};
// The part table places the elbow and wrist with these same lengths, so the solver and the
// skeleton agree. Together they give a reach of 0.56.
constexpr float kUpperArm = 0.29f;
constexpr float kLowerArm = 0.27f;
// Where the hands hold the rifle, in the rifle's space (butt at the origin, barrel along +Z).
constexpr glm::vec3 kRightGrip{0.0f, -0.06f, 0.2f};

glm::quat FromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

/// The Euler angles (yaw, then pitch, then roll as RotationKey reads them) of a rotation.
glm::vec3 ToEuler(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
  // For yaw times pitch times roll, this entry is minus the sine of the pitch. The clamp keeps a
  // rounding error just past 1 from turning asin into NaN. Near 90 degrees of pitch either way,
  // the terms used for yaw and roll both approach zero, and the two can no longer be told apart.
  float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
  float y = std::atan2(m[2][0], m[2][2]);
  float z = std::atan2(m[0][1], m[1][1]);
  return glm::degrees(glm::vec3(x, y, z));
}

// Gives the shortest turn from a to b; both must be unit vectors, since the dot product is used as
// a cosine.
glm::quat FromTo(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 c = glm::cross(a, b);
  float d = glm::dot(a, b);
  // Opposite vectors would make the quaternion below all zeros, which cannot be normalised. A half
  // turn about any axis at right angles to a does the job; the second choice of cross product
  // avoids one that is nearly zero when a lies along X.
  if (d < -0.9999f) {
    glm::vec3 axis = std::abs(a.x) < 0.9f ? glm::cross(a, glm::vec3(1, 0, 0))
                                          : glm::cross(a, glm::vec3(0, 0, 1));
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  // Normalising halves the angle: for vectors at 90 degrees, d is 0 and w becomes 0.707, the
  // cosine of 45.
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

std::vector<PartSpec> HumanoidParts(const HumanoidGear& gear) {
  using P = Paint;
  using M = MeshKind;
  // Parents stand before their children, as BuildParts requires. The leg offsets add up to an
  // ankle height of 0.95 - 0.06 - 0.44 - 0.41 = 0.04, and the lying, sitting and kneeling poses
  // are tuned to these lengths.
  std::vector<PartSpec> parts = {
      {"Hips", "", {0, 0.95f, 0}, P::Trousers, M::Box, {0, 0, 0}, {0.34f, 0.16f, 0.2f}},
      {"Spine", "Hips", {0, 0.08f, 0}, P::Shirt, M::Box, {0, 0.1f, 0}, {0.32f, 0.2f, 0.18f}},
      {"Chest", "Spine", {0, 0.2f, 0}, P::Shirt, M::Box, {0, 0.15f, 0}, {0.4f, 0.3f, 0.22f}},
      {"Neck", "Chest", {0, 0.3f, 0}, P::Skin, M::Cylinder, {0, 0.04f, 0}, {0.1f, 0.08f, 0.1f}},
      {"Head", "Neck", {0, 0.08f, 0}, P::Skin, M::Box, {0, 0.12f, 0.01f}, {0.2f, 0.24f, 0.22f}},
      {"LeftUpperArm",
       "Chest",
       kLeftShoulder,
       P::Shirt,
       M::Capsule,
       {0, -0.14f, 0},
       {0.1f, 0.3f, 0.1f}},
      {"LeftLowerArm",
       "LeftUpperArm",
       {0, -kUpperArm, 0},
       P::Shirt,
       M::Capsule,
       {0, -0.13f, 0},
       {0.09f, 0.27f, 0.09f}},
      {"LeftHand",
       "LeftLowerArm",
       {0, -kLowerArm, 0},
       P::Skin,
       M::Box,
       {0, -0.05f, 0},
       {0.07f, 0.1f, 0.05f}},
      {"RightUpperArm",
       "Chest",
       kRightShoulder,
       P::Shirt,
       M::Capsule,
       {0, -0.14f, 0},
       {0.1f, 0.3f, 0.1f}},
      {"RightLowerArm",
       "RightUpperArm",
       {0, -kUpperArm, 0},
       P::Shirt,
       M::Capsule,
       {0, -0.13f, 0},
       {0.09f, 0.27f, 0.09f}},
      {"RightHand",
       "RightLowerArm",
       {0, -kLowerArm, 0},
       P::Skin,
       M::Box,
       {0, -0.05f, 0},
       {0.07f, 0.1f, 0.05f}},
      {"LeftUpperLeg",
       "Hips",
       {-0.1f, -0.06f, 0},
       P::Trousers,
       M::Capsule,
       {0, -0.22f, 0},
       {0.15f, 0.46f, 0.15f}},
      {"LeftLowerLeg",
       "LeftUpperLeg",
       {0, -0.44f, 0},
       P::Trousers,
       M::Capsule,
       {0, -0.21f, 0},
       {0.12f, 0.44f, 0.12f}},
      {"LeftFoot",
       "LeftLowerLeg",
       {0, -0.41f, 0},
       P::Boots,
       M::Box,
       {0, 0, 0.03f},
       {0.11f, 0.08f, 0.2f}},
      {"LeftToes",
       "LeftFoot",
       {0, -0.015f, 0.13f},
       P::Boots,
       M::Box,
       {0, 0, 0.03f},
       {0.1f, 0.05f, 0.07f}},
      {"RightUpperLeg",
       "Hips",
       {0.1f, -0.06f, 0},
       P::Trousers,
       M::Capsule,
       {0, -0.22f, 0},
       {0.15f, 0.46f, 0.15f}},
      {"RightLowerLeg",
       "RightUpperLeg",
       {0, -0.44f, 0},
       P::Trousers,
       M::Capsule,
       {0, -0.21f, 0},
       {0.12f, 0.44f, 0.12f}},
      {"RightFoot",
       "RightLowerLeg",
       {0, -0.41f, 0},
       P::Boots,
       M::Box,
       {0, 0, 0.03f},
       {0.11f, 0.08f, 0.2f}},
      {"RightToes",
       "RightFoot",
       {0, -0.015f, 0.13f},
       P::Boots,
       M::Box,
       {0, 0, 0.03f},
       {0.1f, 0.05f, 0.07f}},
  };
  if (gear.helmet)
    parts.push_back(
        {"Helmet", "Head", {0, 0.2f, 0}, P::Gear, M::Sphere, {0, 0.01f, 0}, {0.26f, 0.16f, 0.28f}});
  if (gear.vest)
    parts.push_back(
        {"Vest", "Chest", {0, 0.14f, 0}, P::Gear, M::Box, {0, 0, 0}, {0.43f, 0.26f, 0.26f}});
  // Gear is appended after the body so that its parents already exist; for the same reason the
  // rifle comes before its magazine and muzzle.
  if (gear.rifle) {
    parts.push_back(
        {"Rifle", "Chest", kRifleRest, P::Weapon, M::Box, {0, 0, 0.4f}, {0.05f, 0.09f, 0.8f}});
    parts.push_back({"Magazine",
                     "Rifle",
                     {0, -0.1f, 0.3f},
                     P::Weapon,
                     M::Box,
                     {0, 0, 0},
                     {0.04f, 0.12f, 0.07f}});
    // Without paint this is a bare point with no mesh. It sits at 0.8, the front end of a rifle
    // box that runs from 0 to 0.8.
    parts.push_back({"Muzzle", "Rifle", {0, 0.01f, 0.8f}});
  }
  if (gear.bomb)
    parts.push_back({"Bomb",
                     "RightHand",
                     {0, -0.11f, 0.03f},
                     P::Weapon,
                     M::Box,
                     {0, 0, 0},
                     {0.16f, 0.1f, 0.12f}});
  return parts;
}

// Solves shoulder and elbow so that the wrist reaches the target. Target and pole are in chest
// space, and the elbow bends towards the pole. It overwrites the two arm entries of that side and
// does not turn the hand.
void ReachArm(BodyPose& pose, bool left, const glm::vec3& target, const glm::vec3& pole) {
  const glm::vec3 shoulder = left ? kLeftShoulder : kRightShoulder;
  const float a = kUpperArm, b = kLowerArm;
  glm::vec3 d = target - shoulder;
  // Keeps the triangle of the two bones solvable. A target beyond 0.56 gives an almost straight
  // arm pointing at it, with the wrist stopping short.
  float len = std::clamp(glm::length(d), 0.05f, a + b - 1e-4f);
  // A target on the shoulder itself has no direction, so the arm is taken to point down.
  glm::vec3 u = glm::length(d) > 1e-5f ? glm::normalize(d) : glm::vec3(0, -1, 0);
  // Law of cosines for the angle at the shoulder. With len 0.4 it is (0.0841 + 0.16 - 0.0729) /
  // 0.232 = 0.74, so the upper arm leaves the line to the target by about 42 degrees.
  float cosA = std::clamp((a * a + len * len - b * b) / (2.0f * a * len), -1.0f, 1.0f);
  // Removes the part of the pole along the arm's line, leaving the sideways direction for the
  // elbow. A pole on that line leaves almost nothing, hence the fallback on the next line.
  glm::vec3 v = pole - glm::dot(pole, u) * u;
  if (glm::length(v) < 1e-4f) v = glm::cross(u, glm::vec3(1, 0, 0));
  v = glm::normalize(v);
  glm::vec3 elbowDir = cosA * u + std::sqrt(1.0f - cosA * cosA) * v;
  glm::vec3 elbow = shoulder + a * elbowDir;
  glm::vec3 hand = shoulder + len * u;
  const glm::vec3 down(0, -1, 0);
  glm::quat upper = FromTo(down, elbowDir);
  // The lower arm's angles are relative to the upper arm, so its direction is first brought into
  // the upper arm's space. Both bones hang along -Y at rest, which is why each turn starts from
  // down.
  glm::quat lower = FromTo(down, glm::inverse(upper) * glm::normalize(hand - elbow));
  (left ? pose.leftUpperArm : pose.rightUpperArm) = ToEuler(upper);
  (left ? pose.leftLowerArm : pose.rightLowerArm) = ToEuler(lower);
}

// Solves the arms from the rifle's placement in the pose, so rifle and riflePos must be final
// before the call; changing either later means calling it again. A negative leftAlong leaves the
// left arm as it was.
void GripRifle(BodyPose& pose, float leftAlong) {
  glm::quat r = FromEuler(pose.rifle);
  ReachArm(pose, false, pose.riflePos + r * kRightGrip, {0.7f, -1.0f, -0.4f});
  if (leftAlong >= 0.0f)
    ReachArm(pose, true, pose.riflePos + r * glm::vec3(0.0f, -0.05f, leftAlong),
             {-0.6f, -1.0f, -0.2f});
}

BodyPose Standing() {
  BodyPose p;
  p.leftUpperArm = {0, 0, -6};
  p.rightUpperArm = {0, 0, 6};
  p.leftLowerArm = p.rightLowerArm = {-12, 0, 0};
  return p;
}

BodyPose CarryPose() {
  BodyPose p = Standing();
  p.chest = {0, 20, 0};
  // Cancels the chest's yaw of 20 degrees, so the face still points ahead.
  p.head = {0, -20, 0};
  p.rifle = {12, -35, 0};
  p.riflePos = kRifleRest;
  GripRifle(p, 0.38f);
  return p;
}

BodyPose AimPose() {
  BodyPose p = Standing();
  p.chest = {0, 15, 0};
  p.head = {5, -15, 6};
  // The yaw of -15 undoes the chest's 15, so the barrel points straight along the body's +Z.
  p.rifle = {0, -15, 0};
  p.riflePos = {0.14f, 0.24f, 0.06f};
  GripRifle(p, 0.38f);
  return p;
}

BodyPose KneelAim() {
  BodyPose p = AimPose();
  p.hipsShift = {0, -0.36f, 0};
  p.spine = {8, 0, 0};
  p.rifle.x -= 8.0f;  // the spine leans forward; the muzzle stays level
  // AimPose solved the arms for the rifle before it was tilted, so they must be solved again.
  GripRifle(p, 0.38f);
  // The left thigh and shin cancel out at -75 and 75, leaving the shin upright, while the right
  // leg adds up to 90, its shin flat behind the body.
  p.leftUpperLeg = {-75, 0, -5};
  p.leftLowerLeg = {75, 0, 0};
  p.rightUpperLeg = {-5, 0, 5};
  p.rightLowerLeg = {95, 0, 0};
  p.rightFoot = {55, 0, 0};
  return p;
}

BodyPose LyingBack() {
  BodyPose p;
  p.hipsShift = {0, -0.83f, -0.3f};
  // The hips and spine together make -90 degrees, which puts the torso flat on its back. The shift
  // leaves the hips 0.12 above the ground.
  p.hips = {-88, 0, 0};
  p.spine = {-2, 0, 0};
  p.head = {10, 25, 0};
  p.leftUpperArm = {0, 0, -75};
  p.leftLowerArm = {-20, 0, 0};
  p.rightUpperArm = {0, 0, 70};
  p.rightLowerArm = {-25, 0, 0};
  p.leftUpperLeg = {0, 0, -8};
  p.leftLowerLeg = {5, 0, 0};
  p.leftFoot = {-15, 0, 0};
  p.rightUpperLeg = {0, 0, 10};
  p.rightLowerLeg = {5, 0, 0};
  p.rightFoot = {-15, 0, 0};
  p.rifle = {-90, 0, 0};
  p.riflePos = {0.45f, 0.1f, -0.05f};
  return p;
}

BodyPose LyingFront() {
  BodyPose p;
  p.hipsShift = {0, -0.85f, 0.45f};
  p.hips = {88, 0, 0};
  p.head = {-25, 50, 0};
  p.leftUpperArm = {0, 0, -140};
  p.leftLowerArm = {0, 0, -20};
  p.rightUpperArm = {0, 0, 110};
  p.rightLowerArm = {0, 0, 30};
  p.leftUpperLeg = {0, 0, -6};
  p.leftLowerLeg = {5, 0, 0};
  p.leftFoot = {60, 0, 0};
  p.rightUpperLeg = {0, 0, 6};
  p.rightLowerLeg = {5, 0, 0};
  p.rightFoot = {60, 0, 0};
  p.rifle = {-90, 0, 90};  // on its side, the magazine clear of the ground
  p.riflePos = {0.45f, 0.3f, 0.05f};
  return p;
}

namespace {
// Pairs a joint's name with its BodyPose member, so KeyPoses can treat all joints in one loop.
struct PoseJoint {
  const char* name;
  glm::vec3 BodyPose::*field;
};
// A rotation added to BodyPose reaches clips only through a row here. Neck, hands and toes have no
// row, so poses never key them.
constexpr PoseJoint kPoseJoints[] = {
    {"Hips", &BodyPose::hips},
    {"Spine", &BodyPose::spine},
    {"Chest", &BodyPose::chest},
    {"Head", &BodyPose::head},
    {"LeftUpperArm", &BodyPose::leftUpperArm},
    {"LeftLowerArm", &BodyPose::leftLowerArm},
    {"RightUpperArm", &BodyPose::rightUpperArm},
    {"RightLowerArm", &BodyPose::rightLowerArm},
    {"LeftUpperLeg", &BodyPose::leftUpperLeg},
    {"LeftLowerLeg", &BodyPose::leftLowerLeg},
    {"LeftFoot", &BodyPose::leftFoot},
    {"RightUpperLeg", &BodyPose::rightUpperLeg},
    {"RightLowerLeg", &BodyPose::rightLowerLeg},
    {"RightFoot", &BodyPose::rightFoot},
    {"Rifle", &BodyPose::rifle},
};
}  // namespace

void HoldPose(ClipBuilder& c, const BodyPose& pose) { KeyPoses(c, {{0.0f, pose}}); }

// Writes rotation keys for every joint in the table and shifts for Hips and Rifle, replacing what
// the clip held for them. Times are fractions of the clip and must rise from key to key, as
// nothing here sorts them.
void KeyPoses(ClipBuilder& c, std::initializer_list<std::pair<float, BodyPose>> keys) {
  for (const PoseJoint& j : kPoseJoints) {
    std::vector<RotationKey> rot;
    for (const auto& [t, pose] : keys) rot.push_back({t, pose.*(j.field)});
    c.RotKeys(j.name, std::move(rot));
  }
  std::vector<OffsetKey> hips, rifle;
  for (const auto& [t, pose] : keys) {
    hips.push_back({t, pose.hipsShift});
    // Poses give the rifle's position in chest space, but the track stores a shift from its rest,
    // so a pose at kRifleRest writes zero.
    rifle.push_back({t, pose.riflePos - kRifleRest});
  }
  c.MoveKeys("Hips", std::move(hips));
  c.MoveKeys("Rifle", std::move(rifle));
}

void WalkLegs(ClipBuilder& c, float stride) {
  for (int side = 0; side < 2; ++side) {
    const std::string s = side == 0 ? "Left" : "Right";
    float phase = side == 0 ? 0.0f : 0.5f;
    // Negative pitch swings a leg forward. With stride 25 the left thigh goes from -25 at the
    // start to 20 at half the cycle; the right one has the same keys half a cycle later.
    c.PitchCycle(s + "UpperLeg", {{0.0f, -stride}, {0.5f, stride * 0.8f}}, phase);
    c.PitchCycle(s + "LowerLeg",
                 {{0.0f, 5}, {0.15f, 15}, {0.45f, 12}, {0.7f, stride * 2.0f}, {0.9f, 12}}, phase);
    c.PitchCycle(s + "Foot", {{0.0f, -5}, {0.2f, -4}, {0.5f, -10}, {0.7f, 0}}, phase);
  }
  // The hips dip twice per cycle, when the legs are furthest apart. This replaces the pose's own
  // hips shift, so a lowered pose would not stay low while walking.
  c.Move("Hips",
         {{0.0f, {0, -0.04f, 0}}, {0.25f, {0, 0, 0}}, {0.5f, {0, -0.04f, 0}}, {0.75f, {0, 0, 0}}});
  // The positive yaw brings the left hip forward at the moment the left leg is forward.
  c.Rot("Hips", {{0.0f, {0, 6, 0}}, {0.5f, {0, -6, 0}}});
}

void RunLegs(ClipBuilder& c) {
  for (int side = 0; side < 2; ++side) {
    const std::string s = side == 0 ? "Left" : "Right";
    float phase = side == 0 ? 0.0f : 0.5f;
    c.PitchCycle(s + "UpperLeg", {{0.0f, -45}, {0.5f, 30}}, phase);
    c.PitchCycle(s + "LowerLeg", {{0.0f, 20}, {0.2f, 35}, {0.45f, 25}, {0.7f, 100}, {0.9f, 45}},
                 phase);
    c.PitchCycle(s + "Foot", {{0.0f, -10}, {0.25f, -15}, {0.45f, 10}, {0.7f, 10}}, phase);
  }
  c.Move("Hips", {{0.0f, {0, -0.03f, 0}},
                  {0.25f, {0, 0.0f, 0}},
                  {0.5f, {0, -0.03f, 0}},
                  {0.75f, {0, 0.0f, 0}}});
  c.Rot("Hips", {{0.0f, {0, 8, 0}}, {0.5f, {0, -8, 0}}});
  // Leans the body into the run and replaces the spine angle of the pose written before.
  c.Hold("Spine", {12, 0, 0});
}

void RunArms(ClipBuilder& c) {
  // At time 0 the left arm is back at 35 while the left leg is forward at -45, so arms and legs
  // swing against each other.
  c.RotCycle("LeftUpperArm", {{0.0f, {35, 0, -8}}, {0.5f, {-45, 0, -8}}}, 0.0f);
  c.RotCycle("RightUpperArm", {{0.0f, {35, 0, 8}}, {0.5f, {-45, 0, 8}}}, 0.5f);
  c.Hold("LeftLowerArm", {-85, 0, 0});
  c.Hold("RightLowerArm", {-85, 0, 0});
  c.Hold("Head", {-8, 0, 0});
}

namespace {

/// Recoil of a shot: the chest kicks back and the rifle slides into the shoulder.
void Recoil(ClipBuilder& c, const BodyPose& base) {
  // The kick is added to the base pose and ends on it again at 0.6, so the body settles before the
  // next shot. In a 0.3 second clip the chest peaks after 0.06 seconds. Call it after HoldPose,
  // whose Chest keys and Rifle shift it replaces.
  glm::vec3 kick = base.chest + glm::vec3(-4, 0, 0);
  c.Rot("Chest", {{0.0f, base.chest}, {0.2f, kick}, {0.6f, base.chest}});
  glm::vec3 shift = base.riflePos - kRifleRest;
  c.Move("Rifle", {{0.0f, shift}, {0.15f, shift + glm::vec3(0, 0.01f, -0.03f)}, {0.6f, shift}});
}

BodyPose RunPose() {
  BodyPose p = Standing();
  p.chest = {0, 15, 0};
  p.head = {-10, -10, 0};
  p.rifle = {-20, -40, 0};
  p.riflePos = {0.2f, 0.12f, 0.15f};
  GripRifle(p, 0.38f);
  return p;
}

BodyPose Idle2Pose() {
  BodyPose p = Standing();
  p.rifle = {60, 0, 0};
  p.riflePos = {0.3f, -0.05f, 0.1f};
  // The right hand alone holds the rifle; the left arm keeps its angles from Standing.
  GripRifle(p, -1.0f);
  return p;
}

BodyPose ReloadPose(const glm::vec3& leftTarget) {
  BodyPose p = Standing();
  p.chest = {0, 15, 0};
  p.head = {25, -10, 0};
  p.rifle = {25, -25, 30};
  p.riflePos = {0.18f, 0.1f, 0.15f};
  GripRifle(p, -1.0f);
  // The left arm is solved for the point passed in, so the stages of a reload differ by this
  // target while the rifle stays still.
  ReachArm(p, true, leftTarget, {-0.6f, -1.0f, -0.2f});
  return p;
}

// Converts a point from the rifle's space to chest space, the space ReachArm expects.
glm::vec3 RiflePoint(const BodyPose& p, const glm::vec3& local) {
  return p.riflePos + FromEuler(p.rifle) * local;
}

// Replaces the hips and the upper and lower legs of a pose and keeps the rest, including feet and
// arms. The roll is mirrored: {-40, 0, 5} gives the left leg a roll of -5 and the right leg 5.
BodyPose Between(BodyPose p, const glm::vec3& shift, const glm::vec3& hips,
                 const glm::vec3& upperLegs, const glm::vec3& lowerLegs) {
  p.hipsShift = shift;
  p.hips = hips;
  p.leftUpperLeg = {upperLegs.x, upperLegs.y, -upperLegs.z};
  p.rightUpperLeg = {upperLegs.x, upperLegs.y, upperLegs.z};
  p.leftLowerLeg = p.rightLowerLeg = lowerLegs;
  return p;
}

/// Left for right: a turn keeps its pitch and flips its yaw and roll.
glm::vec3 Flip(const glm::vec3& e) { return {e.x, -e.y, -e.z}; }

/// The spinning fall onto the left side (see RifleClips).
MotionClipDesc SpinDeath(const BodyPose& carry) {
  ClipBuilder c("DeathSpinLeft", 1.3f, false);
  BodyPose twist = carry;
  twist.chest = {-10, 30, 12};
  twist.head = {-15, 25, 18};
  twist.rifle = {35, -30, 35};
  twist.riflePos = {0.28f, -0.05f, 0.25f};
  GripRifle(twist, -1.0f);
  // The left arm is set by hand, since the grip above was asked to leave it free.
  twist.leftUpperArm = {-35, 0, -55};
  twist.leftLowerArm = {-30, 0, 0};
  twist = Between(twist, {-0.05f, -0.1f, 0}, {0, 40, 10}, {-20, 0, -4}, {35, 0, 0});
  BodyPose falling = twist;
  falling = Between(falling, {-0.25f, -0.45f, 0.0f}, {10, 55, 50}, {-40, 0, 0}, {60, 0, 0});
  falling.leftUpperArm = {-70, 0, -30};
  falling.rightUpperArm = {-40, 0, 40};
  BodyPose lying = Standing();
  lying.hipsShift = {-0.35f, -0.77f, 0.0f};
  // The roll of 86 degrees lays the body on its left side, with the hips 0.95 - 0.77 = 0.18 above
  // the ground.
  lying.hips = {0, 35, 86};
  lying.spine = {6, 0, -4};
  lying.chest = {8, 0, -4};
  lying.head = {10, -10, 35};
  lying.leftUpperArm = {-85, 0, 10};  // the lower arm reaches out along the ground
  lying.leftLowerArm = {-25, 0, 0};
  lying.rightUpperArm = {-35, 0, -25};  // the upper one falls across the body
  lying.rightLowerArm = {-45, 0, 0};
  lying.leftUpperLeg = {-20, 0, 0};
  lying.leftLowerLeg = {40, 0, 0};
  lying.rightUpperLeg = {-50, 0, -6};
  lying.rightLowerLeg = {75, 0, 0};
  lying.leftFoot = lying.rightFoot = {-10, 0, 0};
  lying.rifle = {-90, 0, 0};  // dropped along the body, on the ground beside the chest
  lying.riflePos = {-0.17f, 0.05f, 0.3f};
  KeyPoses(c, {{0.0f, carry}, {0.22f, twist}, {0.6f, falling}, {1.0f, lying}});
  return c.Done();
}

/// A clip's mirror image under another name: left joints play the right ones' keys, every
/// turn flipped, every shift reflected across the figure's middle.
MotionClipDesc MirroredClip(const MotionClipDesc& clip, std::string name) {
  MotionClipDesc m = Renamed(clip, std::move(name));
  // Matches the prefix at position 0 alone, so joints such as Hips or Rifle keep their names.
  auto swapSide = [](std::string joint) {
    if (joint.rfind("Left", 0) == 0) return "Right" + joint.substr(4);
    if (joint.rfind("Right", 0) == 0) return "Left" + joint.substr(5);
    return joint;
  };
  // For a rifle at x = p with rest r, the shift p - r is first negated to r - p; the second loop
  // then takes off 2r, leaving -p - r, the shift that places it at -p.
  for (JointTrack& t : m.tracks) {
    t.joint = swapSide(t.joint);
    for (RotationKey& k : t.rotation) k.euler = Flip(k.euler);
    for (OffsetKey& k : t.offset) k.offset.x = -k.offset.x;
  }
  // The rifle's shift is from its rest on the right of the chest: reflected, it would sit on
  // the left, so the rest's own side is added back twice over.
  for (JointTrack& t : m.tracks)
    if (t.joint == "Rifle")
      for (OffsetKey& k : t.offset) k.offset.x -= 2.0f * kRifleRest.x;
  return m;
}

}  // namespace

std::vector<MotionClipDesc> RifleClips() {
  std::vector<MotionClipDesc> clips;
  const BodyPose carry = CarryPose(), aim = AimPose(), kneel = KneelAim();

  {  // Idle1: breathing with the rifle carried, feet apart.
    ClipBuilder c("Idle1", 3.0f, true);
    HoldPose(c, carry);
    c.Rot("Chest", {{0.0f, carry.chest}, {0.5f, carry.chest + glm::vec3(2.5f, 0, 0)}});
    c.Rot("Head", {{0.0f, carry.head}, {0.5f, carry.head + glm::vec3(3, 8, 0)}});
    // The feet roll back by the 4 degrees the thighs spread, which keeps the soles level.
    c.Hold("LeftUpperLeg", {0, 0, -4}).Hold("LeftFoot", {0, 0, 4});
    c.Hold("RightUpperLeg", {0, 0, 4}).Hold("RightFoot", {0, 0, -4});
    clips.push_back(c.Done());
  }
  {  // Idle2: rifle hanging in the right hand, looking around.
    ClipBuilder c("Idle2", 4.0f, true);
    BodyPose p = Idle2Pose();
    HoldPose(c, p);
    c.Rot("Head", {{0.0f, {0, -35, 0}}, {0.35f, {0, 35, 0}}, {0.7f, {8, 0, 0}}});
    c.Rot("Chest", {{0.0f, {0, -8, 0}}, {0.35f, {0, 8, 0}}, {0.7f, {1, 0, 0}}});
    clips.push_back(c.Done());
  }
  {
    ClipBuilder c("WalkCarryRifle1", 1.0f, true);
    // The pose supplies the upper body and rifle; WalkLegs then replaces the legs and the hips.
    HoldPose(c, carry);
    WalkLegs(c, 25.0f);
    clips.push_back(c.Done());
  }
  {
    ClipBuilder c("WalkAimRifle", 1.1f, true);
    HoldPose(c, aim);
    WalkLegs(c, 18.0f);
    clips.push_back(c.Done());
  }
  {
    ClipBuilder c("RunCarryRifle", 0.7f, true);
    HoldPose(c, RunPose());
    RunLegs(c);
    clips.push_back(c.Done());
  }
  {  // ShotRifle1: standing, feet staggered, one shot per cycle.
    ClipBuilder c("ShotRifle1", 0.3f, true);
    HoldPose(c, aim);
    c.Hold("LeftUpperLeg", {-12, 0, -5}).Hold("LeftLowerLeg", {10, 0, 0});
    c.Hold("RightUpperLeg", {8, 0, 5}).Hold("RightLowerLeg", {8, 0, 0});
    Recoil(c, aim);
    clips.push_back(c.Done());
  }
  {
    ClipBuilder c("CrouchShot 0", 0.3f, true);
    HoldPose(c, kneel);
    Recoil(c, kneel);
    clips.push_back(c.Done());
  }
  {  // Reload: rifle tipped, magazine out, a fresh one from the belt, back to the carry.
    ClipBuilder c("ReloadAssaultRifle", 1.6f, false);
    // This pose is needed just for where the rifle is, so its left hand target does not matter.
    BodyPose lowered = ReloadPose({0, 0, 0});
    // The magazine's centre is at -0.1 and it is 0.12 tall, so -0.16 is its lower end, where the
    // hand takes hold.
    glm::vec3 magazine = RiflePoint(lowered, {0.0f, -0.16f, 0.3f});
    glm::vec3 belt{-0.12f, -0.32f, 0.16f};
    // In a clip of 1.6 seconds the hand is at the magazine after 0.32, at the belt after 0.72 and
    // back after 1.12.
    KeyPoses(c, {{0.0f, aim},
                 {0.2f, ReloadPose(magazine)},
                 {0.45f, ReloadPose(belt)},
                 {0.7f, ReloadPose(magazine)},
                 {1.0f, carry}});
    clips.push_back(c.Done());
  }
  {  // Death1: hit in the chest, knees give, falls on the back.
    ClipBuilder c("Death1", 1.2f, false);
    BodyPose hit = carry;
    hit.chest = {-15, 20, 0};
    hit.head = {-20, -10, 0};
    hit.rifle = {-30, -35, 0};
    // The rifle was tilted after the carry pose had solved the arms, so the grip is solved again
    // to keep both hands on it.
    GripRifle(hit, 0.38f);
    hit = Between(hit, {0, -0.05f, -0.05f}, {0, 0, 0}, {-15, 0, 0}, {30, 0, 0});
    BodyPose falling =
        Between(LyingBack(), {0, -0.45f, -0.2f}, {-45, 0, 0}, {-35, 0, 4}, {45, 0, 0});
    falling.leftUpperArm = {-20, 0, -60};
    falling.rightUpperArm = {-20, 0, 60};
    falling.riflePos = {0.35f, 0.1f, 0.3f};
    falling.rifle = {-50, 20, 40};
    KeyPoses(c, {{0.0f, carry}, {0.25f, hit}, {0.6f, falling}, {1.0f, LyingBack()}});
    clips.push_back(c.Done());
  }
  {  // Death2: drops to the knees and topples forward onto the face.
    ClipBuilder c("Death2", 1.4f, false);
    // Hips, thighs and shins add up to 10 - 40 + 120 = 90 degrees, so the shins lie flat on the
    // ground.
    BodyPose knees = Between(Standing(), {0, -0.45f, 0.05f}, {10, 0, 0}, {-40, 0, 5}, {120, 0, 0});
    knees.spine = {15, 0, 0};
    knees.head = {20, 0, 0};
    knees.leftFoot = knees.rightFoot = {80, 0, 0};
    knees.leftUpperArm = {-20, 0, -10};
    knees.rightUpperArm = {-20, 0, 10};
    knees.leftLowerArm = knees.rightLowerArm = {-20, 0, 0};
    knees.rifle = {40, -20, 0};
    knees.riflePos = {0.25f, -0.15f, 0.25f};
    // The angles again add up to 90, 45 - 25 + 70, so the shins stay down while the body tips
    // forward.
    BodyPose topple = Between(knees, {0, -0.6f, 0.2f}, {45, 0, 0}, {-25, 0, 5}, {70, 0, 0});
    topple.spine = {10, 0, 0};
    topple.leftUpperArm = {-90, 0, -15};
    topple.rightUpperArm = {-90, 0, 15};
    topple.riflePos = {0.4f, 0.1f, 0.2f};
    topple.rifle = {-40, 0, 0};
    KeyPoses(c, {{0.0f, carry}, {0.3f, knees}, {0.65f, topple}, {1.0f, LyingFront()}});
    clips.push_back(c.Done());
  }
  // DeathSpinLeft: struck on the right, the body twists away, the knees give and it spins
  // down onto its left side. DeathSpinRight is its mirror image.
  const MotionClipDesc spin = SpinDeath(carry);
  clips.push_back(spin);
  // Mirroring the finished clip keeps the timing of both falls the same, and a change to SpinDeath
  // reaches both.
  clips.push_back(MirroredClip(spin, "DeathSpinRight"));
  {  // Getting up from the back: sit up, tuck the legs, rise into the carry.
    ClipBuilder c("StandUpFromBack", 2.0f, false);
    // Keeps the hips shift of LyingBack, so the body sits up without sliding.
    BodyPose sit = Between(LyingBack(), {0, -0.83f, -0.3f}, {-20, 0, 0}, {-65, 0, 5}, {5, 0, 0});
    sit.spine = {15, 0, 0};
    sit.chest = {10, 0, 0};
    sit.head = {10, 0, 0};
    sit.leftUpperArm = {-70, 0, -10};
    sit.rightUpperArm = {-70, 0, 10};
    sit.leftLowerArm = sit.rightLowerArm = {-30, 0, 0};
    sit.leftFoot = sit.rightFoot = {0, 0, 0};
    BodyPose crouch = Between(sit, {0, -0.45f, -0.05f}, {25, 0, 0}, {-105, 0, 5}, {119, 0, 0});
    crouch.spine = {10, 0, 0};
    // The leg angles add up to 25 - 105 + 119 = 39, and the foot's -39 brings the soles back to
    // level.
    crouch.leftFoot = crouch.rightFoot = {-39, 0, 0};
    crouch.riflePos = carry.riflePos;
    crouch.rifle = carry.rifle;
    // Starts from the pose that ends Death1 and finishes in the carry pose, which Idle1 is built
    // on. Changing LyingBack or the carry therefore moves both sides of the join together.
    KeyPoses(c, {{0.0f, LyingBack()}, {0.3f, sit}, {0.6f, crouch}, {1.0f, carry}});
    clips.push_back(c.Done());
  }
  {  // Getting up from the belly: push up on the arms, kneel, rise.
    ClipBuilder c("StandUpFromBelly", 2.0f, false);
    BodyPose push = Between(LyingFront(), {0, -0.55f, 0.3f}, {75, 0, 0}, {0, 0, 6}, {5, 0, 0});
    push.leftUpperArm = {-75, 0, -10};
    push.rightUpperArm = {-75, 0, 10};
    push.leftLowerArm = push.rightLowerArm = {-40, 0, 0};
    push.head = {-30, 0, 0};
    BodyPose kneelUp =
        Between(Standing(), {0, -0.45f, 0.05f}, {10, 0, 0}, {-40, 0, 5}, {120, 0, 0});
    kneelUp.leftFoot = kneelUp.rightFoot = {80, 0, 0};
    kneelUp.riflePos = carry.riflePos;
    kneelUp.rifle = carry.rifle;
    // Starts from the pose that ends Death2 and passes through a kneel with the same leg angles as
    // that fall.
    KeyPoses(c, {{0.0f, LyingFront()}, {0.3f, push}, {0.6f, kneelUp}, {1.0f, carry}});
    clips.push_back(c.Done());
  }
  return clips;
}

}  // namespace rl::figures
