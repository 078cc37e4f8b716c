#include "engine/render/surface_textures.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace rl {
namespace {

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t h) {
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
  return h;
}

// The texels as the first version of the patterns made them, layer by layer: a faster way of
// making them must give the same bytes (a deliberate change of a pattern changes its line).
constexpr std::uint64_t kLayerChecksums[kSurfaceCount] = {
    0x77b77d84594a2325ull, 0x62809bde230e27b4ull, 0xcb321897d7f47662ull, 0x3f970610234f14c3ull,
    0xc045b1ed16796962ull, 0xc9987bc49ace4972ull, 0xa5bedfcf1ddc4f65ull, 0x692bfab7087e61daull,
    0x97ffa2882fe2edfdull, 0x2650a9fa785c8dbeull, 0x27ebc5273f4650aaull, 0x8b8d8aafc731e46aull,
    0x9e46f6a01d02b239ull, 0xf928f11a4cdd8feeull};

TEST(SurfaceTextures, EveryLayerKeepsItsTexels) {
  constexpr std::size_t kLayerBytes = std::size_t{kSurfaceTextureSize} * kSurfaceTextureSize * 4;
  for (int s = 0; s < kSurfaceCount; ++s) {
    const std::vector<std::uint8_t> t = SurfaceTexels(static_cast<Surface>(s));
    ASSERT_EQ(t.size(), kLayerBytes);
    EXPECT_EQ(Fnv1a(t.data(), t.size(), kFnvBasis), kLayerChecksums[s]) << "surface " << s;
  }
}

// Each mip level of the whole set, as Mesa's CPU rasteriser made them from level 0 when it
// generated the mip levels itself: the texture uploaded is the one it had before.
constexpr std::uint64_t kMipChecksums[kSurfaceMipLevels] = {
    0x0d046f3faee8279eull, 0xd2b9a9b4f40e5e1aull, 0x6060263ddbb1852eull,
    0x177883f0304c6d37ull, 0x137066fc839d87cdull, 0x26d24f10e9aa90d7ull,
    0xed01385e49065f18ull, 0xb54ba269a1706c16ull, 0xae2e40f5c04a60a4ull};

// RGB texels as RGBA8 with an opaque alpha, as the driver holds them.
std::vector<std::uint8_t> WithAlpha(const std::uint8_t* rgb, std::size_t texels) {
  std::vector<std::uint8_t> out(texels * 4, 255);
  for (std::size_t i = 0; i < texels; ++i)
    for (int c = 0; c < 3; ++c) out[i * 4 + c] = rgb[i * 3 + c];
  return out;
}

TEST(SurfaceTextures, ThreadsMakeTheSameLayersAndMipLevelsAsOne) {
  static_assert(kSurfaceTextureChannels == 3);
  const SurfaceLayers& cached = SurfaceTextureLayers();
  // Once per process: a second call hands out the same set.
  EXPECT_EQ(&SurfaceTextureLayers(), &cached);
  constexpr std::size_t kLayerTexels = std::size_t{kSurfaceTextureSize} * kSurfaceTextureSize;
  ASSERT_EQ(cached.texels.size(), kLayerTexels * 3 * kSurfaceCount);
  for (int s = 0; s < kSurfaceCount; ++s) {
    const std::vector<std::uint8_t> layer =
        WithAlpha(cached.texels.data() + s * kLayerTexels * 3, kLayerTexels);
    EXPECT_EQ(Fnv1a(layer.data(), layer.size(), kFnvBasis), kLayerChecksums[s]) << "surface " << s;
  }
  int levels = 0;
  ForEachSurfaceMipLevel(cached, [&](int level, const std::uint8_t* texels) {
    ASSERT_EQ(level, levels++);
    const std::size_t edge = std::size_t{kSurfaceTextureSize} >> level;
    const std::vector<std::uint8_t> rgba = WithAlpha(texels, edge * edge * kSurfaceCount);
    EXPECT_EQ(Fnv1a(rgba.data(), rgba.size(), kFnvBasis), kMipChecksums[level])
        << "level " << level;
  });
  EXPECT_EQ(levels, kSurfaceMipLevels);
  // More threads than bands, odd counts that leave a thread short of work: the same bytes.
  for (const int threads : {1, 2, 3, 7, 1000})
    EXPECT_TRUE(GenerateSurfaceLayers(threads).texels == cached.texels) << threads << " threads";
  EXPECT_GE(SurfaceTextureThreads(), 1);
}

}  // namespace
}  // namespace rl
