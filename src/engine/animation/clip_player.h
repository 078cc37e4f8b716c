#pragma once
// Plays one clip of a motion set on a figure's joints, with a crossfade from
// the pose last shown. The Animator and the legacy Animation both sit on it.
// Every buffer is sized when the joints are bound, so playing allocates nothing.
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/motion_set.h"
#include "platform/game_object.h"

namespace rl::detail {

class ClipPlayer {
 public:
  explicit ClipPlayer(std::shared_ptr<const MotionSet> set);

  const MotionSet& set() const { return *set_; }
  bool bound() const { return bound_; }
  /// Finds every joint of the set among the root's descendants (by name; the first found
  /// wins) and keeps their current placement as the rest pose. Missing joints are skipped.
  void Bind(GameObject& root);
  /// Puts the bound joints back at rest, then binds again.
  void Rebind(GameObject& root);

  /// Starts a clip at a normalised time. With fade > 0 and a pose already shown, the
  /// pose blends from the one last shown into the clip over `fade` seconds.
  void Start(int clip, bool loop, float fade, float normalizedStart);
  void set_loop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  /// Moves the clip on by dt * rate seconds and the fade by dt. True on the step in which
  /// a clip that does not loop reaches its end.
  bool Advance(float dt, float rate);
  /// Samples the clip, blends the fade and writes the joints' local placements.
  void Show();

  int clip() const { return clip_; }
  float normalizedTime() const;
  bool fading() const { return fadeLength_ > 0.0f; }
  bool atEnd() const;

 private:
  struct Joint {
    Ref<GameObject> object;
    glm::quat restRotation{1, 0, 0, 0};
    glm::vec3 restPosition{0.0f};
  };
  void Sample(const CompiledClip& clip, float u);

  std::shared_ptr<const MotionSet> set_;
  std::vector<Joint> joints_;
  std::vector<glm::quat> rotation_, fromRotation_;
  std::vector<glm::vec3> position_, fromPosition_;
  int clip_ = -1;
  float time_ = 0.0f;
  bool loop_ = true;
  float fadeLength_ = 0.0f, fadeElapsed_ = 0.0f;
  bool shown_ = false;
  bool bound_ = false;
};

}  // namespace rl::detail
