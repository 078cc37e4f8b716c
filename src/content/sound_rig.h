#pragma once
// The sound controller every scene with sound carries, with its sources and clips.
namespace rl {

class Sound_Controller;

/// Builds a "Sound_Controller" object: the music-and-effects source (playing `musicClip` in a
/// loop), the enemy and hostage voice sources, and every clip the controller plays.
Sound_Controller* BuildSoundController(const char* musicClip);

}  // namespace rl
