#pragma once
// Looking around by dragging a finger: the touch area the kit's look input reads, and the
// camera-look components some scenes use on their own transforms.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "kit/kit_hooks.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

namespace ui {
class TouchArea;
}

/// A screen rectangle that tracks the first finger that goes down inside it (and not on an
/// interface control) and reports how far it has been dragged.
class TouchScreenVal : public Component {
  RL_COMPONENT(TouchScreenVal)
 public:
  enum class TouchPosition : std::int32_t { None = 0, Left = 1, Right = 2, Placement3 = 3 };

  /// Window pixels, origin top-left.
  ScreenRect AreaTouch;
  TouchPosition Position = TouchPosition::Placement3;
  bool aim = false;
  bool touchedAim = false;
  bool IsPressed = false;
  /// The reference point and the current finger point.
  glm::vec2 controllerPositionTemp{0.0f};
  glm::vec2 controllerPositionNext{0.0f};
  glm::vec2 buttonPosition{0.0f};
  glm::vec2 buttonPositionInitial{0.0f};
  std::string ImgBG;
  std::string ImgButton;
  /// The finger being tracked, shared by every touch area (-1: none).
  static int count;

  /// The drag since the reference point (y measured downwards); with fixdrag the reference then
  /// moves halfway to the finger, so a finger held still gives half as much every frame.
  glm::vec2 OnDragDirection(bool fixdrag);

  static void Describe(TypeBuilder<TouchScreenVal>& t);

 private:
  ui::TouchArea* Area();
  Ref<ui::TouchArea> touchArea_;
  std::int64_t lastFrame_ = -1;
  glm::vec2 lastResult_{0.0f};
};

/// Drag look on its own transform, with the sensitivity slider.
class Smooth_Camera_Movement : public Component {
  RL_COMPONENT(Smooth_Camera_Movement)
 public:
  float sensitivityX = 15.0f, sensitivityY = 15.0f;
  float minimumX = -360.0f, maximumX = 360.0f;
  float minimumY = -60.0f, maximumY = 60.0f;
  float TouchSensMult = 0.05f;
  float rotationX = 0.0f, rotationY = 0.0f;
  glm::vec2 mouseDirection{0.0f};
  Ref<TouchScreenVal> touchAim;
  float scwidth = 0.0f, scheight = 0.0f;
  Ref<GameObject> sliderObj;

  void Start() override;
  void Update() override;
  void Aim(float direction_x, float direction_y);
  static void Describe(TypeBuilder<Smooth_Camera_Movement>& t);
};

/// Look by a stored direction with fixed sensitivities.
class MouseLook_c : public Component {
  RL_COMPONENT(MouseLook_c)
 public:
  float sensitivityX = 15.0f, sensitivityY = 15.0f;
  float minimumX = -360.0f, maximumX = 360.0f;
  float minimumY = -60.0f, maximumY = 60.0f;
  float rotationX = 0.0f, rotationY = 0.0f;
  glm::vec2 mouseDirection{0.0f};

  void Start() override;
  void Update() override;
  /// Stores the direction used every frame.
  void Aim(float direction_x, float direction_y);
  static void Describe(TypeBuilder<MouseLook_c>& t);
};

/// Look by the first finger's movement.
class CameraMovement : public Component {
  RL_COMPONENT(CameraMovement)
 public:
  float speed = 2.0f, zoomSpeed = 2.0f;
  float minX = -360.0f, maxX = 360.0f;
  float minY = -45.0f, maxY = 45.0f;
  float sensX = 100.0f, sensY = 100.0f;
  float rotationX = 0.0f, rotationY = 0.0f;

  void Update() override;
  static void Describe(TypeBuilder<CameraMovement>& t);
};

/// Keeps its offset from the player after every frame's updates.
class CameraBehavior : public Component {
  RL_COMPONENT(CameraBehavior)
 public:
  Ref<GameObject> player;
  glm::vec3 offset{0.0f};

  void Start() override;
  void LateUpdate() override;
  static void Describe(TypeBuilder<CameraBehavior>& t);
};

}  // namespace rl
