#pragma once
// Puts the options screen's control and display choices into the level as they change: the
// desktop bindings and look settings, the camera's field of view, reduced camera shake (no
// walking bob, a quarter of the recoil kick and blast shake in view), reduced flashes (smaller,
// dimmer muzzle flashes) and the HUD's size. Lives on the player; does nothing in a frame where
// no option changed.
#include <cstdint>

#include "platform/component.h"

namespace rl {

class DesktopControls;
class FPSPlayer;
class WeaponViewModel;

namespace ui {
class Canvas;
}

/// The player's field of view when not zoomed, from the options (a scope narrows from it).
void ApplyBaseFieldOfView(FPSPlayer& player);

class OptionsApplier : public Component {
  RL_COMPONENT(OptionsApplier)
 public:
  /// Found on this object (then in the scene) when unset.
  Ref<DesktopControls> desktop;
  Ref<FPSPlayer> player;
  /// The HUD scaled by the HUD-scale option; found by the name "HUD" when unset.
  Ref<ui::Canvas> hud;
  /// The weapon in view; found in the scene when unset.
  Ref<WeaponViewModel> viewModel;

  /// Applies every option now.
  void Apply();
  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<OptionsApplier>& t);

 private:
  std::uint64_t applied_ = 0;
  float bobAmount_ = -1.0f;  // the player's own walking bob, before the options
};

}  // namespace rl
