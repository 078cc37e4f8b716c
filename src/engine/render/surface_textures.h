#pragma once
// The procedural surface textures: one tileable picture per Surface, generated once per process
// from noise, cellular, brick and plank patterns. Each holds the surface's pattern around a mid
// value (0.5 on average) so that the material colour times twice the texel keeps the colour's
// mean: the variation picks the colour, the surface adds the detail.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render.h"

namespace rl {

/// Edge of every surface texture, in texels (a power of two).
inline constexpr int kSurfaceTextureSize = 256;

/// Texels of one surface: kSurfaceTextureSize squared, RGBA8, rows from the top, generated
/// afresh on the calling thread by each call (the same texels every time). Surface::None is
/// flat 0.5.
std::vector<std::uint8_t> SurfaceTexels(Surface surface);

/// Mip levels of every surface texture, from kSurfaceTextureSize texels across down to one.
inline constexpr int kSurfaceMipLevels = 9;
static_assert(kSurfaceTextureSize >> (kSurfaceMipLevels - 1) == 1);

/// Bytes per texel of the kept surface layers: RGB8 (the alpha of a surface is always opaque,
/// and a driver fills it in at upload).
inline constexpr int kSurfaceTextureChannels = 3;

/// Every surface's texture at its full size, ready to upload as one texture array: kSurfaceCount
/// layers in Surface order, each kSurfaceTextureSize squared RGB8 texels, rows from the top; the
/// layers are SurfaceTexels' texels without their alpha.
struct SurfaceLayers {
  std::vector<std::uint8_t> texels;
};

/// The surface layers, generated on `threads` threads (at least one): the same bytes for any
/// number.
SurfaceLayers GenerateSurfaceLayers(int threads);

/// The threads the generation may use: the cores this process may run on.
int SurfaceTextureThreads();

/// Starts generating the process's surface layers in the background, on one thread fewer than
/// SurfaceTextureThreads (at least one), and returns at once; later calls do nothing. Worth
/// calling at start-up, well before the first 3D view is built.
void StartSurfaceTextures();

/// The process's surface layers (as GenerateSurfaceLayers gives them), generated once and kept
/// until exit, so that a 3D view built again uploads them without making them again. Waits
/// for a generation under way, making the bands nobody has taken yet on the calling thread;
/// starts one first (on SurfaceTextureThreads threads in all) when nobody did.
const SurfaceLayers& SurfaceTextureLayers();

/// Hands `use` every mip level of the layers in turn, from level 0 (the layers' own texels) to
/// the one-texel level: level L as kSurfaceCount layers of (kSurfaceTextureSize >> L) squared
/// RGB8 texels, each the 2x2 mean of the level above (rounded as Mesa's own mip generation
/// rounds, so a driver given them holds the texture it would have made). The smaller levels are
/// made on the spot (about a millisecond in all) and live only during their call.
void ForEachSurfaceMipLevel(const SurfaceLayers& layers,
                            const std::function<void(int level, const std::uint8_t* texels)>& use);

/// One mip level from the level above it: `from` holds (2 edge) squared texels of `channels`
/// bytes, rows from the top; `to` receives edge squared, each the mean of the 2x2 it covers,
/// rounded as Mesa's CPU rasteriser rounds when it makes mip levels itself (so a texture given
/// them is the one glGenerateMipmap would have made there, without the hundred milliseconds or
/// more that its first call in a process costs that driver).
void HalveMipLevel(const std::uint8_t* from, int edge, int channels, std::uint8_t* to);

/// A tileable value-noise sum (octaves of doubling frequency, halving weight) at a point of the
/// unit square, 0..1; `period` cells across the square in the first octave.
float TileableNoise(float x, float y, int period, int octaves, std::uint32_t seed);

}  // namespace rl
