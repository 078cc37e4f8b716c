// The game's icon drawn by code: a tile with see-through corners, the crosshair's white dot on
// the orange ridge, at every size the desktop asks for.
#include <gtest/gtest.h>

#include "app/game_icon.h"

namespace rl {
namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel At(const Image& image, float u, float v) {
  const int x = std::min(image.width - 1, static_cast<int>(u * image.width));
  const int y = std::min(image.height - 1, static_cast<int>(v * image.height));
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(GameIcon, TileCrosshairAndRidgeAtEverySize) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const Image icon = DrawGameIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size) * size * 4);
    EXPECT_EQ(At(icon, 0.0f, 0.0f).a, 0);  // rounded corners
    EXPECT_EQ(At(icon, 0.99f, 0.99f).a, 0);
    const Pixel slate = At(icon, 0.15f, 0.2f);
    EXPECT_EQ(slate.a, 255);
    EXPECT_LT(slate.r + slate.g + slate.b, 3 * 60);  // dark
    const Pixel dot = At(icon, 0.5f, 0.44f);         // the aim point, on the peak
    EXPECT_GT(dot.r + dot.g + dot.b, 3 * 180);       // white, a little smoothed at 16 px
    int orange = 0;
    for (std::size_t i = 0; i < icon.rgba.size(); i += 4)
      if (icon.rgba[i] > 180 && icon.rgba[i + 1] > 110 && icon.rgba[i + 1] < 160 &&
          icon.rgba[i + 2] < 80)
        ++orange;
    EXPECT_GT(orange, size / 2);  // the ridge line runs across the tile
  }
  EXPECT_TRUE(DrawGameIcon(0).rgba.empty());
}

}  // namespace
}  // namespace rl
