#include "engine/render/surface_textures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/render/usable_cores.h"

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
  // The square's points lie on the lattice's first period: a division is needed only off it.
  const auto wrap = [period](int v) {
    return v >= 0 && v < period ? v : ((v % period) + period) % period;
  };
  const int x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
  const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
  const float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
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
      // hypot's own result (it works in double too), without the library call.
      const double ddx = px - fx, ddy = py - fy;
      const float d = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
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

constexpr std::size_t kLayerTexels = static_cast<std::size_t>(N) * N;

// The pattern of rows [y0, y1) of a surface, before its mean is known.
void PatternRows(Surface s, int y0, int y1, Rgb* texels) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
      texels[static_cast<std::size_t>(y) * N + x] = Pattern(s, u, v);
    }
}

// The whole pattern brought to a mean of 0.5 (so that twice the texel times the colour keeps
// the colour's mean), as RGB8 (channels 3) or RGBA8 with an opaque alpha (channels 4). The sum
// runs in texel order, whoever made the rows.
void FinishLayer(const Rgb* texels, int channels, std::uint8_t* out) {
  double sum = 0.0;
  for (std::size_t i = 0; i < kLayerTexels; ++i)
    sum += (texels[i].r + texels[i].g + texels[i].b) / 3.0;
  const float gain = sum > 0.0 ? static_cast<float>(0.5 / (sum / (N * N))) : 1.0f;
  // lround of a value in 0..255: exact in double, so no library call is needed.
  const auto to8 = [gain](float f) {
    return static_cast<std::uint8_t>(
        static_cast<double>(std::clamp(f * gain, 0.0f, 1.0f) * 255.0f) + 0.5);
  };
  for (std::size_t i = 0; i < kLayerTexels; ++i, out += channels) {
    out[0] = to8(texels[i].r);
    out[1] = to8(texels[i].g);
    out[2] = to8(texels[i].b);
    if (channels == 4) out[3] = 255;
  }
}

std::vector<std::uint8_t> Generate(Surface s) {
  std::vector<Rgb> texels(kLayerTexels);
  PatternRows(s, 0, N, texels.data());
  std::vector<std::uint8_t> out(kLayerTexels * 4);
  FinishLayer(texels.data(), 4, out.data());
  return out;
}

constexpr std::size_t kLayerBytes = kLayerTexels * kSurfaceTextureChannels;

// Every layer cut into bands of rows, taken in layer order by whichever thread is free; the
// thread that makes a layer's last band finishes that layer. A layer's pattern exists only
// while its bands are being made, so a few layers' worth is held at a time, not all of them.
constexpr int kBandRows = 8;
constexpr int kBands = N / kBandRows;
constexpr int kBandCount = kSurfaceCount * kBands;

class LayerJob {
 public:
  LayerJob() { set_.texels.resize(kSurfaceCount * kLayerBytes); }

  // Makes bands until none is left to take.
  void Work() {
    while (next_band_.load() < kBandCount) {
      const int band = next_band_++;
      if (band >= kBandCount) break;
      Layer& layer = layers_[band / kBands];
      Rgb* pattern;
      {
        std::lock_guard lock(layer.mutex);
        if (layer.pattern.empty()) layer.pattern.resize(kLayerTexels);
        pattern = layer.pattern.data();
      }
      const int y0 = (band % kBands) * kBandRows;
      PatternRows(static_cast<Surface>(band / kBands), y0, y0 + kBandRows, pattern);
      std::lock_guard lock(layer.mutex);
      if (++layer.bands_done < kBands) continue;
      const int surface = band / kBands;
      FinishLayer(pattern, kSurfaceTextureChannels, set_.texels.data() + surface * kLayerBytes);
      std::vector<Rgb>().swap(layer.pattern);
      std::lock_guard done(done_mutex_);
      if (++layers_done_ == kSurfaceCount) all_done_.notify_all();
    }
  }

  // Waits until every layer is finished (by any thread).
  const SurfaceLayers& Wait() {
    std::unique_lock lock(done_mutex_);
    all_done_.wait(lock, [this] { return layers_done_ == kSurfaceCount; });
    return set_;
  }

  SurfaceLayers Take() {
    Wait();
    return std::move(set_);
  }

 private:
  struct Layer {
    std::mutex mutex;
    std::vector<Rgb> pattern;
    int bands_done = 0;
  };
  std::atomic<int> next_band_{0};
  std::array<Layer, kSurfaceCount> layers_;
  SurfaceLayers set_;
  std::mutex done_mutex_;
  std::condition_variable all_done_;
  int layers_done_ = 0;
};

// The process's set: generated once, by the threads Start gives it and whoever waits for it.
class SurfaceCache {
 public:
  ~SurfaceCache() {
    for (std::thread& t : workers_) t.join();
  }

  void Start(int helpers) {
    std::lock_guard lock(mutex_);
    if (job_) return;
    job_ = std::make_unique<LayerJob>();
    // A thread the system refuses leaves its share to the others and to whoever waits.
    try {
      for (int i = 0; i < helpers; ++i)
        workers_.emplace_back([job = job_.get()] { job->Work(); });
    } catch (const std::system_error&) {
    }
  }

  const SurfaceLayers& Get() {
    Start(SurfaceTextureThreads() - 1);
    job_->Work();  // the bands nobody has taken yet
    return job_->Wait();
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<LayerJob> job_;
  std::vector<std::thread> workers_;
};

SurfaceCache& Cache() {
  static SurfaceCache cache;
  return cache;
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

SurfaceLayers GenerateSurfaceLayers(int threads) {
  LayerJob job;
  std::vector<std::thread> helpers;
  try {
    for (int i = 1; i < std::clamp(threads, 1, kBandCount); ++i)
      helpers.emplace_back([&job] { job.Work(); });
  } catch (const std::system_error&) {
  }
  job.Work();
  for (std::thread& t : helpers) t.join();
  return job.Take();
}

int SurfaceTextureThreads() { return UsableCores(); }

void StartSurfaceTextures() { Cache().Start(std::max(SurfaceTextureThreads() - 1, 1)); }

const SurfaceLayers& SurfaceTextureLayers() { return Cache().Get(); }

void HalveMipLevel(const std::uint8_t* from, int edge, int channels, std::uint8_t* to) {
  // The pair in each row first, then the two rows, each rounded up: Mesa's CPU rasteriser
  // makes its mip levels so (it draws each level from the one above with linear filtering).
  const std::size_t row = static_cast<std::size_t>(edge) * 2 * channels;
  for (int y = 0; y < edge; ++y) {
    const std::uint8_t* a = from + static_cast<std::size_t>(2 * y) * row;
    const std::uint8_t* b = a + row;
    for (int x = 0; x < edge; ++x, a += 2 * channels, b += 2 * channels, to += channels)
      for (int c = 0; c < channels; ++c)
        to[c] = static_cast<std::uint8_t>(
            ((a[c] + a[c + channels] + 1) / 2 + (b[c] + b[c + channels] + 1) / 2 + 1) / 2);
  }
}

void ForEachSurfaceMipLevel(const SurfaceLayers& layers,
                            const std::function<void(int level, const std::uint8_t* texels)>& use) {
  use(0, layers.texels.data());
  // Each level made from the one above into a buffer of its own, and let go once the next is
  // made: two smaller levels at a time at most (a third of level 0).
  std::vector<std::uint8_t> above, level_texels;
  const std::uint8_t* from = layers.texels.data();
  for (int level = 1; level < kSurfaceMipLevels; ++level) {
    const int edge = kSurfaceTextureSize >> level;
    const std::size_t from_bytes = std::size_t{4} * edge * edge * kSurfaceTextureChannels;
    level_texels.assign(from_bytes / 4 * kSurfaceCount, 0);
    for (int s = 0; s < kSurfaceCount; ++s)
      HalveMipLevel(from + s * from_bytes, edge, kSurfaceTextureChannels,
                    level_texels.data() + s * from_bytes / 4);
    use(level, level_texels.data());
    above.swap(level_texels);
    from = above.data();
  }
}

}  // namespace rl
