#pragma once
// The procedural surface textures: one tileable picture per Surface, generated once per process
// from noise, cellular, brick and plank patterns. Each holds the surface's pattern around a mid
// value (0.5 on average) so that the material colour times twice the texel keeps the colour's
// mean: the variation picks the colour, the surface adds the detail.
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace rl {

/// Edge of every surface texture, in texels (a power of two).
inline constexpr int kSurfaceTextureSize = 256;

/// Texels of one surface: kSurfaceTextureSize squared, RGBA8, rows from the top, generated
/// afresh by each call (the same texels every time) and kept by no one: once uploaded, the GPU's
/// copy is the only one. Surface::None is flat 0.5.
std::vector<std::uint8_t> SurfaceTexels(Surface surface);

/// A tileable value-noise sum (octaves of doubling frequency, halving weight) at a point of the
/// unit square, 0..1; `period` cells across the square in the first octave.
float TileableNoise(float x, float y, int period, int octaves, std::uint32_t seed);

}  // namespace rl
