#pragma once
// The game's sound clips by name. Every clip is generated when first asked for and shared
// afterwards, so scenes can ask freely while they build.
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace rl {

/// The clip with this name ("rifle_shot", "music_menu", "whistle_2", ...). An unknown name logs
/// a warning and gives a short silence named after it, so a content slip never stops a scene.
ClipPtr SoundClip(std::string_view name);

/// Every numbered clip of a family ("whistle" -> whistle_1 .. whistle_N), in order.
std::vector<ClipPtr> SoundClipFamily(std::string_view family);

}  // namespace rl
