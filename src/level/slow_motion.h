#pragma once
// The sniper's cinematic touches: the crosshair that turns red and fires on an enemy or metal
// in the centre of the view, and the game's own time-scale slow motion.
#include "platform/component.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Image;
}

/// Watches the centre of the view: red and firing while it rests on an enemy or on metal
/// within 30 units and the sniper scope is up.
class Camera_CrossAlerter : public Component {
  RL_COMPONENT(Camera_CrossAlerter)
 public:
  static constexpr float kReach = 30.0f;

  Ref<ui::Image> ref_crossHair;
  /// Set when firing while the level's slow motion is armed.
  bool isLastShoot = false;
  /// True: enemies no longer trigger fire (metal still does).
  bool stopfire = false;

  void Start() override;
  void Update() override;
  void ChangeCrossAndFire();
  void ChangeCrossAndFire2();
  static void Describe(TypeBuilder<Camera_CrossAlerter>& t);

 private:
  void Colour(bool alert);
  void AutoFire();
  void ReleaseAutoFire();
  bool autoFiring_ = false;  // the fire held now was started by this alert
};

/// Slows the game's own time for a stretch of real time.
class CamSlowMotionDelay : public Component {
  RL_COMPONENT(CamSlowMotionDelay)
 public:
  float slowMotionTimeScale = 0.2f;

  /// Time scale slowMotionTimeScale for `duration` real seconds, then 1; a second call
  /// restarts the duration.
  void StartSlowMotionDelay(float duration);
  static void Describe(TypeBuilder<CamSlowMotionDelay>& t);

 private:
  Routine SlowMotionRoutine(float duration);
};

}  // namespace rl
