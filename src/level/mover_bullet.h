#pragma once
// The slow-motion bullet: flies at its target with a camera riding on it, leaves the camera
// behind just before impact, and puts the kit into bullet time for one real second.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

class Rigidbody;

class MoverBullet2 : public Component {
  RL_COMPONENT(MoverBullet2)
 public:
  int Lifetime = 0;
  float Speed = 80.0f;
  float SpeedMax = 80.0f;
  float SpeedMult = 1.0f;
  /// The lock holds while the cosine between the flight and the way to the target's start
  /// point stays at least this.
  float TargetLockDirection = 0.5f;
  float Damping = 3.0f;
  /// True: the body flies freely and the bullet faces its velocity.
  bool RigidbodyProjectile = false;
  Ref<GameObject> bulletCamera;
  Ref<GameObject> Target;
  float speedTemp = 0.0f;
  Ref<Rigidbody> rigidBody;
  glm::vec3 targetPos{0.0f};

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  static void Describe(TypeBuilder<MoverBullet2>& t);

 private:
  Routine BulletTime();
};

}  // namespace rl
