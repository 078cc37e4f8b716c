#pragma once
// The movement stick and the look stick: they turn the virtual sticks' notifications into the
// kit's movement flags, or turn a transform directly.
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "core/hud_links.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

namespace ui {
class Text;
}
class InputControl;
class FPSPlayer;
class PlayerWeapons;

/// Angle wrapped to (-360, 360) keeping its sign, then clamped to [min, max].
float ClampAngle(float angle, float min, float max);

/// The movement stick "MovingPlayer": walk beyond the inner thresholds, sprint beyond the outer.
class Joystic_Controller : public Component {
  RL_COMPONENT(Joystic_Controller)
 public:
  float minX = 0.2f, maxX = 0.9f;
  float minY = 0.2f, maxY = 0.9f;
  float run_threshold = 0.0f;
  Ref<InputControl> ref_input;
  Ref<FPSPlayer> FPSWalkerComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;

  void OnEnable() override;
  void OnDisable() override;
  void On_JoystickMove(const std::string& joystickName, glm::vec2 joystickAxis);
  void On_JoystickMoveEnd(const std::string& joystickName);
  static void Describe(TypeBuilder<Joystic_Controller>& t);
};

/// The look stick "Rotating Player" turning its own transform, smoothed.
class RotatingPlayerEvents : public Component {
  RL_COMPONENT(RotatingPlayerEvents)
 public:
  float sensitivity = 4.0f;
  float sensitivityAmt = 4.0f;
  float minimumX = -360.0f, maximumX = 360.0f;
  float minimumY = -85.0f, maximumY = 85.0f;
  float rotationX = 0.0f, rotationY = 0.0f;
  float smoothSpeed = 0.35f;
  Ref<ui::Text> textX, textY;
  glm::quat originalRotation{1, 0, 0, 0};
  Transform* myTransform = nullptr;
  glm::quat xQuaternion{1, 0, 0, 0};
  glm::quat yQuaternion{1, 0, 0, 0};

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void On_JoystickMove(const std::string& joystickName, glm::vec2 joystickAxis);
  void On_JoystickMoveEnd(const std::string& joystickName);
  static void Describe(TypeBuilder<RotatingPlayerEvents>& t);
};

/// Whether the look stick is at rest (the sentries read it through LookStickView).
class RotatingExample : public Component, public LookStickView {
  RL_COMPONENT(RotatingExample)
 public:
  bool canMOVE = true;
  bool lookAtRest() const override { return canMOVE; }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void On_JoystickMove(const std::string& joystickName, glm::vec2 joystickAxis);
  void On_JoystickMoveEnd(const std::string& joystickName);
  static void Describe(TypeBuilder<RotatingExample>& t);
};

/// Listens to the movement stick and does nothing with it.
class MovingPlayerEvents : public Component {
  RL_COMPONENT(MovingPlayerEvents)
 public:
  Ref<GameObject> ref_FPSRigidBodyWalker;
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f, run_threshold = 0.0f;
  void OnEnable() override;
  void OnDisable() override;
  void On_JoystickMove(const std::string& joystickName, glm::vec2 joystickAxis);
  void On_JoystickMoveEnd(const std::string& joystickName);
  static void Describe(TypeBuilder<MovingPlayerEvents>& t);
};

}  // namespace rl
