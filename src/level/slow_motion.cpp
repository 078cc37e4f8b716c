/*
 * Watches what lies at the centre of the view and slows time. Each frame the alerter returns to a
 * neutral crosshair with its own fire hold released, then casts a ray that may colour the
 * crosshair and hold fire again. Time is slowed in two ways: CamSlowMotionDelay sets the global
 * time scale, while Scene_Controller::SlowMotion raises the bullet-time flag on the player's
 * input.
 */
#include "level/slow_motion.h"

#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core/game_options.h"
#include "core/late_fields.h"
#include "kit/fps/input_control.h"
#include "level/current_level.h"
#include "level/level_meta.h"
#include "level/scene_controller.h"
#include "platform/physics_components.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

namespace {

void FireHold(bool on) {
  // The registered control panel holds fire.
  Game_Controls::Instance()->panelSignals.fireHold.Invoke(on);
}

// This tests the level's crosshair object, not the alerter's own image; a missing level or object
// counts as not up.
bool ScopeUp(const Scene_Controller* sc) {
  const GameObject* cross = sc ? sc->ref_crossHair.get() : nullptr;
  return cross && cross->shownInScene();
}

}  // namespace

void Camera_CrossAlerter::Start() { Game_Controller::Instance()->ref_Camera_CrossAlerter = this; }

void Camera_CrossAlerter::Colour(bool alert) {
  // White and red unless the player picked other colours (or shape) in the options.
  if (ui::Image* cross = ref_crossHair.get()) {
    cross->color = options::CrosshairColour(alert);
    const std::string_view sprite = options::CrosshairSprite();
    // Colour runs at least once a frame, so the string is rebuilt only when the choice has
    // changed.
    if (cross->sprite != sprite) cross->sprite = std::string(sprite);
  }
}

void Camera_CrossAlerter::Update() {
  Colour(false);
  // Only fire this alert started is released: releasing every frame would also cancel the
  // player's own fire button and mouse, and no shot would ever leave the gun.
  ReleaseAutoFire();
  Camera* cam = MainCamera();
  RaycastHit hit;
  // Leaving here keeps the neutral state set above, so a lost camera or an empty view also ends
  // the automatic fire.
  if (!cam || !Physics::Raycast(cam->ViewportPointToRay({0.5f, 0.5f}), hit, kReach)) return;
  Transform* root = hit.root();
  // The enemy tag is looked for on the root, so a hit on a child collider counts; the metal tag
  // must be on the struck object itself.
  if (root && root->gameObject()->HasTag("Enemy")) {
    ChangeCrossAndFire();
  } else if (GameObject* go = hit.gameObject(); go && go->HasTag("Metal")) {
    ChangeCrossAndFire2();
  } else {
    Colour(false);
    ReleaseAutoFire();
  }
}

void Camera_CrossAlerter::ReleaseAutoFire() {
  if (!autoFiring_) return;
  autoFiring_ = false;
  FireHold(false);
}

void Camera_CrossAlerter::AutoFire() {
  // Marks the hold as the alerter's own, which is what lets ReleaseAutoFire end it on the next
  // frame.
  autoFiring_ = true;
  FireHold(true);
}

void Camera_CrossAlerter::ChangeCrossAndFire() {
  Colour(true);
  Scene_Controller* sc = CurrentLevel();
  // The colour has already changed, so the crosshair still warns when firing is held back.
  if (!sc || stopfire || !ScopeUp(sc)) return;
  if (sc->isSlowMotion) isLastShoot = true;
  AutoFire();
}

// Unlike the enemy case, this ignores stopfire and leaves isLastShoot alone.
void Camera_CrossAlerter::ChangeCrossAndFire2() {
  Colour(true);
  Scene_Controller* sc = CurrentLevel();
  if (sc && ScopeUp(sc)) AutoFire();
}

void Camera_CrossAlerter::Describe(TypeBuilder<Camera_CrossAlerter>& t) {
  t.Field("ref_crossHair", &Camera_CrossAlerter::ref_crossHair)
      .Field("isLastShoot", &Camera_CrossAlerter::isLastShoot)
      .Field("stopfire", &Camera_CrossAlerter::stopfire);
}

void CamSlowMotionDelay::StartSlowMotionDelay(float duration) {
  // A running delay would otherwise reset the time scale in the middle of the new one. With two 2
  // s calls 1.5 s apart, normal speed would return at 2 s instead of 3.5 s.
  StopAllRoutines();
  StartRoutine(SlowMotionRoutine(duration));
}

Routine CamSlowMotionDelay::SlowMotionRoutine(float duration) {
  Time::set_timeScale(slowMotionTimeScale);
  // Measured on the real clock, because game time is slowed by the line above. The loop body comes
  // first, so even a duration of 0 lasts until the next frame.
  const double start = Time::realtime();
  do {
    co_await NextFrame();
  } while (Time::realtime() - start < duration);
  Time::set_timeScale(1.0f);
}

void CamSlowMotionDelay::Describe(TypeBuilder<CamSlowMotionDelay>& t) {
  t.Field("slowMotionTimeScale", &CamSlowMotionDelay::slowMotionTimeScale)
      .Op("StartSlowMotionDelay", &CamSlowMotionDelay::StartSlowMotionDelay);
}

Routine Scene_Controller::SlowMotion() {
  InputControl* in = ref_player ? ref_player->GetComponent<InputControl>() : nullptr;
  if (in) in->bulletTimePress = true;
  const LevelMeta* meta = level();
  // The duration is read once, before the wait; without a level it is 1.5 s.
  co_await WaitRealSeconds(meta ? meta->effectDuration : 1.5f);
  // The player may have gone with its scene while the routine waited.
  in = ref_player ? ref_player->GetComponent<InputControl>() : nullptr;
  if (in) in->bulletTimePress = false;
}

RL_REGISTER(Camera_CrossAlerter);
RL_REGISTER(CamSlowMotionDelay);
static const bool kAlerterFieldDescribed =
    DescribeLateField("ref_Camera_CrossAlerter", &Game_Controller::ref_Camera_CrossAlerter);

}  // namespace rl
