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

// Movement, handling and impacts.
inline constexpr int kFootstepVariants = 4;
/// One boot on gravel; the variants alternate so that walking does not drum.
std::vector<float> Footstep(int variant);
/// Landing after a jump.
std::vector<float> Land();
/// Bringing the next weapon up.
std::vector<float> WeaponSwitch();
/// A grenade's pin pulled and its spoon flying off.
std::vector<float> GrenadePin();
/// A thrown grenade knocking against the ground.
std::vector<float> GrenadeBounce();
inline constexpr int kImpactVariants = 3;
/// A bullet striking earth (0), steel with a ricochet (1), concrete (2).
std::vector<float> BulletImpact(int variant);
/// Ammunition or a weapon picked up.
std::vector<float> Pickup();
/// A medikit used.
std::vector<float> Medikit();
/// The scope's magnification turned.
std::vector<float> ScopeZoom();
/// An enemy soldier's rifle, heard from a distance.
std::vector<float> EnemyShot();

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
inline constexpr int kHurtVariants = 3;
/// The player's grunt when hit.
std::vector<float> PlayerHurt(int variant);
/// Command's radio calls at the turning points of a level.
inline constexpr int kStingerLevelStart = 0;
inline constexpr int kStingerComplete = 1;
inline constexpr int kStingerFailed = 2;
std::vector<float> Stinger(int which);

// Music.
std::vector<float> LevelCompleteJingle();
std::vector<float> LevelFailedJingle();
std::vector<float> EnemyWinsSting();
/// The studio sting under the splash screen's logo.
std::vector<float> SplashSting();
/// Seamless loops: the last frame runs straight into the first.
std::vector<float> MenuMusic();
std::vector<float> LevelMusic();
std::vector<float> LoadingMusic();

}  // namespace rl::audio::synth
