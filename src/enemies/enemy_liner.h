#pragma once
// Aim assist on an enemy: while the player's camera is already turned within about 57.7
// degrees of it and the player stands closer than 20, the camera is drawn onto the enemy.
// Nothing pulls once the enemy is dead or while the look control forbids turning.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class EnemyLiner : public Component {
  RL_COMPONENT(EnemyLiner)
 public:
  /// The player is "near" closer than this.
  static constexpr float kScanDistance = 20.0f;
  /// |dot| of the camera's and the pull's rotations at or below which the view is too far
  /// off (about 57.7 degrees).
  static constexpr float kViewLimit = 0.876f;

  Ref<GameObject> ref_Player;  ///< the object named "FPS Camera"
  float RotationSpeed = 0.0f;  ///< authored: the pull's share of the way per second
  /// The rotation the camera is drawn towards; all zero until the first pull, so the first
  /// frame pulls whatever the view.
  glm::quat _lookRotation{0, 0, 0, 0};
  glm::vec3 _direction{0.0f};
  float time_man = 0.0f;  ///< not read
  bool canLocate = false;
  bool stope = false;
  bool canRelease = true;  ///< not read
  float time = 0.4f;       ///< counted down while pulling; not read elsewhere
  float diff = 0.0f;

  void Awake() override;
  void Update() override;

  void disableIT();
  void canity();
  void targetLocked();
  /// The object named "FPS Player" is closer than 20.
  bool ScanForLocalPlayer();

  static void Describe(TypeBuilder<EnemyLiner>& t);
};

}  // namespace rl
