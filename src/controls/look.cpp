/*
 * Turns touch drags and aim input into view rotation, and lets a camera trail a target at a fixed
 * offset. TouchScreenVal reports the drag inside one screen rectangle, and Smooth_Camera_Movement
 * polls it in Update and passes the result to its own Aim. MouseLook_c turns by a direction stored
 * beforehand, while CameraMovement reads the first touch directly. These three keep their angles
 * in their own fields and overwrite the local rotation from them, so a rotation set elsewhere is
 * lost the next time they write.
 */
#include "controls/look.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics_components.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

// Shared by all instances: the pointer id of the drag that began last, or -1 once a drag has
// ended.
int TouchScreenVal::count = -1;

namespace {

// Takes degrees and replaces the whole local rotation with zero roll. Callers pass rotationY
// negated as the pitch.
void SetLocalEuler(Transform* t, float pitch, float yaw) {
  t->localRotation = glm::quat(glm::radians(glm::vec3(pitch, yaw, 0.0f)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ui::TouchArea* TouchScreenVal::Area() {
  // The interface's touch area does the finger tracking, so a finger that lands on a control
  // stays with that control and never turns the view.
  ui::TouchArea* area = touchArea_.get();
  if (!area) {
    area = gameObject()->AddComponent<ui::TouchArea>();
    touchArea_ = area;
  }
  // Applied on every poll, so a rectangle changed by the owner takes effect without rebuilding the
  // area.
  area->SetArea(AreaTouch.x, AreaTouch.y, AreaTouch.width, AreaTouch.height);
  return area;
}

// Returns how far the finger leads a trailing point. With fixdrag the point closes half the gap on
// each polled frame, so a single move of 8 units yields 8, 4, 2, 1 and so on: the turn is smoothed
// and adds up to about twice the distance. Without fixdrag the point stays where the finger
// landed, and the result is the whole distance from there.
glm::vec2 TouchScreenVal::OnDragDirection(bool fixdrag) {
  // Asked more than once in a frame, the answer (and the halving) happens once.
  if (lastFrame_ == Time::frameCount()) return lastResult_;
  // Later callers in this frame get the first caller's result, even if they pass a different
  // fixdrag.
  lastFrame_ = Time::frameCount();
  ui::TouchArea* area = Area();
  glm::vec2 result{0.0f};
  if (area->began()) {
    count = area->pointerId();
    // Both points start at the finger, so the first frame of a touch returns zero and the view
    // does not jump from where the last touch ended.
    controllerPositionTemp = controllerPositionNext = area->position();
    IsPressed = true;
  } else if (area->pressed()) {
    controllerPositionNext = area->position();
    result = controllerPositionNext - controllerPositionTemp;
    if (fixdrag) controllerPositionTemp += (controllerPositionNext - controllerPositionTemp) * 0.5f;
  } else if (IsPressed) {
    // Reached once, on the first poll after the finger lifts. The gap still left is dropped, so
    // the smoothing ends with the touch.
    IsPressed = false;
    count = -1;
  }
  lastResult_ = result;
  return result;
}

void TouchScreenVal::Describe(TypeBuilder<TouchScreenVal>& t) {
  t.Field("Position", &TouchScreenVal::Position)
      .Field("aim", &TouchScreenVal::aim)
      .Field("touchedAim", &TouchScreenVal::touchedAim)
      .Field("IsPressed", &TouchScreenVal::IsPressed)
      .Field("controllerPositionTemp", &TouchScreenVal::controllerPositionTemp)
      .Field("controllerPositionNext", &TouchScreenVal::controllerPositionNext)
      .Field("buttonPosition", &TouchScreenVal::buttonPosition)
      .Field("buttonPositionInitial", &TouchScreenVal::buttonPositionInitial)
      .Field("ImgBG", &TouchScreenVal::ImgBG)
      .Field("ImgButton", &TouchScreenVal::ImgButton)
      .Static("count", &TouchScreenVal::count);
}

// ---------------------------------------------------------------------------------------------

void Smooth_Camera_Movement::Start() {
  // Aim does not read the slider in this mode, so these values stay in force.
  if (Application::devMode()) sensitivityX = sensitivityY = 15.0f;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Half plus a fifth is 70% of the width: 1344 of 1920.
  scwidth = w * 0.5f + w / 5.0f;
  scheight = h;
  // An area assigned beforehand is kept, but its rectangle is still replaced below.
  if (!touchAim) touchAim = gameObject()->AddComponent<TouchScreenVal>();
  touchAim->AreaTouch = ScreenRect{0.0f, 0.0f, scwidth, scheight};
  touchAim->Position = TouchScreenVal::TouchPosition::Placement3;
}

void Smooth_Camera_Movement::Update() {
  if (!touchAim) return;
  const glm::vec2 v = touchAim->OnDragDirection(true);
  // The y sign flips here and again in Aim's pitch: with both multipliers at 1, a drag of 4 in y
  // takes 4 off rotationY and adds 4 to the pitch, within the limits.
  Aim(v.x * TouchSensMult, -v.y * TouchSensMult);
}

void Smooth_Camera_Movement::Aim(float dx, float dy) {
  // The slider is read on each call, so a new setting applies at once; with no slider the
  // sensitivity fields stand as they are.
  if (!Application::devMode())
    if (GameObject* go = sliderObj.get())
      if (auto* slider = go->GetComponent<ui::Slider>())
        sensitivityX = sensitivityY = slider->value();
  // The running total itself is clamped, so overshoot is not stored: with a maximum of 60, 58 plus
  // 10 is kept as 60, and a following -5 gives 55 straight away.
  rotationX = std::clamp(rotationX + dx * sensitivityX, minimumX, maximumX);
  rotationY = std::clamp(rotationY + dy * sensitivityY, minimumY, maximumY);
  SetLocalEuler(transform(), -rotationY, rotationX);
}

void Smooth_Camera_Movement::Describe(TypeBuilder<Smooth_Camera_Movement>& t) {
  t.Field("sensitivityX", &Smooth_Camera_Movement::sensitivityX)
      .Field("sensitivityY", &Smooth_Camera_Movement::sensitivityY)
      .Field("minimumX", &Smooth_Camera_Movement::minimumX)
      .Field("maximumX", &Smooth_Camera_Movement::maximumX)
      .Field("minimumY", &Smooth_Camera_Movement::minimumY)
      .Field("maximumY", &Smooth_Camera_Movement::maximumY)
      .Field("TouchSensMult", &Smooth_Camera_Movement::TouchSensMult)
      .Field("rotationX", &Smooth_Camera_Movement::rotationX)
      .Field("rotationY", &Smooth_Camera_Movement::rotationY)
      .Field("touchAim", &Smooth_Camera_Movement::touchAim)
      .Field("sliderObj", &Smooth_Camera_Movement::sliderObj)
      .Op("Aim", &Smooth_Camera_Movement::Aim);
}

// ---------------------------------------------------------------------------------------------

void MouseLook_c::Start() {
  // Keeps physics from turning the body, since Update sets the rotation itself.
  if (Rigidbody* body = gameObject()->GetComponent<Rigidbody>()) body->freezeRotation = true;
}

// The stored direction is not cleared here, so it acts as a turn per frame that goes on until Aim
// is given zeros.
void MouseLook_c::Update() {
  rotationX = std::clamp(rotationX + mouseDirection.x * sensitivityX, minimumX, maximumX);
  rotationY = std::clamp(rotationY + mouseDirection.y * sensitivityY, minimumY, maximumY);
  SetLocalEuler(transform(), -rotationY, rotationX);
}

// Only stores the direction; when called twice before an Update, the last call wins.
void MouseLook_c::Aim(float dx, float dy) { mouseDirection = {dx, dy}; }

void MouseLook_c::Describe(TypeBuilder<MouseLook_c>& t) {
  t.Field("sensitivityX", &MouseLook_c::sensitivityX)
      .Field("sensitivityY", &MouseLook_c::sensitivityY)
      .Field("minimumX", &MouseLook_c::minimumX)
      .Field("maximumX", &MouseLook_c::maximumX)
      .Field("minimumY", &MouseLook_c::minimumY)
      .Field("maximumY", &MouseLook_c::maximumY)
      .Field("rotationX", &MouseLook_c::rotationX)
      .Field("rotationY", &MouseLook_c::rotationY)
      .Op("Aim", &MouseLook_c::Aim);
}

// ---------------------------------------------------------------------------------------------

void CameraMovement::Update() {
  if (Input::touchCount() < 1) return;
  const Touch touch = Input::GetTouch(0);
  // A finger that rests or has just landed leaves the angles as they are.
  if (touch.phase != TouchPhase::Moved) return;
  const float t = Time::frameTime();
  // Yaw is not clamped, so the view can turn full circles; only the pitch is held between its
  // limits.
  rotationX += touch.deltaPosition.x * sensX * t;
  rotationY = std::clamp(rotationY + touch.deltaPosition.y * sensY * t, minY, maxY);
  SetLocalEuler(transform(), -rotationY, rotationX);
}

void CameraMovement::Describe(TypeBuilder<CameraMovement>& t) {
  t.Field("speed", &CameraMovement::speed)
      .Field("zoomSpeed", &CameraMovement::zoomSpeed)
      .Field("minX", &CameraMovement::minX)
      .Field("maxX", &CameraMovement::maxX)
      .Field("minY", &CameraMovement::minY)
      .Field("maxY", &CameraMovement::maxY)
      .Field("sensX", &CameraMovement::sensX)
      .Field("sensY", &CameraMovement::sensY)
      .Field("rotationX", &CameraMovement::rotationX)
      .Field("rotationY", &CameraMovement::rotationY);
}

// ---------------------------------------------------------------------------------------------

void CameraBehavior::Start() {
  // Measured once in world axes, so the target's turning does not swing the camera around it. With
  // no player, the field keeps its value.
  if (GameObject* p = player.get()) offset = transform()->position() - p->transform()->position();
}

void CameraBehavior::LateUpdate() {
  // Moves the position only and leaves the rotation alone; without a player the camera stays where
  // it is.
  if (GameObject* p = player.get()) transform()->set_position(p->transform()->position() + offset);
}

void CameraBehavior::Describe(TypeBuilder<CameraBehavior>& t) {
  t.Field("player", &CameraBehavior::player).Field("offset", &CameraBehavior::offset);
}

RL_REGISTER(TouchScreenVal);
RL_REGISTER(Smooth_Camera_Movement);
RL_REGISTER(MouseLook_c);
RL_REGISTER(CameraMovement);
RL_REGISTER(CameraBehavior);

}  // namespace rl
