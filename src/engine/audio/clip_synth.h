#pragma once
// Every sound the game plays, generated in code at start-up: nothing is loaded from disk.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace rl::audio {

/// The named clip, generated on first request and shared afterwards; nullptr for an unknown
/// name. Safe to call from several threads.
ClipPtr MakeClip(std::string_view name);

/// Every name MakeClip knows, in a fixed order. Numbered variants are "<family>_1" .. "_N".
///   weapons     pistol_shot rifle_shot shotgun_shot sniper_shot (the player's, by weapon class),
///               enemy_shot (a soldier's rifle from afar), reload, empty_click, weapon_switch,
///               scope_zoom, grenade_pin, grenade_bounce, explosion, impact_1..3 (earth, steel,
///               concrete)
///   player      footstep_1..4, land, hurt_1..3, pickup, medikit
///   interface   button_click, coin_count (a seamless loop), splash (the logo sting)
///   level       cage_hit (enemy attack), head_shot, bomb_planted, bomb_defused, whistle_1..5
///   voices      alert_1..5, death_1..4, hostage_1..3, civilian_interaction, voice_over_1..8
///               (radio chatter), vo_level_start, vo_mission_complete, vo_mission_failed,
///               level_complete_voice, level_failed_voice (the end stings with the call over them)
///   music       level_complete, level_failed, enemy_wins (stings), music_menu, music_level,
///               music_loading (seamless loops)
const std::vector<std::string_view>& ClipNames();

/// The numbered variants of a family in order ("whistle" gives whistle_1, whistle_2, ...):
/// the clip arrays that rotate, such as voice-overs and death cries. Empty for an unknown family.
std::vector<ClipPtr> MakeClipFamily(std::string_view family);

/// Generates the named clip afresh, bypassing the cache; nullptr for an unknown name.
std::shared_ptr<AudioClip> GenerateClip(std::string_view name);

/// Generates every clip the game plays on its own into the cache, spreading the work over up to
/// `threads` threads, so that the first shot of a level does not pay for its sound. The parts
/// heard only inside other clips (level_complete, level_failed, vo_mission_complete,
/// vo_mission_failed) are left to a request.
void PrewarmClips(int threads = 4);

/// Whether the named clip is in the cache already.
bool ClipIsCached(std::string_view name);

}  // namespace rl::audio
