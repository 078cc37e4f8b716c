#pragma once
// Animation as the game sees it: the state-machine Animator (states played by
// name or by hash, triggers, booleans, humanoid bone lookup) and the legacy
// clip player Animation. Both pose a figure's named child parts with motion
// clips: joint rotations and offsets as functions of normalised time. The
// figures themselves (soldier, creature, hostage, door, ...) come ready-made
// from platform/figures.h.
//
// Posing happens in the component's Update from scaled time, so a time scale
// of 0 freezes every figure and a hidden figure does not move. A pose request
// made after the figure's own Update shows from the next frame.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/game_object.h"

namespace rl {

// ---------------------------------------------------------------------------
// Motion clips

/// A joint's turn away from its rest rotation at `time` (0..1 of the clip): Euler
/// degrees, applied roll (z) first, then pitch (x), then yaw (y). For a limb hanging
/// down, negative pitch swings it forward (+Z) and roll swings it sideways.
struct RotationKey {
  float time = 0.0f;
  glm::vec3 euler{0.0f};
};

/// A joint's shift from its rest position at `time`, in its parent's space.
struct OffsetKey {
  float time = 0.0f;
  glm::vec3 offset{0.0f};
};

/// The motion of one named joint. Keys are sorted by time; one key holds the joint still.
/// Between keys the joint eases in and out; a looping clip wraps from its last key to its first.
struct JointTrack {
  std::string joint;
  std::vector<RotationKey> rotation;
  std::vector<OffsetKey> offset;
};

/// A named clip. Joints without a track stay at rest while it plays.
struct MotionClipDesc {
  std::string name;
  float length = 1.0f;  ///< seconds at speed 1
  bool loop = true;     ///< a clip that does not loop ends held at its last pose
  std::vector<JointTrack> tracks;
};

/// Clips compiled once and shared by every figure of a kind (opaque; see MakeMotionSet).
class MotionSet;

/// Compiles clips: keys become rotations, joints get indices. A clip without a name, a
/// length of 0 or less, unsorted keys or a joint given twice is skipped with a warning.
std::shared_ptr<const MotionSet> MakeMotionSet(const std::vector<MotionClipDesc>& clips);
/// The clip names of a set, in the order given.
std::vector<std::string> MotionClipNames(const MotionSet& set);

// ---------------------------------------------------------------------------
// Animator controllers

enum class AnimatorParamKind : std::uint8_t { Trigger, Bool, Float };

struct AnimatorParamDesc {
  std::string name;
  AnimatorParamKind kind = AnimatorParamKind::Trigger;
};

/// One state: a clip played at a speed. A state whose clip does not loop either holds its
/// last pose at the end or, when `next` names a state, fades into that state.
struct AnimatorStateDesc {
  std::string name;
  std::string clip;
  float speed = 1.0f;
  std::string next{};
};

/// A transition taken when its parameter is set: a trigger (consumed by the transition)
/// or a bool equal to `value`. `from` empty means from any state. A transition into the
/// state already playing only consumes its trigger.
struct AnimatorTransitionDesc {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
  float fade = -1.0f;  ///< crossfade seconds; below 0 uses the controller's
};

struct AnimatorControllerDesc {
  std::string name;
  std::vector<AnimatorParamDesc> parameters;
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorTransitionDesc> transitions;
  std::string entry;      ///< the state played when the animator starts; "" = the first
  float fade = 0.15f;     ///< crossfade seconds of Play and of transitions without their own
  bool humanoid = false;  ///< the figure has humanoid bones (GetBoneTransform answers)
};

/// A compiled controller shared by every figure of a kind (opaque; see MakeAnimatorController).
class AnimatorController;

/// Compiles a controller over a clip set. States naming unknown clips, and transitions
/// naming unknown states or parameters, are dropped with a warning.
std::shared_ptr<const AnimatorController> MakeAnimatorController(
    const AnimatorControllerDesc& desc, std::shared_ptr<const MotionSet> motions);
/// The state names of a controller, in the order given.
std::vector<std::string> AnimatorStateNames(const AnimatorController& controller);

// ---------------------------------------------------------------------------
// Humanoid bones

/// The bones a humanoid figure names; a figure's bone objects carry these names.
enum class HumanBodyBones : std::uint8_t {
  Hips,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftToes,
  RightToes,
  LastBone
};

/// The object name of a humanoid bone ("Hips", "LeftToes", ...).
std::string_view HumanBoneName(HumanBodyBones bone);

// ---------------------------------------------------------------------------
// The state-machine animator

/// What a layer is playing.
struct AnimatorStateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0.0f;  ///< 0..1 over one pass; grows past 1 for loops and held ends
  float length = 0.0f;          ///< seconds of one pass at speed 1
  bool loop = false;
  bool IsName(std::string_view name) const;
};

namespace detail {
class ClipPlayer;
}

/// Plays the states of a controller on its object's hierarchy. A disabled animator holds
/// its pose (and keeps its state for when it is enabled again). The controller has one
/// layer: layer 0 and -1 ("all layers") name it.
class Animator : public Component {
  RL_COMPONENT(Animator)
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  /// Multiplies the rate of every state.
  float speed = 1.0f;

  /// The same hash for the same name in every run and build (FNV-1a), so hashes may be
  /// kept in constants and data.
  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  int layerCount() const { return controller_ ? 1 : 0; }

  /// Fades into the state (a short fixed crossfade). A state already playing keeps its time
  /// unless normalizedTime is given. Unknown names log once per animator and name and keep
  /// the current pose.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
  /// Fades into the state over `seconds`, restarting it if it is already playing.
  void CrossFade(std::string_view stateName, float seconds, int layer = -1);
  bool HasState(int layer, int stateHash) const;

  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  /// The name of the playing state ("" without a controller).
  std::string_view currentStateName() const;
  bool IsInTransition(int layer = 0) const;

  /// True when the controller is humanoid.
  bool isHuman() const;
  /// The descendant carrying the bone's name on a humanoid figure; null otherwise.
  Transform* GetBoneTransform(HumanBodyBones bone);
  /// Finds the posed parts again (after parts were replaced) and puts them at rest.
  void Rebind();

  void Update() override;

  static void Describe(TypeBuilder<Animator>& t);

 private:
  void PlayNow(int hash, std::string_view nameForLog, int layer, float normalizedTime, float fade,
               bool restart);
  void PlayByName(std::string name) { Play(name); }
  void SetTriggerByName(std::string name) { SetTrigger(name); }
  void ResetTriggerByName(std::string name) { ResetTrigger(name); }
  void SetBoolByName(std::string name, bool value) { SetBool(name, value); }
  int FindParam(int hash) const;
  void WarnOnce(std::int64_t key, std::string_view what);
  void EnterState(int state, float fade, float normalizedTime);
  void TakeTransitions();
  void EnsureStarted();

  std::shared_ptr<const AnimatorController> controller_;
  std::unique_ptr<detail::ClipPlayer> player_;
  std::vector<float> params_;  // per controller parameter: 0/1 for triggers and bools
  int state_ = -1;
  bool dirty_ = false;
  std::vector<std::int64_t> warned_;
  std::vector<Ref<GameObject>> bones_;
};

// ---------------------------------------------------------------------------
// The legacy clip player

/// How a clip ends: as the clip says, or forced for every clip of the player.
enum class WrapMode : std::uint8_t { Default, Once, Loop };

/// Plays named clips of a motion set, one at a time, with crossfades.
class Animation : public Component {
  RL_COMPONENT(Animation)
 public:
  Animation();
  ~Animation() override;

  std::string clip;               ///< the default clip
  bool playAutomatically = true;  ///< plays the default clip when the component starts
  WrapMode wrapMode = WrapMode::Default;
  float speed = 1.0f;

  void set_motions(std::shared_ptr<const MotionSet> motions);
  const MotionSet* motions() const { return motions_.get(); }
  bool HasClip(std::string_view name) const;

  /// Plays the clip at once; a clip already playing keeps its time. False (logged once per
  /// player and name, the pose kept) when the clip is unknown.
  bool Play(std::string_view name);
  /// Plays the default clip.
  bool Play() { return Play(clip); }
  /// Blends from the current pose into the clip over `fadeLength` seconds.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  /// Stops playing; the pose stays where it is.
  void Stop();
  /// True while that clip plays (a clip that does not loop stops at its end).
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  /// The clip playing or last played ("" for none).
  std::string_view currentClip() const;
  float normalizedTime() const;

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<Animation>& t);

 private:
  bool Begin(std::string_view name, float fade);
  bool PlayByName(std::string name) { return Play(name); }
  bool CrossFadeByName(std::string name, float fade) { return CrossFade(name, fade); }
  bool LoopsNow() const;

  std::shared_ptr<const MotionSet> motions_;
  std::unique_ptr<detail::ClipPlayer> player_;
  int clip_ = -1;
  bool playing_ = false;
  bool dirty_ = false;
  std::vector<int> warned_;
};

}  // namespace rl
