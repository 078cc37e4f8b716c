#pragma once
// What the game core asks of the scene's sound controller, which belongs to a later
// subsystem: the settings accessor clicks, starts and stops the music through it.
namespace rl {

class AudioSource;

/// Implemented by the sound controller; reached through CurrentSoundHooks() (below).
class SoundControllerHooks {
 public:
  virtual ~SoundControllerHooks() = default;
  /// The button click, heard only while sound is on.
  virtual void _BtnSound() = 0;
  /// Starts the music source with its clip, when music is on.
  virtual void Play_backGroundMusic() = 0;
  /// The music source, or null when the controller has none.
  virtual AudioSource* musicSource() const = 0;
};

/// The registered sound controller (Game_Controller::ref_soundController) as the core sees it, or
/// null.
SoundControllerHooks* CurrentSoundHooks();

}  // namespace rl
