// The surface textures' mip levels, made on the CPU at start-up, against the ones Mesa's CPU
// rasteriser makes itself from the same level 0 (what the game uploaded before it made its own).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/sdl/window.h"
#include "engine/render/surface_textures.h"

namespace rl {
namespace {

// A hidden window supplies the GL context. Level 0 goes up as one array texture, the driver fills
// the levels below it, and each level is read back and compared byte for byte with the CPU's. The
// second half repeats this for a single channel through HalveMipLevel directly.
TEST(SurfaceTextureUpload, MipLevelsAreTheOnesTheDriverMakes) {
  // Set before the window opens, so that SDL picks its offscreen driver and no display is needed.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  WindowOptions options;
  options.width = 64;
  options.height = 64;
  options.hidden = true;
  const std::unique_ptr<Window> window = Window::Open(options, &error);
  ASSERT_TRUE(window) << error;
  if (window->gl_description().find("llvmpipe") == std::string::npos)
    GTEST_SKIP() << "another driver may round its mip levels its own way: "
                 << window->gl_description();
  const SurfaceLayers& layers = SurfaceTextureLayers();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceTextureSize, kSurfaceTextureSize,
               kSurfaceCount, 0, GL_RGB, GL_UNSIGNED_BYTE, layers.texels.data());
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  // Reading back needs tight rows as well. At the default alignment of 4, an edge of 2 texels has
  // 6-byte RGB rows padded to 8, which would shift the texels and run past the end of the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  int levels = 0;
  ForEachSurfaceMipLevel(layers, [&](int level, const std::uint8_t* texels) {
    ++levels;
    const std::size_t edge = std::size_t{kSurfaceTextureSize} >> level;
    std::vector<std::uint8_t> driver(edge * edge * 3 * kSurfaceCount);
    glGetTexImage(GL_TEXTURE_2D_ARRAY, level, GL_RGB, GL_UNSIGNED_BYTE, driver.data());
    // A count gives one short message per level where comparing whole buffers would print them.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < driver.size(); ++i) differ += driver[i] != texels[i];
    EXPECT_EQ(differ, 0u) << "bytes that differ at level " << level << " of " << driver.size();
  });
  EXPECT_EQ(levels, kSurfaceMipLevels);
  glDeleteTextures(1, &texture);

  // One channel, as a noise texture would be: the same rounding.
  const std::vector<std::uint8_t> noise = [] {
    std::vector<std::uint8_t> out(64 * 64);
    // Neighbouring texels jump and wrap (222 at i = 6, 259 % 251 = 8 at i = 7), so the averages
    // have fractions to round.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 37 % 251);
    return out;
  }();
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 64, 64, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Each level is made from our own level above, not the driver's, so a rounding difference would
  // carry on downwards.
  std::vector<std::uint8_t> above = noise;
  for (int level = 1, edge = 32; edge >= 1; ++level, edge /= 2) {
    std::vector<std::uint8_t> ours(static_cast<std::size_t>(edge) * edge),
        driver(static_cast<std::size_t>(edge) * edge);
    // The edge passed is that of the result: the first round turns 64x64 texels into 32x32 with
    // edge = 32.
    HalveMipLevel(above.data(), edge, 1, ours.data());
    glGetTexImage(GL_TEXTURE_2D, level, GL_RED, GL_UNSIGNED_BYTE, driver.data());
    EXPECT_EQ(ours, driver) << "one channel, level " << level;
    above = ours;
  }
  glDeleteTextures(1, &texture);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace rl
