#pragma once
// The settings dialog of the main menu: the look-sensitivity slider and five tick boxes (sound,
// music, automatic fire, automatic reload, play with the companion soldier).
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Slider;
}

/// Sensitivity, sound and music go through the settings accessor; the other three switches are
/// stored keys this dialog flips itself and the level reads when it starts. Switches store 0
/// for on, so a fresh install shows every tick.
class Setting_Screen : public Component {
  RL_COMPONENT(Setting_Screen)
 public:
  /// Tick marks, each shown while its switch is on.
  Ref<GameObject> sound_Tick;
  Ref<GameObject> music_Tick;
  Ref<GameObject> autoFire_Tick;
  Ref<GameObject> autoReload_Tick;
  Ref<GameObject> playCompanion_Tick;
  Ref<ui::Slider> sensitivity_Slider;
  /// Kept for the authored scene; no operation reads it.
  bool enable = false;

  /// Each time the dialog opens: the slider and the three stored-switch ticks follow the store.
  void OnEnable() override;
  /// The first time the dialog runs: fills the grenade slot for levels, then the sound ticks.
  void Start() override;

  /// Click, short wait, then the action of "OK", "Sound", "Music", "AutoFire", "AutoReload" or
  /// "PlayWithCompanion"; any other name does nothing.
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);
  /// Stores the slider's current value as the look sensitivity.
  void Set_Sensitivity();
  /// Shows the music and sound ticks exactly while music and sound are on.
  void ChangeSprite();
  void CheckAutoFireStatus();
  void CheckAutoReloadStatus();
  void PlayWithCompanionStatus();

  static void Describe(TypeBuilder<Setting_Screen>& t);

 private:
  void Act(const std::string& name);
  /// Flips a stored switch: 0 or less becomes 1 (tick hidden), 1 becomes 0 (tick shown), any
  /// other value is left alone.
  static void FlipSwitch(std::string_view key, const Ref<GameObject>& tick);
  /// Shows the tick for 0 or less, hides it for 1, leaves it for anything else.
  static void ShowSwitch(std::string_view key, const Ref<GameObject>& tick);
};

}  // namespace rl
