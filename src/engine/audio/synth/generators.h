#pragma once
// The game's sound clips as raw mono samples at synth::kRate. Each function is deterministic:
// its noise comes from seeds fixed in the code. Variants are numbered from 0.
#include <vector>

namespace rl::audio::synth {

// Weapons and handling.
std::vector<float> RifleShot();
std::vector<float> PistolShot();
std::vector<float> SniperShot();
std::vector<float> ShotgunShot();
std::vector<float> EmptyClick();
std::vector<float> Reload();

// Interface and world effects.
std::vector<float> ButtonClick();
std::vector<float> Explosion();
std::vector<float> CageHit();
std::vector<float> HeadShotDing();
std::vector<float> BombPlanted();
std::vector<float> BombDefused();
/// A seamless loop of coins ticking, for counting gold up on screen.
std::vector<float> CoinCount();

inline constexpr int kWhistleVariants = 5;
std::vector<float> Whistle(int variant);

// Voices.
inline constexpr int kAlertVariants = 5;
inline constexpr int kDeathVariants = 4;
inline constexpr int kVoiceOverVariants = 8;
inline constexpr int kHostageVariants = 3;
std::vector<float> AlertShout(int variant);
std::vector<float> DeathCry(int variant);
/// Short radio calls: squelch, band-limited speech-like syllables, static.
std::vector<float> VoiceOver(int variant);
std::vector<float> HostageVoice(int variant);
std::vector<float> CivilianInteraction();

// Music.
std::vector<float> LevelCompleteJingle();
std::vector<float> LevelFailedJingle();
std::vector<float> EnemyWinsSting();
/// Seamless loops: the last frame runs straight into the first.
std::vector<float> MenuMusic();
std::vector<float> LevelMusic();
std::vector<float> LoadingMusic();

}  // namespace rl::audio::synth
