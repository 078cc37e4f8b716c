#pragma once
// A soldier that is struck flinches: for a quarter of a second its spine, chest and head bend
// away from the blow, blended in and out over the pose its animator shows. Only the look
// changes: the enemy's states, damage, timers and animation states are left as they are.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"

namespace rl {

class Animator;
class Transform;

class HitFlinch : public Component {
  RL_COMPONENT(HitFlinch)
 public:
  float duration = 0.25f;     ///< seconds of game time from the blow to the pose given back
  float bendDegrees = 16.0f;  ///< the upper body's bend at its peak (the head adds half again)

  /// A blow travelling along `direction` (world space) struck the soldier now. A soldier
  /// already falling dead keeps the blow on record (for its fall) but does not flinch.
  void Struck(const glm::vec3& direction);

  /// The share of the bend shown now: 0 outside a flinch, rising to 1 and back to 0.
  float weight() const;
  bool flinching() const { return active_; }
  /// The last blow's direction and game time (time below 0: never struck).
  const glm::vec3& lastStrikeDirection() const { return strikeDir_; }
  float lastStrikeTime() const { return strikeAt_; }

  void Awake() override;
  void LateUpdate() override;

  static void Describe(TypeBuilder<HitFlinch>& t);

 private:
  void StruckBy(glm::vec3 direction) { Struck(direction); }

  struct Bone {
    Ref<GameObject> object;
    float share = 0.0f;
    glm::quat base{1, 0, 0, 0};     // the animator's pose under our bend
    glm::quat written{1, 0, 0, 0};  // what we last wrote
    bool bent = false;
  };
  bool Dying() const;
  void GiveBack();

  Ref<Animator> anim_;
  Bone bones_[3];
  glm::vec3 strikeDir_{0.0f};
  float strikeAt_ = -1.0f;
  float startedAt_ = 0.0f;
  bool active_ = false;
};

}  // namespace rl
