#pragma once
// The compiled forms of motion clips and animator controllers: flat key
// arrays indexed by joint, shared (read-only) by every figure of a kind.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation.h"

namespace rl {

/// One joint's keys inside a clip: ranges of the set's key arrays.
struct CompiledTrack {
  int joint = 0;
  int rotFirst = 0, rotCount = 0;
  int offFirst = 0, offCount = 0;
};

struct CompiledClip {
  std::string name;
  int hash = 0;
  float length = 1.0f;
  bool loop = true;
  std::vector<CompiledTrack> tracks;
};

class MotionSet {
 public:
  /// Every joint some clip moves, by name; a figure binds them to its parts.
  std::vector<std::string> joints;
  std::vector<CompiledClip> clips;
  std::vector<float> rotTimes;
  std::vector<glm::quat> rotKeys;
  std::vector<float> offTimes;
  std::vector<glm::vec3> offKeys;

  /// The clip index, or -1.
  int FindClip(int hash) const;
  int FindClip(std::string_view name) const { return FindClip(Animator::StringToHash(name)); }
};

class AnimatorController {
 public:
  struct Param {
    std::string name;
    int hash = 0;
    AnimatorParamKind kind = AnimatorParamKind::Trigger;
  };
  struct State {
    std::string name;
    int hash = 0;
    int clip = 0;
    float speed = 1.0f;
    int next = -1;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    int param = 0;
    bool value = true;
    float fade = 0.15f;
  };

  std::string name;
  std::vector<Param> params;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int entry = 0;
  float fade = 0.15f;
  bool humanoid = false;
  std::shared_ptr<const MotionSet> motions;

  int FindState(int hash) const;
  int FindParam(int hash) const;
};

}  // namespace rl
