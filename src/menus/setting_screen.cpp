/*
 * Shows the stored settings as a slider and tick marks and writes the player's changes straight
 * back. A press runs through the shared button routine and reaches Act, which picks the switch by
 * name. Sensitivity, sound and music go through the Constants accessor and are skipped with a
 * warning when there is none, while the other switches are read and written in Prefs directly.
 * Opening the dialog refreshes the slider and the Prefs ticks; the sound and music ticks are
 * refreshed by Start and after their own presses.
 */
#include "menus/setting_screen.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/pref_keys.h"
#include "flow/button_routine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace rl {

namespace keys = pref_keys;

namespace {

// Stands in only for a stored sensitivity that is NaN or infinite, which clamping could not bring
// to a sensible place.
constexpr float kDefaultSensitivity = 0.15f;

/// The accessor of this run, or null (with a warning naming what was skipped).
Constants* Settings(std::string_view what) {
  // Callers must test the result: null means the step named in the warning is left out.
  Constants* c = CurrentConstants();
  if (!c) log::Warnf("Setting_Screen: no settings accessor registered; ", what, " skipped");
  return c;
}

void Show(const Ref<GameObject>& tick, bool on) {
  if (GameObject* go = tick.get()) go->SetActive(on);
}

}  // namespace

void Setting_Screen::OnEnable() {
  // The slider is tested first, so a dialog without one gives no warning about the accessor.
  if (ui::Slider* slider = sensitivity_Slider.get()) {
    if (Constants* c = Settings("placing the sensitivity slider")) {
      float stored = c->_Get_Sensitivity_Bar();
      // A stored value the slider cannot show is put back in range, once, with a warning.
      float shown = std::isfinite(stored) ? std::clamp(stored, slider->minValue, slider->maxValue)
                                          : kDefaultSensitivity;
      // NaN differs from every number, so it enters this branch too and is replaced in the store.
      // With a slider of 0.1 to 1, a stored 3 is shown and stored as 1.
      if (shown != stored) {
        log::Warnf("Setting_Screen: stored ", keys::kRotationSensitivity, " ", stored,
                   " is outside ", slider->minValue, "..", slider->maxValue, "; using ", shown);
        c->_Set_Sensitivity_Bar(shown);
      }
      // Set without notifying, so that placing the slider is not taken for a change by the player.
      slider->SetValueWithoutNotify(shown);
    }
  }
  ShowSwitch(keys::kAutoReloadStatus, autoReload_Tick);
  ShowSwitch(keys::kSupportingSoldier, playCompanion_Tick);
  ShowSwitch(keys::kAutoFireStatus, autoFire_Tick);
}

void Setting_Screen::Start() {
  Prefs::SetString(keys::kGernadePack3, "active");
  ChangeSprite();
}

void Setting_Screen::ButtonClicked(std::string name) {
  StartRoutine(butttonClick(std::move(name)));
}

Routine Setting_Screen::butttonClick(std::string name) {
  // The action runs after a wait, so the routine keeps a Ref and looks the dialog up again instead
  // of relying on a bare pointer.
  Ref<Setting_Screen> self(this);
  return ButtonRoutine(std::move(name), [self](const std::string& n) {
    if (Setting_Screen* s = self.get()) s->Act(n);
  });
}

void Setting_Screen::Act(const std::string& name) {
  if (name == "OK") {
    gameObject()->SetActive(false);
  } else if (name == "Sound") {
    // The getter answers true for on, but the store uses 0 for on. Writing 1 when it is on
    // therefore switches it off, and writing 0 switches it on.
    if (Constants* c = Settings("the sound switch"))
      c->_Set_Sound_Status(c->_Get_Sound_Status() ? 1 : 0);
    ChangeSprite();
  } else if (name == "Music") {
    if (Constants* c = Settings("the music switch"))
      c->_Set_Music_Status(c->_Get_Music_Status() ? 1 : 0);
    ChangeSprite();
  } else if (name == "AutoFire") {
    CheckAutoFireStatus();
  } else if (name == "AutoReload") {
    CheckAutoReloadStatus();
  } else if (name == "PlayWithCompanion") {
    PlayWithCompanionStatus();
  }
}

void Setting_Screen::Set_Sensitivity() {
  ui::Slider* slider = sensitivity_Slider.get();
  if (!slider) return;
  if (Constants* c = Settings("storing the sensitivity")) c->_Set_Sensitivity_Bar(slider->value());
}

void Setting_Screen::ChangeSprite() {
  Constants* c = Settings("showing the sound and music ticks");
  if (!c) return;
  Show(music_Tick, c->_Get_Music_Status());
  Show(sound_Tick, c->_Get_Sound_Status());
}

void Setting_Screen::CheckAutoFireStatus() { FlipSwitch(keys::kAutoFireStatus, autoFire_Tick); }
void Setting_Screen::CheckAutoReloadStatus() {
  FlipSwitch(keys::kAutoReloadStatus, autoReload_Tick);
}
void Setting_Screen::PlayWithCompanionStatus() {
  FlipSwitch(keys::kSupportingSoldier, playCompanion_Tick);
}

void Setting_Screen::FlipSwitch(std::string_view key, const Ref<GameObject>& tick) {
  // A key never stored reads as 0, which is on, so the first press stores 1 and hides the tick.
  const int value = Prefs::GetInt(key, 0);
  if (value <= 0) {
    Prefs::SetInt(key, 1);
    Show(tick, false);
  } else if (value == 1) {
    Prefs::SetInt(key, 0);
    Show(tick, true);
  }
  // Any other value was never written by the game: it stays as it is.
}

void Setting_Screen::ShowSwitch(std::string_view key, const Ref<GameObject>& tick) {
  const int value = Prefs::GetInt(key, 0);
  if (value <= 0)
    Show(tick, true);
  else if (value == 1)
    Show(tick, false);
}

void Setting_Screen::Describe(TypeBuilder<Setting_Screen>& t) {
  t.Field("sound_Tick", &Setting_Screen::sound_Tick)
      .Field("music_Tick", &Setting_Screen::music_Tick)
      .Field("autoFire_Tick", &Setting_Screen::autoFire_Tick)
      .Field("autoReload_Tick", &Setting_Screen::autoReload_Tick)
      .Field("playCompanion_Tick", &Setting_Screen::playCompanion_Tick)
      .Field("sensitivity_Slider", &Setting_Screen::sensitivity_Slider)
      .Field("enable", &Setting_Screen::enable)
      .Op("ButtonClicked", &Setting_Screen::ButtonClicked)
      .Op("Set_Sensitivity", &Setting_Screen::Set_Sensitivity)
      .Op("ChangeSprite", &Setting_Screen::ChangeSprite)
      .Op("CheckAutoFireStatus", &Setting_Screen::CheckAutoFireStatus)
      .Op("CheckAutoReloadStatus", &Setting_Screen::CheckAutoReloadStatus)
      .Op("PlayWithCompanionStatus", &Setting_Screen::PlayWithCompanionStatus);
}

RL_REGISTER(Setting_Screen);

}  // namespace rl
