// The fixed pools behind platform/effects.h. A particle is stored as where and how it was
// thrown; its state at any moment follows in closed form (drag and a constant pull), so the
// pool needs no stepping and costs nothing while nobody looks.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/effects.h"
#include "platform/time.h"

namespace rl {
namespace {

// Each pool is a ring: when it wraps, a new entry overwrites the oldest slot even if that one is
// still showing. One Explosion takes 42 particles (1 flash, 12 fire, 9 smoke, 20 bits), so the
// 49th in quick succession starts replacing the first.
constexpr int kParticleCapacity = 2048;
constexpr int kDecalCapacity = 192;
constexpr int kLightCapacity = 8;
constexpr float kDecalLife = 12.0f;  // seconds a mark stays, fading over its last third
// Effects are drawn at a size the software rasteriser can fill: a blast's look stops growing
// here even when its damage reaches further.
constexpr float kLargestBlast = 2.6f;

// Launch parameters for a particle or a decal. Values with a 0 and 1 suffix are blended from birth
// to death. Decals use only the starting values and the normal, as they neither move nor grow.
struct Live {
  glm::vec3 p0{0.0f}, v{0.0f}, accel{0.0f};
  float drag = 0.0f;  // per second
  // Far in the past, so a slot that was never filled reads as expired.
  double born = -1e9;
  float life = 0.0f;
  float size0 = 0.1f, size1 = 0.1f;
  glm::vec4 c0{1.0f}, c1{1.0f};
  glm::vec3 normal{0.0f};
  float spin0 = 0.0f, spinRate = 0.0f;
  float streak = 0.0f;  // > 0: drawn as a streak this long along the motion
  ParticleBlend blend = ParticleBlend::Additive;
  ParticleShape shape = ParticleShape::Soft;
};

// A brief flash that AppendFrame folds into the ambient colour, fading linearly over its life.
struct Light {
  glm::vec3 at{0.0f}, color{0.0f};
  double born = -1e9;
  float life = 0.0f;
};

struct Pools {
  std::array<Live, kParticleCapacity> particles;
  std::array<Live, kDecalCapacity> decals;
  std::array<Light, kLightCapacity> lights;
  int nextParticle = 0, nextDecal = 0, nextLight = 0;
  // Counts particles and decals ever made, not lights; Clear leaves it alone.
  std::int64_t spawned = 0;
  bool enabled = true;
  // Must not be zero: the xorshift in Rand01 would then return zero forever.
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
};

Pools& P() {
  static Pools pools;
  return pools;
}

// Keeps the top 24 bits, which a float holds exactly, so the result reaches 0 but never rounds up
// to 1.
float Rand01() {
  std::uint64_t& s = P().seed;
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return static_cast<float>(s >> 40) / static_cast<float>(1ull << 24);
}
float Rand(float lo, float hi) { return lo + (hi - lo) * Rand01(); }
// Draws points in a cube and rejects those outside the unit sphere, which keeps directions even
// instead of favouring the corners. Points very near the centre are rejected too, so the division
// stays well conditioned.
glm::vec3 RandDir() {
  for (;;) {
    glm::vec3 v(Rand(-1, 1), Rand(-1, 1), Rand(-1, 1));
    const float l = glm::dot(v, v);
    if (l > 1e-4f && l <= 1.0f) return v / std::sqrt(l);
  }
}

// Claims the next slot and resets it, so nothing of its former particle leaks through. The caller
// must set life, as the default of 0 is never drawn.
Live& NewParticle() {
  Pools& p = P();
  Live& l = p.particles[p.nextParticle];
  p.nextParticle = (p.nextParticle + 1) % kParticleCapacity;
  ++p.spawned;
  l = Live{};
  l.born = Time::time();
  return l;
}

// The normal must not be zero, since it is normalised here without a check; Impact and Explosion
// pass unit vectors.
void AddDecal(const glm::vec3& at, const glm::vec3& normal, float size, const glm::vec4& color,
              ParticleShape shape) {
  Pools& p = P();
  Live& l = p.decals[p.nextDecal];
  p.nextDecal = (p.nextDecal + 1) % kDecalCapacity;
  ++p.spawned;
  l = Live{};
  l.born = Time::time();
  l.life = kDecalLife;
  const glm::vec3 n = glm::normalize(normal);
  l.p0 = at + n * 0.012f;  // just off the surface, so it never fights with it
  l.normal = n;
  l.size0 = l.size1 = size;
  l.c0 = l.c1 = color;
  l.spin0 = Rand(0.0f, 6.2831853f);
  l.blend = ParticleBlend::Alpha;
  l.shape = shape;
}

void AddLight(const glm::vec3& at, const glm::vec3& color, float life) {
  Pools& p = P();
  Light& l = p.lights[p.nextLight];
  p.nextLight = (p.nextLight + 1) % kLightCapacity;
  l = {at, color, Time::time(), life};
}

// Where a thrown particle is after t seconds, and how fast it moves.
glm::vec3 PositionAt(const Live& l, float t) {
  const float k = l.drag;
  // Distance covered per unit of launch speed under exponential drag, levelling off at 1 / k. With
  // k = 3 and t = 1 it is (1 - 0.05) / 3, about 0.32. Near zero drag the formula approaches 0 / 0,
  // so plain t stands in.
  const float travel = k > 1e-4f ? (1.0f - std::exp(-k * t)) / k : t;
  return l.p0 + l.v * travel + 0.5f * l.accel * t * t;
}
// The time derivative of PositionAt, used to align streaks with their path; change the two
// together. Drag slows only the launch velocity, not the pull.
glm::vec3 VelocityAt(const Live& l, float t) {
  return l.v * (l.drag > 1e-4f ? std::exp(-l.drag * t) : 1.0f) + l.accel * t;
}

// Soft clouds thrown along the unit normal n, growing from s0 to s1 while fading out. A negative
// gravity makes them sink and a positive one makes them rise.
void Puffs(const glm::vec3& at, const glm::vec3& n, int count, const glm::vec4& c, float speed,
           float s0, float s1, float life, float gravity) {
  for (int i = 0; i < count; ++i) {
    Live& l = NewParticle();
    l.p0 = at + n * 0.03f;
    // The sum is left unnormalised, so its length of 0.4 to 1.6 adds to the spread in speed.
    l.v = (n + RandDir() * 0.6f) * speed * Rand(0.6f, 1.2f);
    l.drag = 3.0f;
    l.accel = {0.0f, gravity, 0.0f};
    l.life = life * Rand(0.7f, 1.2f);
    l.size0 = s0;
    l.size1 = s1;
    l.c0 = c;
    l.c1 = glm::vec4(glm::vec3(c), 0.0f);
    l.spin0 = Rand(0.0f, 6.28f);
    l.blend = ParticleBlend::Alpha;
  }
}

// Small falling streaks. Unlike Puffs, the direction is normalised, so speed varies only by the
// random factor.
void Bits(const glm::vec3& at, const glm::vec3& n, int count, const glm::vec4& c, float speed,
          float size, float length, float life, ParticleBlend blend) {
  for (int i = 0; i < count; ++i) {
    Live& l = NewParticle();
    l.p0 = at + n * 0.02f;
    // With n of unit length, the 0.8 keeps the sum away from zero and on the outer side of the
    // surface.
    l.v = glm::normalize(n + RandDir() * 0.8f) * speed * Rand(0.5f, 1.2f);
    l.accel = {0.0f, -9.8f, 0.0f};
    l.drag = 1.0f;
    l.life = life * Rand(0.6f, 1.2f);
    l.size0 = l.size1 = size;
    l.c0 = c;
    l.c1 = glm::vec4(glm::vec3(c) * 0.6f, 0.0f);
    l.streak = length;
    l.blend = blend;
  }
}

}  // namespace

namespace effects {

// Gates new effects only; those already in the pools play out unless Clear is called.
void SetEnabled(bool on) { P().enabled = on; }
bool Enabled() { return P().enabled; }

// Expires everything by moving birth times back. Ring positions, the spawn count and the enabled
// flag stay as they are.
void Clear() {
  Pools& p = P();
  for (Live& l : p.particles) l.born = -1e9;
  for (Live& l : p.decals) l.born = -1e9;
  for (Light& l : p.lights) l.born = -1e9;
}

PoolStats Stats() {
  const Pools& p = P();
  const double now = Time::time();
  PoolStats s;
  s.particleCapacity = kParticleCapacity;
  s.decalCapacity = kDecalCapacity;
  s.spawned = p.spawned;
  // An entry whose birth lies ahead, such as delayed smoke, counts as live although AppendFrame
  // does not draw it yet.
  for (const Live& l : p.particles) s.particlesLive += now - l.born < l.life ? 1 : 0;
  for (const Live& l : p.decals) s.decalsLive += now - l.born < l.life ? 1 : 0;
  return s;
}

// Spawns a star, a flame streak and a smoke puff, plus a light. A zero direction falls back to +z
// so that normalising is defined.
void MuzzleFlash(const glm::vec3& at, const glm::vec3& dir, float scale) {
  if (!Enabled()) return;
  const glm::vec3 d = glm::dot(dir, dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
  Live& star = NewParticle();
  star.p0 = at + d * 0.05f * scale;
  star.life = 0.05f;
  star.size0 = 0.22f * scale;
  star.size1 = 0.28f * scale;
  star.c0 = {1.0f, 0.75f, 0.3f, 1.0f};
  star.c1 = {1.0f, 0.5f, 0.15f, 0.2f};
  star.spin0 = Rand(0.0f, 6.28f);
  star.shape = ParticleShape::Star;
  Live& jet = NewParticle();  // the flame along the barrel
  jet.p0 = at + d * 0.15f * scale;
  // Too slow to move visibly, but it gives AppendFrame a direction for the streak; at zero speed
  // the flame would stand upright.
  jet.v = d * 0.01f;
  jet.life = 0.04f;
  jet.size0 = jet.size1 = 0.06f * scale;
  jet.streak = 0.14f * scale;
  jet.c0 = {1.0f, 0.85f, 0.45f, 1.0f};
  jet.c1 = {1.0f, 0.6f, 0.2f, 0.3f};
  Live& smoke = NewParticle();
  smoke.p0 = at + d * 0.1f;
  smoke.v = d * 0.6f + glm::vec3(0, 0.3f, 0);
  smoke.drag = 2.0f;
  smoke.life = 0.6f;
  smoke.size0 = 0.05f * scale;
  smoke.size1 = 0.25f * scale;
  smoke.c0 = {0.6f, 0.6f, 0.6f, 0.25f};
  smoke.c1 = {0.7f, 0.7f, 0.7f, 0.0f};
  smoke.blend = ParticleBlend::Alpha;
  MuzzleLight(at, scale);
}

// Also the last step of MuzzleFlash; on its own it lights the scene without spawning particles.
void MuzzleLight(const glm::vec3& at, float scale) {
  if (!Enabled()) return;
  AddLight(at, glm::vec3(1.0f, 0.75f, 0.4f) * 0.22f * scale, 0.06f);
}

void Tracer(const glm::vec3& from, const glm::vec3& to) {
  if (!Enabled()) return;
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  // Returns before a slot is claimed, and keeps the division below away from zero.
  if (length < 0.5f) return;
  constexpr float kSpeed = 320.0f;
  Live& l = NewParticle();
  const glm::vec3 dir = d / length;
  l.p0 = from + dir * 0.6f;
  l.v = dir * kSpeed;
  // Time to cover the path at kSpeed: 64.6 m gives 64 / 320 = 0.2 s. Below 11.8 m the floor
  // applies, which also covers lengths under 0.6 m where the difference is negative.
  l.life = std::max((length - 0.6f) / kSpeed, 0.035f);
  // Wider than a real round's glow: at 0.012 m the streak drew under a pixel past 5 m.
  l.size0 = l.size1 = 0.035f;
  // Half the path, capped from 5 m upward; a 2 m shot gets a 1 m streak.
  l.streak = std::min(2.5f, length * 0.5f);
  l.c0 = l.c1 = {1.0f, 0.8f, 0.45f, 0.9f};
}

void Shell(const glm::vec3& at, const glm::vec3& outward) {
  if (!Enabled()) return;
  Live& l = NewParticle();
  l.p0 = at;
  // The length of outward scales the sideways speed, as it is not normalised. With no drag set,
  // the casing follows a plain parabola.
  l.v = outward * Rand(1.6f, 2.4f) + glm::vec3(0.0f, Rand(1.2f, 1.8f), 0.0f);
  l.accel = {0.0f, -9.8f, 0.0f};
  l.life = 0.7f;
  l.size0 = l.size1 = 0.012f;
  l.streak = 0.02f;
  l.c0 = l.c1 = {0.78f, 0.6f, 0.25f, 1.0f};
  l.blend = ParticleBlend::Alpha;
}

void Impact(const glm::vec3& at, const glm::vec3& normal, SurfaceKind surface) {
  if (!Enabled()) return;
  const glm::vec3 n = glm::dot(normal, normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
  switch (surface) {
    case SurfaceKind::Flesh:
      // Blood takes the direction of travel, so the reversed normal sends the spray on into what
      // was hit. Flesh gets no decal.
      Blood(at, -n);
      return;
    case SurfaceKind::Metal:
      Bits(at, n, 7, {1.0f, 0.8f, 0.4f, 1.0f}, 5.0f, 0.01f, 0.06f, 0.35f, ParticleBlend::Additive);
      Puffs(at, n, 1, {0.5f, 0.5f, 0.5f, 0.35f}, 0.6f, 0.03f, 0.15f, 0.4f, 0.2f);
      AddDecal(at, n, 0.03f, {0.35f, 0.35f, 0.36f, 0.95f}, ParticleShape::Hole);
      return;
    case SurfaceKind::Wood:
      Bits(at, n, 5, {0.55f, 0.4f, 0.22f, 1.0f}, 3.0f, 0.012f, 0.03f, 0.6f, ParticleBlend::Alpha);
      Puffs(at, n, 2, {0.6f, 0.5f, 0.35f, 0.45f}, 0.8f, 0.04f, 0.2f, 0.5f, -0.5f);
      AddDecal(at, n, 0.035f, {0.42f, 0.3f, 0.18f, 0.95f}, ParticleShape::Hole);
      return;
    case SurfaceKind::Snow:
      Puffs(at, n, 4, {0.95f, 0.97f, 1.0f, 0.7f}, 1.2f, 0.05f, 0.3f, 0.7f, -1.5f);
      AddDecal(at, n, 0.04f, {0.7f, 0.75f, 0.82f, 0.9f}, ParticleShape::Hole);
      return;
    case SurfaceKind::Dirt:
      Puffs(at, n, 3, {0.52f, 0.45f, 0.36f, 0.6f}, 1.0f, 0.05f, 0.28f, 0.6f, -1.5f);
      Bits(at, n, 3, {0.35f, 0.3f, 0.24f, 1.0f}, 2.5f, 0.012f, 0.02f, 0.5f, ParticleBlend::Alpha);
      AddDecal(at, n, 0.035f, {0.3f, 0.27f, 0.23f, 0.95f}, ParticleShape::Hole);
      return;
  }
}

// Five drops around dir that widen, darken and fade as they fall. Callable directly as well as
// through Impact.
void Blood(const glm::vec3& at, const glm::vec3& dir) {
  if (!Enabled()) return;
  const glm::vec3 d = glm::dot(dir, dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
  for (int i = 0; i < 5; ++i) {
    Live& l = NewParticle();
    l.p0 = at;
    l.v = (d + RandDir() * 0.5f) * Rand(0.8f, 2.0f);
    l.accel = {0.0f, -7.0f, 0.0f};
    l.drag = 2.0f;
    l.life = Rand(0.3f, 0.5f);
    l.size0 = 0.03f;
    l.size1 = 0.09f;
    l.c0 = {0.45f, 0.02f, 0.02f, 0.9f};
    l.c1 = {0.3f, 0.01f, 0.01f, 0.0f};
    l.blend = ParticleBlend::Alpha;
  }
}

// Layers flash, fireball, delayed smoke, debris, sparks, a ground mark and a light. The flash
// strength affects only the flash and the light; the rest depends on the radius alone.
void Explosion(const glm::vec3& at, float radius, float flashStrength) {
  if (!Enabled()) return;
  // A radius of 5 is drawn as 2.6, so at full strength the flash grows from 3.12 to 4.16.
  const float r = std::clamp(radius, 0.5f, kLargestBlast);
  // Clamp would pass NaN on into sizes and colours, so a non-finite strength counts as full.
  const float strength =
      std::isfinite(flashStrength) ? std::clamp(flashStrength, 0.0f, 1.0f) : 1.0f;
  Live& flash = NewParticle();
  flash.p0 = at + glm::vec3(0, 0.4f * r, 0);
  flash.life = 0.12f;
  flash.size0 = 1.2f * r * (0.5f + 0.5f * strength);
  flash.size1 = 1.6f * r * (0.5f + 0.5f * strength);
  flash.c0 = {1.0f, 0.95f, 0.8f, 0.9f * strength};
  flash.c1 = {1.0f, 0.7f, 0.4f, 0.0f};
  for (int i = 0; i < 12; ++i) {  // the fireball
    Live& l = NewParticle();
    const glm::vec3 d = RandDir();
    l.p0 = at + glm::vec3(0, 0.3f * r, 0) + d * 0.2f * r;
    l.v = (d + glm::vec3(0, 0.6f, 0)) * r * Rand(1.5f, 3.0f);
    l.drag = 4.0f;
    l.accel = {0.0f, 1.5f, 0.0f};
    l.life = Rand(0.45f, 0.8f);
    l.size0 = 0.35f * r;
    l.size1 = 0.6f * r;
    // Half of it glows, half is dense orange flame, so the ball does not wash out to white.
    const bool glow = i % 2 == 0;
    l.c0 = glow ? glm::vec4(1.0f, 0.55f, 0.15f, 0.7f) : glm::vec4(1.0f, 0.5f, 0.12f, 0.95f);
    l.c1 = glow ? glm::vec4(0.6f, 0.15f, 0.03f, 0.0f) : glm::vec4(0.35f, 0.12f, 0.05f, 0.0f);
    l.blend = glow ? ParticleBlend::Additive : ParticleBlend::Alpha;
    l.spin0 = Rand(0.0f, 6.28f);
    l.spinRate = Rand(-2.0f, 2.0f);
  }
  for (int i = 0; i < 9; ++i) {  // smoke that rises and fades
    Live& l = NewParticle();
    const glm::vec3 d = RandDir();
    l.p0 = at + glm::vec3(0, 0.4f * r, 0) + d * 0.3f * r;
    l.v = glm::vec3(d.x, std::abs(d.y) + 0.8f, d.z) * Rand(1.0f, 2.0f);
    l.drag = 0.8f;
    l.accel = {0.0f, 0.6f, 0.0f};
    // Pushes the birth set by NewParticle into the future; AppendFrame skips the puff while its
    // age is negative.
    l.born += Rand(0.05f, 0.25f);  // the smoke comes as the fire dies
    l.life = Rand(2.5f, 3.5f);
    l.size0 = 0.4f * r;
    l.size1 = 1.1f * r;
    l.c0 = {0.12f, 0.11f, 0.1f, 0.75f};
    l.c1 = {0.38f, 0.37f, 0.36f, 0.0f};
    l.spin0 = Rand(0.0f, 6.28f);
    l.spinRate = Rand(-0.5f, 0.5f);
    l.blend = ParticleBlend::Alpha;
  }
  Bits(at + glm::vec3(0, 0.2f, 0), glm::vec3(0, 1, 0), 12, {0.22f, 0.19f, 0.15f, 1.0f}, 8.0f, 0.03f,
       0.08f, 1.2f, ParticleBlend::Alpha);
  Bits(at + glm::vec3(0, 0.2f, 0), glm::vec3(0, 1, 0), 8, {1.0f, 0.7f, 0.3f, 1.0f}, 10.0f, 0.015f,
       0.15f, 0.5f, ParticleBlend::Additive);
  // The mark always faces straight up, whatever the slope at this point.
  AddDecal(at, glm::vec3(0, 1, 0), 0.6f * r, {0.06f, 0.05f, 0.05f, 0.85f}, ParticleShape::Splat);
  AddLight(at + glm::vec3(0, 1, 0), glm::vec3(1.0f, 0.7f, 0.4f) * 1.4f * strength, 0.3f);
}

// Appends to out without clearing it and adds to ambient, so the caller sets both up beforehand.
// Decals go in first, then particles, each in slot order rather than by depth. The pools are only
// read, so repeated calls at the same time give the same result.
void AppendFrame(std::vector<Particle>& out, glm::vec3& ambient, const glm::vec3& camera) {
  const Pools& p = P();
  const double now = Time::time();
  auto emit = [&](const Live& l) {
    // Subtracted in double before narrowing, so short ages stay precise however large the clock
    // has grown.
    const float t = static_cast<float>(now - l.born);
    if (t < 0.0f || t >= l.life) return;
    const float k = t / l.life;
    Particle q;
    q.position = PositionAt(l, t);
    q.size = l.size0 + (l.size1 - l.size0) * k;
    q.color = l.c0 + (l.c1 - l.c0) * k;
    q.normal = l.normal;
    q.spin = l.spin0 + l.spinRate * t;
    q.blend = l.blend;
    q.shape = l.shape;
    if (l.streak > 0.0f) {
      const glm::vec3 v = VelocityAt(l, t);
      const float speed = glm::length(v);
      // Half the streak length along the motion. A particle almost at rest has no usable
      // direction, so it points up instead of dividing by a tiny speed.
      q.stretch = speed > 1e-3f ? v / speed * (l.streak * 0.5f) : glm::vec3(0, l.streak * 0.5f, 0);
    }
    out.push_back(q);
  };
  for (const Live& l : p.decals) {
    const float t = static_cast<float>(now - l.born);
    if (t < 0.0f || t >= l.life) continue;
    Particle q;
    q.position = l.p0;
    q.size = l.size0;
    q.color = l.c0;
    // With a life of 12 s the factor is still 1 at 8 s, 0.5 at 10 s and 0 at the end.
    q.color.a *= std::min(1.0f, 3.0f * (1.0f - t / l.life));  // fades over its last third
    q.normal = l.normal;
    q.spin = l.spin0;
    q.blend = l.blend;
    q.shape = l.shape;
    out.push_back(q);
  }
  for (const Live& l : p.particles) emit(l);
  for (const Light& l : p.lights) {
    const float t = static_cast<float>(now - l.born);
    if (t < 0.0f || t >= l.life) continue;
    const float d = glm::distance(l.at, camera);
    // Falls to half at 6 m from the camera, where d * d / 36 is 1. The light raises the overall
    // ambient colour, so nearby surfaces get no extra share.
    ambient += l.color * (1.0f - t / l.life) / (1.0f + d * d / 36.0f);
  }
}

}  // namespace effects

PlayerViewModel& PlayerViewModel::Get() {
  static PlayerViewModel layer;
  return layer;
}

}  // namespace rl

namespace rl {

// Relies on the values of Hit rising with strength. A weaker hit within 0.25 s restarts the timer
// but keeps the stronger kind, so a run of quick hits can hold it longer.
void FightFeedback::MarkHit(Hit kind) {
  const double now = Time::time();
  // A marker still showing keeps its stronger kind.
  if (now - hitAt < 0.25 && static_cast<int>(hit) > static_cast<int>(kind)) {
    hitAt = now;
    return;
  }
  hit = kind;
  hitAt = now;
}

// Only the latest hurt is kept; a new one replaces both the angle and the time.
void FightFeedback::MarkHurt(float angleDegrees) {
  hurtAngle = angleDegrees;
  hurtAt = Time::time();
}

FightFeedback& FightFeedback::Get() {
  static FightFeedback feedback;
  return feedback;
}

}  // namespace rl
