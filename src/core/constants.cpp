/*
 * Keeps the look sensitivity, sound and music settings in Prefs and passes switch changes on to
 * the current scene's sound controller. The getters read Prefs on each call, so no copy here can
 * go stale. Awake publishes the surviving component through both _instance and Game_Controller,
 * and CurrentConstants looks it up in the latter.
 */
#include "core/constants.h"

#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "core/sound_controller_hooks.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/prefs.h"

namespace rl {

namespace keys = pref_keys;

namespace {
constexpr float kDefaultSensitivity = 0.15f;

/// The switches are stored as 0 (on) or 1 (off); anything larger counts as off.
int SwitchValue(int value) { return value > 1 ? 1 : value; }
}  // namespace

bool Constants::isDialougeScreen = false;
bool Constants::isValidPurchase = false;
Ref<Constants> Constants::_instance;

void Constants::Awake() {
  // A duplicate leaves before the registrations below, so both references keep pointing at the
  // first component.
  if (_instance && _instance.get() != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  _instance = this;
  Game_Controller::Instance()->ref_Constants = this;
  GameObject::KeepAcrossSceneLoads(gameObject());
}

float Constants::_Get_Sensitivity_Bar() {
  return Prefs::GetFloat(keys::kRotationSensitivity, kDefaultSensitivity);
}

void Constants::_Set_Sensitivity_Bar(float value) {
  Prefs::SetFloat(keys::kRotationSensitivity, value);
}

bool Constants::_Get_Sound_Status() { return Prefs::GetInt(keys::kSoundValue, 0) == 0; }

void Constants::_Set_Sound_Status(int soundValue) {
  // Only values above 1 are changed: 3 is stored as 1, while -1 stays -1 and still reads as off,
  // because the getters test for exactly 0.
  Prefs::SetInt(keys::kSoundValue, SwitchValue(soundValue));
  // The hook is called for on and off alike, after the new value is stored.
  if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->_BtnSound();
}

bool Constants::_Get_Music_Status() { return Prefs::GetInt(keys::kMusicValue, 0) == 0; }

void Constants::_Set_Music_Status(int musicValue) {
  const int stored = SwitchValue(musicValue);
  // Stored before the null check, so the choice is kept even in a scene with no sound controller.
  Prefs::SetInt(keys::kMusicValue, stored);
  SoundControllerHooks* sound = CurrentSoundHooks();
  if (!sound) return;  // no sound controller in this scene: nothing is playing
  if (stored != 0) {
    if (AudioSource* music = sound->musicSource()) music->Stop();
  } else {
    sound->Play_backGroundMusic();
  }
}

void Constants::Describe(TypeBuilder<Constants>& t) {
  t.Op("_Get_Sensitivity_Bar", &Constants::_Get_Sensitivity_Bar)
      .Op("_Set_Sensitivity_Bar", &Constants::_Set_Sensitivity_Bar)
      .Op("_Get_Sound_Status", &Constants::_Get_Sound_Status)
      .Op("_Set_Sound_Status", &Constants::_Set_Sound_Status)
      .Op("_Get_Music_Status", &Constants::_Get_Music_Status)
      .Op("_Set_Music_Status", &Constants::_Set_Music_Status)
      .Static("isDialougeScreen", &Constants::isDialougeScreen)
      .Static("isValidPurchase", &Constants::isValidPurchase)
      .Static("_instance", &Constants::_instance);
}

RL_REGISTER(Constants);

Constants* CurrentConstants() { return Game_Controller::Instance()->ref_Constants.get(); }

}  // namespace rl
