#include "engine/render/surface_textures.h"

#include <algorithm>
#include <cmath>

namespace rl {
namespace {

constexpr int N = kSurfaceTextureSize;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Hash01(int x, int y, std::uint32_t seed) {
  return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) &
                            0xffffffu) /
         16777215.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a lattice of `period` cells that wraps at the square's edge.
float ValueNoise(float x, float y, int period, std::uint32_t seed) {
  const float fx = x * static_cast<float>(period), fy = y * static_cast<float>(period);
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = Smooth(fx - static_cast<float>(ix)), ty = Smooth(fy - static_cast<float>(iy));
  const auto wrap = [period](int v) { return ((v % period) + period) % period; };
  const float a = Hash01(wrap(ix), wrap(iy), seed), b = Hash01(wrap(ix + 1), wrap(iy), seed);
  const float c = Hash01(wrap(ix), wrap(iy + 1), seed), d = Hash01(wrap(ix + 1), wrap(iy + 1), seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Distance to the nearest and second nearest of one jittered point per cell (wrapping), in
// cells; and the nearest cell's own random value.
struct Cell {
  float f1, f2, id;
};
Cell Cellular(float x, float y, int period, std::uint32_t seed) {
  const float fx = x * static_cast<float>(period), fy = y * static_cast<float>(period);
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  Cell out{9.0f, 9.0f, 0.0f};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ((ix + dx) % period + period) % period;
      const int cy = ((iy + dy) % period + period) % period;
      const float px = static_cast<float>(ix + dx) + Hash01(cx, cy, seed);
      const float py = static_cast<float>(iy + dy) + Hash01(cx, cy, seed + 7);
      const float d = std::hypot(px - fx, py - fy);
      if (d < out.f1) {
        out.f2 = out.f1;
        out.f1 = d;
        out.id = Hash01(cx, cy, seed + 13);
      } else if (d < out.f2) {
        out.f2 = d;
      }
    }
  return out;
}

struct Rgb {
  float r, g, b;
};
Rgb Grey(float v) { return {v, v, v}; }
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The pattern of a surface at (u, v) in the unit square.
Rgb Pattern(Surface s, float u, float v) {
  switch (s) {
    case Surface::None:
      return Grey(0.5f);
    case Surface::Grass: {
      const float blades = ValueNoise(u * 1.0f, v * 1.0f, 64, 1) * 0.5f +
                           ValueNoise(u, v, 128, 2) * 0.5f;
      const float clumps = TileableNoise(u, v, 4, 3, 3);
      const float dry = std::clamp((TileableNoise(u, v, 3, 2, 4) - 0.55f) * 3.0f, 0.0f, 1.0f);
      const float l = 0.3f + 0.35f * blades + 0.2f * clumps;
      return Mix({l * 0.9f, l * 1.08f, l * 0.75f}, {l * 1.2f, l * 1.1f, l * 0.6f}, dry * 0.6f);
    }
    case Surface::Snow: {
      const float drift = TileableNoise(u, v, 4, 4, 5);
      const float sparkle = Hash01(static_cast<int>(u * N), static_cast<int>(v * N), 6) > 0.985f
                                ? 0.06f
                                : 0.0f;
      const float l = 0.44f + 0.1f * drift + sparkle;
      return {l * 0.97f, l * 0.99f, l * 1.04f};
    }
    case Surface::Sand: {
      const float warp = TileableNoise(u, v, 4, 3, 7);
      const float ripple = 0.5f + 0.5f * std::sin((v * 12.0f + warp * 3.0f) * 6.2831853f);
      const float grain = ValueNoise(u, v, 128, 8);
      const float l = 0.4f + 0.12f * ripple + 0.1f * grain + 0.06f * warp;
      return {l * 1.02f, l, l * 0.96f};
    }
    case Surface::Rock: {
      const Cell c = Cellular(u, v, 6, 9);
      const float crack = std::clamp((c.f2 - c.f1) * 6.0f, 0.0f, 1.0f);
      const float grain = TileableNoise(u, v, 8, 4, 10);
      const float l = 0.28f + 0.22f * grain + 0.08f * c.id + 0.12f * crack;
      return {l, l * 0.98f, l * 0.95f};
    }
    case Surface::Concrete: {
      const float grain = TileableNoise(u, v, 16, 4, 11);
      const float stain = TileableNoise(u, v, 2, 3, 12);
      const float fu = u * 2.0f - std::floor(u * 2.0f), fv = v * 2.0f - std::floor(v * 2.0f);
      const bool joint = fu < 0.012f || fv < 0.012f;  // slab joints every half tile
      const float l = (joint ? 0.32f : 0.46f) + 0.08f * grain - 0.08f * stain;
      return Grey(l);
    }
    case Surface::Brick: {
      constexpr float rows = 8.0f, cols = 4.0f;
      const float row = std::floor(v * rows);
      const float shift = std::fmod(row, 2.0f) * 0.5f;
      const float bu = u * cols + shift, bv = v * rows;
      const float fu = bu - std::floor(bu), fv = bv - std::floor(bv);
      const bool mortar = fu < 0.06f || fv < 0.12f;
      const float tone = Hash01(static_cast<int>(std::floor(bu)) % 4, static_cast<int>(row), 13);
      const float grain = ValueNoise(u, v, 64, 14);
      if (mortar) return Grey(0.62f + 0.06f * grain);
      const float l = 0.38f + 0.14f * tone + 0.08f * grain;
      return {l * 1.12f, l * 0.92f, l * 0.82f};
    }
    case Surface::Metal: {
      const float wave = 0.5f + 0.5f * std::sin(u * 16.0f * 6.2831853f);  // corrugation
      const float rust = std::clamp((TileableNoise(u, v, 4, 4, 15) - 0.64f) * 4.0f, 0.0f, 1.0f);
      const float streak = ValueNoise(u * 1.0f, v, 32, 16) * 0.06f;
      const float l = 0.4f + 0.18f * wave + streak;
      return Mix(Grey(l), {0.55f, 0.38f, 0.28f}, rust * 0.5f);
    }
    case Surface::Wood: {
      constexpr float planks = 4.0f;
      const float p = std::floor(u * planks);
      const float fu = u * planks - p;
      const float tone = Hash01(static_cast<int>(p), 0, 17);
      const float grain = 0.5f + 0.5f * std::sin((fu * 9.0f + TileableNoise(u, v, 2, 3, 18) * 5.0f +
                                                   v * 2.0f) *
                                                  6.2831853f);
      if (fu < 0.04f) return {0.2f, 0.16f, 0.12f};
      const float l = 0.4f + 0.1f * tone + 0.08f * grain;
      return {l * 1.15f, l * 0.95f, l * 0.7f};
    }
    case Surface::Camo: {
      const float a = TileableNoise(u, v, 4, 3, 19), b = TileableNoise(u, v, 5, 3, 20);
      if (a > 0.62f) return Grey(0.26f);
      if (b > 0.6f) return {0.62f, 0.58f, 0.46f};
      if (a < 0.4f) return {0.46f, 0.5f, 0.38f};
      return Grey(0.5f);
    }
    case Surface::Mud: {
      const float n = TileableNoise(u, v, 8, 4, 21);
      const float puddle = std::clamp((TileableNoise(u, v, 3, 2, 22) - 0.6f) * 5.0f, 0.0f, 1.0f);
      const float l = 0.38f + 0.2f * n - 0.1f * puddle;
      return {l * 1.05f, l, l * 0.92f};
    }
    case Surface::Bark: {
      const float ridges = TileableNoise(u * 0.25f, v, 16, 3, 23);
      const float l = 0.3f + 0.35f * ridges;
      return {l * 1.05f, l, l * 0.92f};
    }
    case Surface::Foliage: {
      const Cell c = Cellular(u, v, 16, 24);
      const float leaf = std::clamp(1.0f - c.f1 * 1.3f, 0.0f, 1.0f);
      const float l = 0.26f + 0.34f * leaf + 0.14f * c.id;
      return {l * 0.95f, l * 1.05f, l * 0.85f};
    }
    case Surface::Asphalt: {
      const float grain = ValueNoise(u, v, 128, 25) * 0.6f + TileableNoise(u, v, 8, 3, 26) * 0.4f;
      const float l = 0.38f + 0.18f * grain;
      return Grey(l);
    }
  }
  return Grey(0.5f);
}

std::vector<std::uint8_t> Generate(Surface s) {
  std::vector<Rgb> texels(static_cast<std::size_t>(N) * N);
  double sum = 0.0;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
      const Rgb c = Pattern(s, u, v);
      texels[static_cast<std::size_t>(y) * N + x] = c;
      sum += (c.r + c.g + c.b) / 3.0;
    }
  // Brought to a mean of 0.5, so that twice the texel times the colour keeps the colour's mean.
  const float gain = sum > 0.0 ? static_cast<float>(0.5 / (sum / (N * N))) : 1.0f;
  std::vector<std::uint8_t> out(texels.size() * 4);
  const auto to8 = [gain](float f) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(f * gain, 0.0f, 1.0f) * 255.0f));
  };
  for (std::size_t i = 0; i < texels.size(); ++i) {
    out[i * 4 + 0] = to8(texels[i].r);
    out[i * 4 + 1] = to8(texels[i].g);
    out[i * 4 + 2] = to8(texels[i].b);
    out[i * 4 + 3] = 255;
  }
  return out;
}

}  // namespace

float TileableNoise(float x, float y, int period, int octaves, std::uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * ValueNoise(x, y, period << o, seed + static_cast<std::uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

std::vector<std::uint8_t> SurfaceTexels(Surface surface) {
  return Generate(static_cast<Surface>(static_cast<std::size_t>(surface) % kSurfaceCount));
}

}  // namespace rl
