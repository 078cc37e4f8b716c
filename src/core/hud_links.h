#pragma once
// How the level, its figures and its tasks reach the in-level HUD, which sits above them: they
// announce through the control panel's signals (the registered panel listens) and read what
// they need through small views the HUD's components implement. None of them needs a HUD header.
#include "platform/ui_signal.h"

namespace rl {

class FPSPlayer;

/// What the level announces to the control panel (held by Game_Controls).
struct ControlPanelSignals {
  /// The enemy counter changed: (total enemies, enemies killed).
  ui::Signal<int, int> enemyCount;
  /// The crosshair's verdict: fire is held while true.
  ui::Signal<bool> fireHold;
};

/// Implemented by the control panel; reached through Game_Controls::panelView().
class ControlPanelView {
 public:
  virtual ~ControlPanelView() = default;
  /// The player body the panel heals and shows, or null.
  virtual FPSPlayer* playerBody() const = 0;
};

/// Implemented by the look stick's listener (Game_Controller::ref_RotatingExample).
class LookStickView {
 public:
  virtual ~LookStickView() = default;
  /// False while the player holds the look stick.
  virtual bool lookAtRest() const = 0;
};

/// The registered look stick's listener as the level's figures see it, or null.
LookStickView* CurrentLookStick();

}  // namespace rl
