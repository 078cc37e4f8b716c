// The task figures on a humanoid body: the hostage, the bomb planter and the
// rider of the helicopter intro.
#include "engine/animation/figures/figure_defs.h"
#include "engine/animation/figures/humanoid.h"

namespace rl::figures {

namespace {

// Returns a copy of the first clip with this name. A name that matches nothing gives a
// default-made description and no error, and Renamed still puts the new name on it, so a misspelt
// name in RiderDef passes silently here.
MotionClipDesc Find(const std::vector<MotionClipDesc>& clips, const char* name) {
  for (const auto& c : clips)
    if (c.name == name) return c;
  return MotionClipDesc{};
}

/// Down on both knees, hands laced behind the head, trembling a little.
MotionClipDesc HostageIdle() {
  ClipBuilder c("Idle", 3.0f, true);
  BodyPose p = Standing();
  // The drop brings the knees to the ground: hips at 0.95 - 0.4 = 0.55, leg joint 0.06 lower, and
  // a 0.44 thigh that is almost upright leaves the knee about 0.06 up, the radius of the lower
  // leg's capsule.
  p.hipsShift = {0, -0.4f, 0};
  p.leftUpperLeg = {-8, 0, -6};
  p.rightUpperLeg = {-8, 0, 6};
  p.leftLowerLeg = p.rightLowerLeg = {95, 0, 0};
  p.leftFoot = p.rightFoot = {80, 0, 0};
  p.spine = {5, 0, 0};
  ReachArm(p, true, {-0.05f, 0.5f, -0.14f}, {-1.0f, 0.3f, 0.0f});
  ReachArm(p, false, {0.05f, 0.5f, -0.14f}, {1.0f, 0.3f, 0.0f});
  HoldPose(c, p);
  // Rot replaces the Chest and Head keys that HoldPose has just written, so these calls must come
  // after it.
  c.Rot("Chest", {{0.0f, {5, 0, 0}}, {0.5f, {8, 0, 0}}});
  c.Rot("Head", {{0.0f, {15, 0, 0}}, {0.3f, {18, -6, 0}}, {0.6f, {16, 5, 0}}});
  return c.Done();
}

MotionClipDesc UnarmedRun(const char* name) {
  ClipBuilder c(name, 0.65f, true);
  // The standing pose goes in first because RunLegs and RunArms overwrite most of it. Afterwards
  // the Chest and Rifle keys are still those of the pose; a body without a rifle has no such
  // joint, and binding skips it.
  HoldPose(c, Standing());
  RunLegs(c);
  RunArms(c);
  return c.Done();
}

}  // namespace

FigureDef HostageDef() {
  FigureDef d;
  d.rootName = "Hostage";
  d.parts = HumanoidParts({});
  d.clips = {HostageIdle(), UnarmedRun("Run")};
  // Renamed takes the clip by value, so the copy is complete before push_back can move the
  // vector's storage.
  d.clips.push_back(Renamed(d.clips[0], "idle"));
  d.clips.push_back(Renamed(d.clips[1], "run"));
  d.legacyClip = "idle";
  d.driver = FigureDriver::Animator;
  AnimatorControllerDesc& c = d.controller;
  c.name = "Hostage";
  c.humanoid = true;
  c.entry = "Idle";
  c.parameters = {{"canRun", AnimatorParamKind::Trigger}};
  c.states = {{"Idle", "Idle"}, {"Run", "Run"}};
  c.transitions = {{"", "Run", "canRun", true, 0.3f}};
  return d;
}

FigureDef BombPlanterDef() {
  FigureDef d;
  d.rootName = "BombPlanter";
  d.parts = HumanoidParts({.helmet = true, .vest = true, .bomb = true});
  {  // standing: the charge in the right hand, waiting.
    ClipBuilder c("standing", 3.0f, true);
    BodyPose p = Standing();
    p.rightLowerArm = {-35, 0, 0};
    HoldPose(c, p);
    c.Rot("Chest", {{0.0f, {0, 0, 0}}, {0.5f, {2.5f, 0, 0}}});
    c.Rot("Head", {{0.0f, {0, -10, 0}}, {0.5f, {3, 10, 0}}});
    d.clips.push_back(c.Done());
  }
  {  // planting: kneeling at the door, both hands pressing the charge into place.
    ClipBuilder c("planting", 0.9f, true);
    BodyPose p = Standing();
    p.hipsShift = {0, -0.36f, 0};
    p.leftUpperLeg = {-75, 0, -5};
    p.leftLowerLeg = {75, 0, 0};
    p.rightUpperLeg = {-5, 0, 5};
    p.rightLowerLeg = {95, 0, 0};
    p.rightFoot = {55, 0, 0};
    p.spine = {35, 0, 0};
    p.chest = {15, 0, 0};
    p.head = {10, 0, 0};
    // Copied after the legs and spine are set but before the arms are solved, so both keys share
    // the same kneel and differ in arms, chest and head.
    BodyPose press = p;
    // The targets lie about 0.67 from the shoulder and the arm is 0.56 long, so ReachArm stretches
    // it nearly straight towards them. Moving a target therefore changes the arm's direction, not
    // its length.
    ReachArm(p, true, {-0.1f, -0.1f, 0.55f}, {-1.0f, -0.5f, 0.0f});
    ReachArm(p, false, {0.1f, -0.1f, 0.55f}, {1.0f, -0.5f, 0.0f});
    ReachArm(press, true, {-0.1f, -0.17f, 0.5f}, {-1.0f, -0.5f, 0.0f});
    ReachArm(press, false, {0.1f, -0.17f, 0.5f}, {1.0f, -0.5f, 0.0f});
    press.chest = {19, 0, 0};
    press.head = {16, 0, 0};
    KeyPoses(c, {{0.0f, p}, {0.5f, press}});
    d.clips.push_back(c.Done());
  }
  d.clips.push_back(UnarmedRun("run"));
  d.legacyClip = "standing";
  d.driver = FigureDriver::Animator;
  AnimatorControllerDesc& c = d.controller;
  c.name = "BombPlanter";
  c.humanoid = true;
  c.entry = "standing";
  c.fade = 0.2f;
  c.parameters = {{"canRun", AnimatorParamKind::Trigger}};
  c.states = {{"standing", "standing"}, {"planting", "planting"}, {"run", "run"}};
  c.transitions = {{"", "run", "canRun", true, 0.3f}};
  return d;
}

FigureDef RiderDef() {
  FigureDef d;
  d.rootName = "Rider";
  d.parts = HumanoidParts({.helmet = true, .vest = true, .rifle = true});
  {  // ride: seated on the helicopter's bench, rifle upright between the knees.
    ClipBuilder c("ride", 1.2f, true);
    BodyPose p = Standing();
    // The drop equals the thigh's length of 0.44. With the thighs level and the shins upright, the
    // ankles stay at 0.04, the height they have when standing.
    p.hipsShift = {0, -0.44f, 0};
    p.leftUpperLeg = {-90, 0, -8};
    p.rightUpperLeg = {-90, 0, 8};
    p.leftLowerLeg = p.rightLowerLeg = {90, 0, 0};
    p.spine = {5, 0, 0};
    p.rifle = {-80, 0, 0};
    p.riflePos = {0.0f, -0.3f, 0.3f};
    GripRifle(p, 0.45f);
    HoldPose(c, p);
    // Move replaces the hips shift written by HoldPose, so both keys must carry hipsShift again;
    // without it the rider would rise to standing height.
    c.Move("Hips", {{0.0f, p.hipsShift}, {0.5f, p.hipsShift + glm::vec3(0, 0.015f, 0)}});
    c.Rot("Head", {{0.0f, {0, -20, 0}}, {0.5f, {5, 20, 0}}});
    d.clips.push_back(c.Done());
  }
  std::vector<MotionClipDesc> rifle = RifleClips();
  d.clips.push_back(Renamed(Find(rifle, "RunCarryRifle"), "run"));
  d.clips.push_back(Renamed(Find(rifle, "Idle1"), "idle"));
  d.legacyClip = "ride";
  d.driver = FigureDriver::Legacy;
  // StatePerClip reads the clip list as it is now, so all clips must be in place before this call.
  d.controller = StatePerClip("Rider", d.clips, "ride", true);
  return d;
}

}  // namespace rl::figures
