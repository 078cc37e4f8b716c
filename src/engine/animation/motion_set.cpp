/*
 * Compiles descriptions of clips and controllers into the index-based tables used at run time.
 * MakeMotionSet checks each clip, then packs its keys into arrays shared by the whole set.
 * MakeAnimatorController resolves the names of clips, states and parameters to indices into such a
 * set and into its own lists, so the motions must be built first. Bad entries are logged and
 * dropped rather than failing the build, and names are matched by hash throughout.
 */
#include "engine/animation/motion_set.h"

#include <algorithm>
#include <array>

#include <glm/gtc/constants.hpp>

#include "platform/log.h"

namespace rl {

std::string_view HumanBoneName(HumanBodyBones bone) {
  // Indexed by the enum's value, so the order must follow HumanBodyBones. A name left out would
  // still compile and leave an empty view at the end of the table.
  static constexpr std::array<std::string_view, static_cast<size_t>(HumanBodyBones::LastBone)>
      kNames = {"Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
                "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
                "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
                "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
                "RightToes"};
  auto i = static_cast<size_t>(bone);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  return shortNameHash == Animator::StringToHash(name);
}

// The index stays valid because a finished set is handed out as const; -1 means not found, which
// callers test with < 0.
int MotionSet::FindClip(int hash) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParam(int hash) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].hash == hash) return static_cast<int>(i);
  return -1;
}

namespace {

// The turn about z is applied first, then x, then y, since the rightmost quaternion acts first.
// Changing the order would alter every pose that turns about more than one axis.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Times are fractions of the clip's length and may repeat but not go back: 0, 0.5, 0.5, 1 passes,
// 0, 0.6, 0.5 does not. An empty list is valid, so a track may have only rotations or only
// offsets.
template <class Key>
bool KeysValid(const std::vector<Key>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0.0f || keys[i].time > 1.0f) return false;
    if (i > 0 && keys[i].time < keys[i - 1].time) return false;
  }
  return true;
}

/// Why a clip cannot be used, or "" when it can.
std::string ClipProblem(const MotionClipDesc& c) {
  if (c.name.empty()) return "has no name";
  // Written as a negation so that a NaN length is refused too.
  if (!(c.length > 0.0f)) return "has a length of 0 or less";
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const JointTrack& t = c.tracks[i];
    if (t.joint.empty()) return "has a track without a joint name";
    if (!KeysValid(t.rotation) || !KeysValid(t.offset))
      return "has keys of joint '" + t.joint + "' out of order or outside 0..1";
    for (size_t j = 0; j < i; ++j)
      if (c.tracks[j].joint == t.joint) return "moves joint '" + t.joint + "' twice";
  }
  return {};
}

// Adds the joint on first sight. Joints are only ever appended, so indices already stored in
// earlier tracks stay right and clips moving the same joint share one index.
int JointIndex(MotionSet& set, const std::string& joint) {
  auto it = std::find(set.joints.begin(), set.joints.end(), joint);
  if (it != set.joints.end()) return static_cast<int>(it - set.joints.begin());
  set.joints.push_back(joint);
  return static_cast<int>(set.joints.size() - 1);
}

}  // namespace

std::shared_ptr<const MotionSet> MakeMotionSet(const std::vector<MotionClipDesc>& clips) {
  auto set = std::make_shared<MotionSet>();
  for (const MotionClipDesc& c : clips) {
    // Both checks come before anything is added to the set, so a skipped clip leaves no joints or
    // keys behind.
    if (std::string problem = ClipProblem(c); !problem.empty()) {
      log::Warnf("motion clip '", c.name, "' ", problem, "; skipped");
      continue;
    }
    int hash = Animator::StringToHash(c.name);
    if (set->FindClip(hash) >= 0) {
      log::Warnf("motion clip '", c.name, "' is given twice; the first is kept");
      continue;
    }
    CompiledClip out{c.name, hash, c.length, c.loop, {}};
    for (const JointTrack& t : c.tracks) {
      CompiledTrack ct;
      ct.joint = JointIndex(*set, t.joint);
      // A track keeps only where its keys start and how many there are. If the first track has 3
      // rotation keys and the second 2, they get first 0, count 3 and first 3, count 2. rotTimes
      // and rotKeys must grow together, as one index serves both.
      ct.rotFirst = static_cast<int>(set->rotKeys.size());
      ct.rotCount = static_cast<int>(t.rotation.size());
      for (const RotationKey& k : t.rotation) {
        set->rotTimes.push_back(k.time);
        set->rotKeys.push_back(EulerToQuat(k.euler));
      }
      ct.offFirst = static_cast<int>(set->offKeys.size());
      ct.offCount = static_cast<int>(t.offset.size());
      for (const OffsetKey& k : t.offset) {
        set->offTimes.push_back(k.time);
        set->offKeys.push_back(k.offset);
      }
      out.tracks.push_back(ct);
    }
    set->clips.push_back(std::move(out));
  }
  return set;
}

std::vector<std::string> MotionClipNames(const MotionSet& set) {
  std::vector<std::string> names;
  for (const CompiledClip& c : set.clips) names.push_back(c.name);
  return names;
}

std::shared_ptr<const AnimatorController> MakeAnimatorController(
    const AnimatorControllerDesc& desc, std::shared_ptr<const MotionSet> motions) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = desc.name;
  ctl->fade = std::max(0.0f, desc.fade);
  ctl->humanoid = desc.humanoid;
  // Without motions an empty set stands in, so the reference below is valid; every state is then
  // dropped for its unknown clip.
  ctl->motions = motions ? motions : MakeMotionSet({});
  const MotionSet& set = *ctl->motions;

  for (const AnimatorParamDesc& p : desc.parameters) {
    int hash = Animator::StringToHash(p.name);
    if (ctl->FindParam(hash) >= 0) {
      log::Warnf("controller '", desc.name, "': parameter '", p.name, "' is given twice");
      continue;
    }
    ctl->params.push_back({p.name, hash, p.kind});
  }
  for (const AnimatorStateDesc& s : desc.states) {
    int clip = set.FindClip(s.clip);
    int hash = Animator::StringToHash(s.name);
    if (clip < 0 || s.name.empty() || ctl->FindState(hash) >= 0) {
      log::Warnf("controller '", desc.name, "': state '", s.name,
                 clip < 0 ? "' names an unknown clip '" + s.clip + "'" : "' is unnamed or twice",
                 "; dropped");
      continue;
    }
    // The next state starts as -1, meaning none, because it may be listed further down and have no
    // index yet.
    ctl->states.push_back({s.name, hash, clip, s.speed, -1});
  }
  // Links by name once every state is known.
  for (const AnimatorStateDesc& s : desc.states) {
    // For the soldier, ReloadAssaultRifle goes on to Idle1, the first state, so its next becomes 0
    // when that state was kept. An unknown name leaves -1.
    int at = ctl->FindState(Animator::StringToHash(s.name));
    if (at < 0 || s.next.empty()) continue;
    ctl->states[at].next = ctl->FindState(Animator::StringToHash(s.next));
    if (ctl->states[at].next < 0)
      log::Warnf("controller '", desc.name, "': state '", s.name, "' goes on to unknown state '",
                 s.next, "'; it holds its end instead");
  }
  for (const AnimatorTransitionDesc& t : desc.transitions) {
    AnimatorController::Transition out;
    // An empty source name gives -1 on purpose, tying the transition to no particular state. The
    // check below therefore rejects a negative source only when a name was given.
    out.from = t.from.empty() ? -1 : ctl->FindState(Animator::StringToHash(t.from));
    out.to = ctl->FindState(Animator::StringToHash(t.to));
    out.param = ctl->FindParam(Animator::StringToHash(t.parameter));
    out.value = t.value;
    // A negative fade means the controller's own; 0 is a real value and gives no fade. The
    // soldier's get-ups keep their 0.25 instead of the controller's 0.15.
    out.fade = t.fade >= 0.0f ? t.fade : ctl->fade;
    bool floatParam = out.param >= 0 && ctl->params[out.param].kind == AnimatorParamKind::Float;
    if ((!t.from.empty() && out.from < 0) || out.to < 0 || out.param < 0 || floatParam) {
      log::Warnf("controller '", desc.name, "': transition '", t.from, "' -> '", t.to, "' on '",
                 t.parameter, "' names an unknown state or a parameter it cannot test; dropped");
      continue;
    }
    ctl->transitions.push_back(out);
  }
  // The first state is the fallback when no entry is named or the name is unknown. With no states
  // kept, entry is still 0 and refers to nothing.
  ctl->entry = 0;
  if (!desc.entry.empty()) {
    int e = ctl->FindState(Animator::StringToHash(desc.entry));
    if (e >= 0)
      ctl->entry = e;
    else
      log::Warnf("controller '", desc.name, "': entry state '", desc.entry,
                 "' is unknown; the first state is used");
  }
  return ctl;
}

std::vector<std::string> AnimatorStateNames(const AnimatorController& controller) {
  std::vector<std::string> names;
  for (const auto& s : controller.states) names.push_back(s.name);
  return names;
}

}  // namespace rl
