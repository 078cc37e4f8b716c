/*
 * Reads the flag once in Start, so a later change to the stored value does not reach the source; a
 * missing flag reads as 0.
 */
#include "flow/sound.h"

#include "core/pref_keys.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace rl {

void sound::Start() {
  AudioSource* source = gameObject()->GetComponent<AudioSource>();
  if (!source) {
    log::Warnf("sound on '", gameObject()->path(), "' has no AudioSource to mute");
    return;
  }
  source->set_mute(Prefs::GetInt(pref_keys::kSound, 0) != 0);
}

RL_REGISTER(sound);

}  // namespace rl
