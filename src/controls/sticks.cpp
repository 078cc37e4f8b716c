/*
 * Turns virtual-stick notifications into player movement flags and view rotation. Each component
 * subscribes to the shared stick signals in OnEnable and unsubscribes in OnDisable. Movement goes
 * from the stick's axes through the thresholds into InputControl's hold flags, and a hard forward
 * push also changes the HUD through the level and the panel. Looking adds stick deflection to two
 * stored angles and eases the transform towards the rotation they give. RotatingExample keeps only
 * whether the look stick is in use, for readers that reach it through Game_Controller.
 */
#include "controls/sticks.h"

#include <cmath>

#include "controls/ui_controller.h"
#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core/late_fields.h"
#include "kit/fps/input_control.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/joystick.h"
#include "platform/physics_components.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

namespace {

// Compared exactly with the name each notification carries; one of the two contains a space.
constexpr std::string_view kMoveStick = "MovingPlayer";
constexpr std::string_view kLookStick = "Rotating Player";

// Null when no level is current or its crosshair is unset, so callers test it each time.
GameObject* LevelCrossHair() {
  Scene_Controller* sc = CurrentLevel();
  return sc ? sc->ref_crossHair.get() : nullptr;
}

// Stays null until a UI_Controller has registered itself in its Start, which may come after the
// first stick notification.
UI_Controller* Panel() { return Game_Controls::Instance()->ref_UI_Controller.get(); }

// Subscribes under the component's own address, which is also the key StopListening removes by.
// The lambdas hold that raw pointer, so every Listen needs its StopListening before the component
// goes away. C must have both On_JoystickMove and On_JoystickMoveEnd, even if they are empty.
template <class C>
void Listen(C* c) {
  ui::VirtualStick::onMove.Add(
      c, [c](const std::string& n, glm::vec2 a) { c->On_JoystickMove(n, a); });
  ui::VirtualStick::onMoveEnd.Add(c, [c](const std::string& n) { c->On_JoystickMoveEnd(n); });
}

template <class C>
void StopListening(C* c) {
  ui::VirtualStick::onMove.Remove(c);
  ui::VirtualStick::onMoveEnd.Remove(c);
}

}  // namespace

// fmod keeps the sign, so 370 becomes 10 and -370 becomes -10. With limits of -85 and 85, 100 then
// ends at 85. With limits of -360 and 360 the angle simply wraps, as the yaw here does.
float ClampAngle(float angle, float min, float max) {
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

// ---------------------------------------------------------------------------------------------

void Joystic_Controller::OnEnable() { Listen(this); }
void Joystic_Controller::OnDisable() { StopListening(this); }

// The two axes are tested independently, so a diagonal push sets a forward or back flag and a
// strafe flag together. Setting one direction clears its opposite, so the pair is not held at
// once.
void Joystic_Controller::On_JoystickMove(const std::string& joystickName, glm::vec2 a) {
  if (joystickName != kMoveStick) return;
  InputControl* in = ref_input.get();
  if (!in) return;
  const float x = a.x, y = a.y;
  // With the default thresholds, y = 0.5 walks forward and y = 0.95 sprints forward.
  if (minY < y && y < maxY) {
    in->forwardHold = true;
    in->backHold = false;
  } else if (y > maxY) {
    // Only a forward sprint clears the screen this way: crosshair and buttons go, and
    // switch_Player(true) holds the camera toggle. On_JoystickMoveEnd reverses all three.
    if (GameObject* cross = LevelCrossHair()) cross->SetActive(false);
    if (UI_Controller* panel = Panel()) {
      panel->show_controls(false);
      panel->switch_Player(true);
    }
    in->forwardHold = true;
    in->backHold = false;
    in->sprintHold = true;
  }
  if (-maxY < y && y < -minY) {
    in->forwardHold = false;
    in->backHold = true;
  } else if (y < -maxY) {
    in->backHold = true;
    in->forwardHold = false;
    in->sprintHold = true;
  }
  // Deliberately crossed: a stick pushed right sets leftHold, as the kit's strafe expects.
  if (minX < x && x < maxX) {
    in->leftHold = true;
    in->rightHold = false;
  } else if (x > maxX) {
    in->sprintHold = true;
    in->leftHold = true;
    in->rightHold = false;
  }
  if (-maxX < x && x < -minX) {
    in->rightHold = true;
    in->leftHold = false;
  } else if (x < -maxX) {
    in->sprintHold = true;
    in->rightHold = true;
    in->leftHold = false;
  }
}

// Undoes whatever On_JoystickMove may have set. The HUD calls run even if no sprint took place, so
// they have to be harmless when repeated.
void Joystic_Controller::On_JoystickMoveEnd(const std::string&) {
  if (InputControl* in = ref_input.get())
    in->leftHold = in->rightHold = in->forwardHold = in->backHold = in->sprintHold = false;
  if (UI_Controller* panel = Panel()) {
    panel->switch_Player(false);
    panel->show_controls(true);
  }
  if (GameObject* cross = LevelCrossHair()) cross->SetActive(true);
}

void Joystic_Controller::Describe(TypeBuilder<Joystic_Controller>& t) {
  t.Field("minX", &Joystic_Controller::minX)
      .Field("maxX", &Joystic_Controller::maxX)
      .Field("minY", &Joystic_Controller::minY)
      .Field("maxY", &Joystic_Controller::maxY)
      .Field("run_threshold", &Joystic_Controller::run_threshold)
      .Field("ref_input", &Joystic_Controller::ref_input);
}

// ---------------------------------------------------------------------------------------------

void RotatingPlayerEvents::Start() {
  // Keeps physics from turning the body, which would work against the rotation set from the stick.
  if (Rigidbody* body = gameObject()->GetComponent<Rigidbody>()) body->freezeRotation = true;
  myTransform = transform();
  originalRotation = myTransform->localRotation;
  float yaw = 0.0f;
  // The starting heading is the main camera's yaw alone; its pitch and roll are dropped so that
  // stick angles build on a level base. Without a camera the heading is 0.
  if (Camera* cam = MainCamera()) yaw = cam->transform()->eulerAngles().y;
  originalRotation = glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f)));
  // On_JoystickMove reads this copy, so a later change to sensitivity has no effect on its own.
  sensitivityAmt = sensitivity;
}

void RotatingPlayerEvents::OnEnable() { Listen(this); }
void RotatingPlayerEvents::OnDisable() { StopListening(this); }

void RotatingPlayerEvents::On_JoystickMove(const std::string& joystickName, glm::vec2 a) {
  // OnEnable can subscribe before Start has set myTransform, hence the null test.
  if (joystickName != kLookStick || !myTransform) return;
  const float s = Time::timeScale();
  // Deflection up to 0.1 on an axis is ignored. With sensitivityAmt 4 and normal time, x = 0.5
  // adds 2 degrees per notification; at time scale 0 nothing is added.
  if (std::fabs(a.y) > 0.1f) rotationY -= sensitivityAmt * a.y * s;
  if (std::fabs(a.x) > 0.1f) rotationX += sensitivityAmt * a.x * s;
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  rotationY = ClampAngle(rotationY, minimumY, maximumY);
  xQuaternion = glm::angleAxis(glm::radians(rotationX), glm::vec3(0, 1, 0));
  yQuaternion = glm::angleAxis(glm::radians(rotationY), glm::vec3(-1, 0, 0));
  if (s <= 0.0f) return;  // paused: the factor below has no meaning and the view stays put
  // The share of the remaining turn made now. With smoothSpeed 0.35, a frame time of 1/60 and time
  // scale 1 it is 0.35. The upper clamp keeps a slow frame from overshooting, and glm::lerp
  // requires a factor from 0 to 1.
  const float f = std::clamp(smoothSpeed * Time::smoothFrameTime() * 60.0f / s, 0.0f, 1.0f);
  // Yaw stands before pitch, so pitch turns about the already yawed side axis and the view gains
  // no roll. The linear blend below shortens the quaternion, hence the normalize.
  const glm::quat target = originalRotation * xQuaternion * yQuaternion;
  myTransform->set_rotation(glm::normalize(glm::lerp(myTransform->rotation(), target, f)));
}

// The angles are kept for the next drag. Easing happens only in On_JoystickMove, so the view stops
// where it is on release.
void RotatingPlayerEvents::On_JoystickMoveEnd(const std::string&) {}

void RotatingPlayerEvents::Describe(TypeBuilder<RotatingPlayerEvents>& t) {
  t.Field("sensitivity", &RotatingPlayerEvents::sensitivity)
      .Field("sensitivityAmt", &RotatingPlayerEvents::sensitivityAmt)
      .Field("minimumX", &RotatingPlayerEvents::minimumX)
      .Field("maximumX", &RotatingPlayerEvents::maximumX)
      .Field("minimumY", &RotatingPlayerEvents::minimumY)
      .Field("maximumY", &RotatingPlayerEvents::maximumY)
      .Field("rotationX", &RotatingPlayerEvents::rotationX)
      .Field("rotationY", &RotatingPlayerEvents::rotationY)
      .Field("smoothSpeed", &RotatingPlayerEvents::smoothSpeed);
}

// ---------------------------------------------------------------------------------------------

void RotatingExample::Start() { Game_Controller::Instance()->ref_RotatingExample = this; }
void RotatingExample::OnEnable() { Listen(this); }
void RotatingExample::OnDisable() { StopListening(this); }
// One notification from the look stick marks it as in use, whatever its deflection; only its
// release sets canMOVE again.
void RotatingExample::On_JoystickMove(const std::string& joystickName, glm::vec2) {
  if (joystickName == kLookStick) canMOVE = false;
}
void RotatingExample::On_JoystickMoveEnd(const std::string& joystickName) {
  if (joystickName == kLookStick) canMOVE = true;
}
void RotatingExample::Describe(TypeBuilder<RotatingExample>& t) {
  t.Field("canMOVE", &RotatingExample::canMOVE);
}

// ---------------------------------------------------------------------------------------------

void MovingPlayerEvents::OnEnable() { Listen(this); }
void MovingPlayerEvents::OnDisable() { StopListening(this); }
void MovingPlayerEvents::On_JoystickMove(const std::string&, glm::vec2) {}
void MovingPlayerEvents::On_JoystickMoveEnd(const std::string&) {}
void MovingPlayerEvents::Describe(TypeBuilder<MovingPlayerEvents>& t) {
  t.Field("ref_FPSRigidBodyWalker", &MovingPlayerEvents::ref_FPSRigidBodyWalker)
      .Field("minX", &MovingPlayerEvents::minX)
      .Field("maxX", &MovingPlayerEvents::maxX)
      .Field("minY", &MovingPlayerEvents::minY)
      .Field("maxY", &MovingPlayerEvents::maxY)
      .Field("run_threshold", &MovingPlayerEvents::run_threshold);
}

RL_REGISTER(Joystic_Controller);
RL_REGISTER(RotatingPlayerEvents);
RL_REGISTER(RotatingExample);
RL_REGISTER(MovingPlayerEvents);
// The initialiser runs during static initialisation, and the bool exists only to give the call a
// place to run.
static const bool kLookFieldDescribed =
    DescribeLateField("ref_RotatingExample", &Game_Controller::ref_RotatingExample);

}  // namespace rl
