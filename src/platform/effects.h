#pragma once
// The short-lived looks of the fight (muzzle flashes, tracers, shells, impacts, blood,
// explosions, marks left on surfaces) and the first-person layer the weapon in hand draws.
//
// Effects live in fixed pools: spawning one never allocates, and when a pool is full the
// oldest entry gives way. They age in game time, so they hold still while the game is paused
// and stretch in slow motion. They draw their own random numbers, so the game's seeded
// sequence is the same with effects on or off.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render.h"

namespace rl {

/// What a shot struck, for the look of the impact.
enum class SurfaceKind : std::uint8_t { Dirt, Metal, Wood, Snow, Flesh };

namespace effects {

/// The flash at a muzzle pointing along `dir` (world), with a moment of light around it.
void MuzzleFlash(const glm::vec3& at, const glm::vec3& dir, float scale = 1.0f);
/// Only the moment of light of a muzzle flash (a weapon that draws its own flash in view).
void MuzzleLight(const glm::vec3& at, float scale = 1.0f);
/// A thin warm streak flying from the muzzle to where the shot ended.
void Tracer(const glm::vec3& from, const glm::vec3& to);
/// A spent case thrown out to the side (`outward`, world) that falls and tumbles.
void Shell(const glm::vec3& at, const glm::vec3& outward);
/// A shot's hit on a surface facing `normal`: a puff by surface, and a bullet hole that fades.
void Impact(const glm::vec3& at, const glm::vec3& normal, SurfaceKind surface);
/// A hit on a soldier: a small dark-red spray along the shot's `dir`.
void Blood(const glm::vec3& at, const glm::vec3& dir);
/// A blast of the given radius: white flash, fireball, rising smoke, debris, a scorch mark.
/// `flash` (0..1) scales the white flash and the light it throws on the scene (reduced
/// flashes).
void Explosion(const glm::vec3& at, float radius, float flash = 1.0f);

/// While off, nothing new is spawned (what is alive fades as usual).
void SetEnabled(bool on);
bool Enabled();
/// Removes every live effect (a scene change).
void Clear();

struct PoolStats {
  int particleCapacity = 0;
  int particlesLive = 0;
  int decalCapacity = 0;
  int decalsLive = 0;
  std::int64_t spawned = 0;  ///< particles and decals ever spawned
};
PoolStats Stats();

/// Appends the live particles as they are now (game time), and adds the light of recent
/// flashes near `camera` to `ambient`.
void AppendFrame(std::vector<Particle>& out, glm::vec3& ambient, const glm::vec3& camera);

}  // namespace effects

/// The first-person layer, rewritten every frame by whoever draws the player's hands; the
/// renderer shows it only in the frame it was written (a stale one never lingers).
struct PlayerViewModel {
  ViewModelLayer layer;
  std::int64_t frame = -1;  ///< Time::frameCount() when it was written
  bool scope = false;       ///< a sniper scope is up: the scope overlay shows, not the layer
  static PlayerViewModel& Get();
};

/// What the player's screen tells of the fight beyond the weapon: the hit marker on the
/// crosshair, where a blow came from, and the health left. Written by the game, read by the
/// renderer (game time, like the effects).
struct FightFeedback {
  enum class Hit : std::uint8_t { None, Body, Head, Kill };
  Hit hit = Hit::None;
  double hitAt = -1e9;
  /// Where the last blow came from, degrees clockwise from straight ahead on screen.
  float hurtAngle = 0.0f;
  double hurtAt = -1e9;
  /// 0..1; below a third the screen's edges darken red.
  float health = 1.0f;
  /// 0..1: how strongly the screen's edges flash red on a blow (reduced flashes).
  float blowFlash = 1.0f;
  /// A stronger hit replaces a weaker one still showing (a kill outranks a head shot).
  void MarkHit(Hit kind);
  void MarkHurt(float angleDegrees);
  static FightFeedback& Get();
};

}  // namespace rl
