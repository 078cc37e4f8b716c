// The weapons' pictures for the interface: drawn from the weapon models by the GL renderer (SDL's
// offscreen driver unless RL_RENDER_TEST_DRIVER names another), placeholders when headless.
// RL_RENDER_TEST_SHOT_DIR keeps the pictures for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/picture_pass.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/sdl/window.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_pictures.h"
#include "kit/fps/weapon_view_model.h"
#include "tests/engine/render/gl_test_window.h"

namespace rl::test {
namespace {

int Opaque(const Image& im) {
  int n = 0;
  for (std::size_t i = 3; i < im.rgba.size(); i += 4)
    if (im.rgba[i] > 200) ++n;
  return n;
}

/// Pixels where the two pictures differ clearly (in cover or in colour).
int Differing(const Image& a, const Image& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 4; ++c) d += std::abs(a.rgba[i + c] - b.rgba[i + c]);
    if (d > 60) ++n;
  }
  return n;
}

TEST(WeaponPictures, NamesOneDistinctPicturePerWeaponAndLeavesTheHandsOut) {
  std::vector<std::string> names;
  EXPECT_TRUE(WeaponPictureName(kUnarmedSlot).empty());
  EXPECT_TRUE(WeaponPictureName(-1).empty());
  EXPECT_TRUE(WeaponPictureName(kWeaponSlotCount).empty());
  EXPECT_TRUE(WeaponPictureScene(kUnarmedSlot).instances.empty());
  for (int slot = 1; slot < kWeaponSlotCount; ++slot) {
    const std::string name(WeaponPictureName(slot));
    ASSERT_FALSE(name.empty()) << "slot " << slot;
    for (const std::string& other : names) EXPECT_NE(name, other);
    names.push_back(name);
    // Only the weapon: its parts but the gloves and sleeves.
    int weaponParts = 0;
    for (const ViewModelPart& part : ViewModelDesigns()[slot].parts) weaponParts += !part.hand;
    EXPECT_EQ(static_cast<int>(WeaponPictureScene(slot).instances.size()), weaponParts) << name;
    EXPECT_GT(weaponParts, 0) << name;
  }
}

TEST(WeaponPictures, HeadlessRegistersPlaceholdersOfTheSameNamesAndSize) {
  NullRenderer renderer;
  EXPECT_EQ(RegisterWeaponPictures(renderer), kWeaponSlotCount - 1);
  for (int slot = 1; slot < kWeaponSlotCount; ++slot) {
    const SpriteId id = renderer.FindSprite(WeaponPictureName(slot));
    ASSERT_NE(id, kNoSprite) << WeaponPictureName(slot);
    EXPECT_EQ(renderer.SpriteSize(id), kWeaponPictureSize);
  }
  EXPECT_EQ(renderer.RenderSprite("empty", {0, 128}, RenderFrame{}), kNoSprite);
}

class WeaponPicturesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!OpenTestGlWindow(320, 240, window_, renderer_, error)) {
      NoGlWindow(error);
      return;
    }
  }
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(WeaponPicturesGl, EveryWeaponHasItsOwnFilledPictureOnAClearBackground) {
  ASSERT_EQ(RegisterWeaponPictures(*renderer_), kWeaponSlotCount - 1);
  for (int slot = 1; slot < kWeaponSlotCount; ++slot)
    EXPECT_EQ(renderer_->SpriteSize(renderer_->FindSprite(WeaponPictureName(slot))),
              kWeaponPictureSize);

  // The pictures themselves, drawn as the renderer draws them.
  std::string error;
  auto pass = ScenePass::Create(/*software_rasterizer=*/true, &error);
  ASSERT_TRUE(pass) << error;
  const std::string dir = EnvOr("RL_RENDER_TEST_SHOT_DIR", "");
  std::vector<Image> pictures;
  for (int slot = 1; slot < kWeaponSlotCount; ++slot) {
    RenderStats stats;
    Image im = DrawPicture(*pass, WeaponPictureScene(slot), kWeaponPictureSize, stats);
    const std::string name(WeaponPictureName(slot));
    ASSERT_EQ(im.width, kWeaponPictureSize.x) << name;
    ASSERT_EQ(im.height, kWeaponPictureSize.y) << name;
    if (!dir.empty()) WritePng(dir + "/" + name + ".png", im);
    const int area = im.width * im.height;
    // Filled: the model covers a good share of its frame (the grenade and knife are compact),
    // and the frame's corners stay transparent.
    EXPECT_GT(Opaque(im), area / 12) << name;
    EXPECT_LT(Opaque(im), area * 9 / 10) << name;
    for (int corner : {0, im.width - 1, (im.height - 1) * im.width, area - 1})
      EXPECT_EQ(im.rgba[static_cast<std::size_t>(corner) * 4 + 3], 0) << name;
    // Lit: not a black silhouette.
    long lit = 0, covered = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4)
      if (im.rgba[i + 3] > 200) lit += im.rgba[i] + im.rgba[i + 1] + im.rgba[i + 2], ++covered;
    EXPECT_GT(lit / std::max(covered, 1L), 3 * 40) << name;
    pictures.push_back(std::move(im));
  }
  // No two weapons share a picture.
  const int area = kWeaponPictureSize.x * kWeaponPictureSize.y;
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_GT(Differing(pictures[a], pictures[b]), area / 20)
          << WeaponPictureName(static_cast<int>(a) + 1) << " vs "
          << WeaponPictureName(static_cast<int>(b) + 1);
}

}  // namespace
}  // namespace rl::test
