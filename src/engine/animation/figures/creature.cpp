// The swimming creature: a long body with a two-part tail, fins and a jaw,
// lying along +Z. Its root is the middle of the body.
#include "engine/animation/figures/figure_defs.h"

namespace rl::figures {

namespace {

// Rows must name a parent that stands earlier in the table, since BuildParts looks parents up
// among the parts already made. Body is 2.0 long, from -1 to +1 along Z, so the head at 0.85 and
// the tail at -0.85 start inside its ends and leave no gap.
std::vector<PartSpec> CreatureParts() {
  using P = Paint;
  using M = MeshKind;
  const glm::vec3 alongZ{90, 0, 0};  // a capsule's length is its Y; lay it along Z
  return {
      {"Body", "", {0, 0, 0}, P::Shirt, M::Capsule, {0, 0, 0}, {0.6f, 2.0f, 0.6f}, alongZ},
      {"Belly",
       "Body",
       {0, -0.1f, 0.05f},
       P::Trousers,
       M::Capsule,
       {0, 0, 0},
       {0.5f, 1.7f, 0.4f},
       alongZ},
      {"Head", "Body", {0, 0, 0.85f}, P::Shirt, M::Sphere, {0, 0, 0.15f}, {0.55f, 0.45f, 0.7f}},
      {"Jaw",
       "Head",
       {0, -0.15f, 0.05f},
       P::Trousers,
       M::Box,
       {0, -0.03f, 0.2f},
       {0.4f, 0.08f, 0.42f}},
      {"LeftEye",
       "Head",
       {-0.22f, 0.08f, 0.3f},
       P::Weapon,
       M::Sphere,
       {0, 0, 0},
       {0.07f, 0.07f, 0.07f}},
      {"RightEye",
       "Head",
       {0.22f, 0.08f, 0.3f},
       P::Weapon,
       M::Sphere,
       {0, 0, 0},
       {0.07f, 0.07f, 0.07f}},
      {"Tail1",
       "Body",
       {0, 0, -0.85f},
       P::Shirt,
       M::Capsule,
       {0, 0, -0.3f},
       {0.42f, 0.8f, 0.38f},
       alongZ},
      {"Tail2",
       "Tail1",
       {0, 0, -0.65f},
       P::Shirt,
       M::Capsule,
       {0, 0, -0.25f},
       {0.26f, 0.6f, 0.24f},
       alongZ},
      {"TailFin",
       "Tail2",
       {0, 0, -0.55f},
       P::Shirt,
       M::Box,
       {0, 0.05f, -0.12f},
       {0.05f, 0.75f, 0.3f},
       {-20, 0, 0}},
      {"DorsalFin",
       "Body",
       {0, 0.28f, 0.1f},
       P::Shirt,
       M::Box,
       {0, 0.15f, -0.05f},
       {0.05f, 0.4f, 0.35f},
       {-25, 0, 0}},
      {"LeftFin",
       "Body",
       {-0.28f, -0.12f, 0.35f},
       P::Shirt,
       M::Box,
       {-0.18f, 0, -0.05f},
       {0.4f, 0.04f, 0.22f},
       {0, 20, -15}},
      {"RightFin",
       "Body",
       {0.28f, -0.12f, 0.35f},
       P::Shirt,
       M::Box,
       {0.18f, 0, -0.05f},
       {0.4f, 0.04f, 0.22f},
       {0, -20, 15}},
  };
}

/// The tail's sweep: each segment a little later and wider than the one before.
void TailSweep(ClipBuilder& c, float amplitude) {
  // The angles are local, so they add up down the tail. With amplitude 15, Tail1 swings 15
  // degrees, Tail2 24 and TailFin 19.5, each against its own parent. The phases move the first key
  // to 0, 0.15 and 0.3 of the cycle, which makes the bend travel backwards.
  c.RotCycle("Tail1", {{0.0f, {0, amplitude, 0}}, {0.5f, {0, -amplitude, 0}}}, 0.0f);
  c.RotCycle("Tail2", {{0.0f, {0, amplitude * 1.6f, 0}}, {0.5f, {0, -amplitude * 1.6f, 0}}}, 0.15f);
  c.RotCycle("TailFin", {{0.0f, {0, amplitude * 1.3f, 0}}, {0.5f, {0, -amplitude * 1.3f, 0}}},
             0.3f);
  // Body carries all the other parts, so this small yaw against the tail turns the whole creature:
  // at amplitude 15 it is 3.75 degrees the other way.
  c.Rot("Body", {{0.0f, {0, -amplitude * 0.25f, 0}}, {0.5f, {0, amplitude * 0.25f, 0}}});
}

std::vector<MotionClipDesc> CreatureClips() {
  std::vector<MotionClipDesc> clips;
  {
    ClipBuilder c("swim idle", 2.0f, true);
    TailSweep(c, 15.0f);
    // Offsets and rotations are separate keys of one track, so this bob leaves the Body yaw from
    // TailSweep in place.
    c.Move("Body", {{0.0f, {0, 0.04f, 0}}, {0.5f, {0, -0.04f, 0}}});
    c.Rot("Head", {{0.0f, {0, -3, 0}}, {0.5f, {0, 3, 0}}});
    c.Rot("LeftFin", {{0.0f, {0, 0, -8}}, {0.5f, {0, 0, 8}}});
    c.Rot("RightFin", {{0.0f, {0, 0, 8}}, {0.5f, {0, 0, -8}}});
    c.Hold("Jaw", {4, 0, 0});
    clips.push_back(c.Done());
  }
  {  // attack: a lunge forward, nose up, jaw snapping, the tail beating fast.
    ClipBuilder c("attack", 0.8f, true);
    TailSweep(c, 25.0f);
    // Replaces the Body yaw that TailSweep wrote, so the lunge must be keyed after the sweep. The
    // peak at 0.3 of 0.8 seconds comes 0.24 seconds in, and the Move below uses the same times to
    // keep pitch and thrust together.
    c.Rot("Body", {{0.0f, {0, 0, 0}}, {0.3f, {-8, 0, 0}}, {0.6f, {0, 0, 0}}});
    c.Move("Body", {{0.0f, {0, 0, 0}}, {0.3f, {0, 0.05f, 0.35f}}, {0.6f, {0, 0, 0}}});
    c.Rot("Head", {{0.0f, {0, 0, 0}}, {0.25f, {-12, 0, 0}}, {0.5f, {0, 0, 0}}});
    c.Pitch("Jaw", {{0.0f, 5}, {0.2f, 40}, {0.4f, 0}});
    clips.push_back(c.Done());
  }
  {  // death: a last twitch, then belly up and sinking, jaw slack.
    ClipBuilder c("death", 2.0f, false);
    // The middle key settles which way the body rolls. A turn straight from 0 to 180 degrees has
    // two equally short ways round, while 0 to 100 and 100 to 180 have one each.
    c.Rot("Body", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 100}}, {1.0f, {0, 0, 180}}});
    c.Move("Body", {{0.0f, {0, 0, 0}}, {1.0f, {0, -0.4f, 0}}});
    c.Rot("Tail1", {{0.0f, {0, 10, 0}}, {0.2f, {0, -20, 0}}, {1.0f, {0, 5, 0}}});
    c.Rot("Tail2", {{0.0f, {0, 15, 0}}, {0.25f, {0, -30, 0}}, {1.0f, {0, 8, 0}}});
    c.Rot("Jaw", {{0.0f, {5, 0, 0}}, {1.0f, {25, 0, 0}}});
    c.Rot("LeftFin", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 30}}});
    c.Rot("RightFin", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, -30}}});
    clips.push_back(c.Done());
  }
  return clips;
}

}  // namespace

FigureDef CreatureDef() {
  FigureDef d;
  d.rootName = "Creature";
  d.parts = CreatureParts();
  d.clips = CreatureClips();
  d.legacyClip = "swim idle";
  d.driver = FigureDriver::Legacy;
  // Reads the names from d.clips, so the clips must be assigned first.
  d.controller = StatePerClip("Creature", d.clips, "swim idle", false);
  return d;
}

AnimatorControllerDesc StatePerClip(const std::string& name,
                                    const std::vector<MotionClipDesc>& clips,
                                    const std::string& entry, bool humanoid) {
  AnimatorControllerDesc c;
  c.name = name;
  c.entry = entry;
  c.humanoid = humanoid;
  // State and clip share one name, and no transitions or parameters are added. An empty list gives
  // no states, and entry is stored without checking that a clip has that name.
  for (const auto& clip : clips) c.states.push_back({clip.name, clip.name});
  return c;
}

}  // namespace rl::figures
