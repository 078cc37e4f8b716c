// The small pieces around the renderer: atlas packing, weather amounts, sprite
// tables, images and the headless renderer.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/null/null_renderer.h"
#include "engine/render/shelf_packer.h"
#include "engine/render/weather_look.h"
#include "platform/log.h"
#include "platform/render.h"

namespace rl {
namespace {

// Placement is judged by geometry alone, so any packing order passes as long as each returned
// corner keeps its rectangle inside the page and clear of the others.
TEST(ShelfPacker, PlacesWithoutOverlapUntilFull) {
  ShelfPacker packer(64, 64);
  struct Placed {
    glm::ivec2 at, size;
  };
  std::vector<Placed> placed;
  const glm::ivec2 sizes[] = {{10, 12}, {20, 12}, {7, 30}, {33, 9}, {12, 12}};
  // Eight rounds of the five sizes ask for 8 x 1011 = 8088 pixels and the page has 4096, so some
  // inserts must fail however well the packer does.
  for (int round = 0; round < 40; ++round) {
    const glm::ivec2 s = sizes[round % 5];
    if (auto at = packer.Insert(s.x, s.y)) placed.push_back({*at, s});
  }
  // With only a few rectangles placed, the pairwise check below would prove little, so the test
  // stops here instead of passing on weak evidence.
  ASSERT_GT(placed.size(), 5u);
  ASSERT_LT(placed.size(), 40u) << "the page should fill up";
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    EXPECT_TRUE(a.at.x >= 0 && a.at.y >= 0 && a.at.x + a.size.x <= 64 && a.at.y + a.size.y <= 64);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& b = placed[j];
      // Edges may touch: a piece covering x 0 to 10 and another starting at x 10 are apart, since
      // 10 <= 10. One axis of separation is enough.
      const bool apart = a.at.x + a.size.x <= b.at.x || b.at.x + b.size.x <= a.at.x ||
                         a.at.y + a.size.y <= b.at.y || b.at.y + b.size.y <= a.at.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // One pixel wider than the page, then a zero width: both must come back without a position.
  EXPECT_FALSE(packer.Insert(65, 1));
  EXPECT_FALSE(packer.Insert(0, 5));
}

// All three fills append to the same list, so the final check also sets pieces placed after a
// growth against those placed before it. A Grow that forgot occupied room would show up as an
// overlap.
TEST(ShelfPacker, GrownPagesFillTheNewRoomAroundWhatIsPlaced) {
  ShelfPacker packer(64, 64);
  struct Placed {
    glm::ivec2 at, size;
  };
  std::vector<Placed> placed;
  auto fill = [&] {
    const std::size_t before = placed.size();
    const glm::ivec2 sizes[] = {{30, 20}, {14, 20}, {40, 9}};
    // 200 rounds ask for 82720 pixels, about five times even the 128 x 128 page, so a fill ends
    // because the page is full and not because the rounds ran out.
    for (int round = 0; round < 200; ++round) {
      const glm::ivec2 s = sizes[round % 3];
      if (auto at = packer.Insert(s.x, s.y)) placed.push_back({*at, s});
    }
    return placed.size() - before;
  };
  ASSERT_GT(fill(), 3u);
  EXPECT_FALSE(packer.Insert(30, 20)) << "full at 64 x 64";
  packer.Grow(128, 64);  // wider: the shelves run on
  const std::size_t wider = fill();
  packer.Grow(128, 128);  // taller: new shelves below
  const std::size_t taller = fill();
  EXPECT_GT(wider, 2u);
  EXPECT_GT(taller, 6u);
  // A corner at 64 or beyond lies wholly in the added columns or rows. Without these flags, the
  // counts alone could not tell new room from gaps left in the old page.
  bool reached_right = false, reached_bottom = false;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    EXPECT_TRUE(a.at.x >= 0 && a.at.y >= 0 && a.at.x + a.size.x <= 128 && a.at.y + a.size.y <= 128);
    reached_right |= a.at.x >= 64;
    reached_bottom |= a.at.y >= 64;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& b = placed[j];
      const bool apart = a.at.x + a.size.x <= b.at.x || b.at.x + b.size.x <= a.at.x ||
                         a.at.y + a.size.y <= b.at.y || b.at.y + b.size.y <= a.at.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  EXPECT_TRUE(reached_right && reached_bottom);
}

// The expected counts derive from the look table, so changing the snow amount there does not mean
// editing the rows here.
TEST(ParticleCount, ScalesWithClampedIntensity) {
  struct Case {
    WeatherKind kind;
    float intensity, view_scale;
    int expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int snow = LookOf(WeatherKind::Snow).max_particles;
  // NaN is treated differently by column: as an intensity it gives no particles, as a view scale
  // it leaves the full count. In snow * 3 / 4 the product comes first, so the integer division
  // truncates once; 10 would give 30 / 4 = 7.
  const Case cases[] = {
      {WeatherKind::None, 1.0f, 1.0f, 0},
      {WeatherKind::Snow, 1.0f, 1.0f, snow},
      {WeatherKind::Snow, 0.5f, 1.0f, snow / 2},
      {WeatherKind::Snow, 3.0f, 1.0f, snow},
      {WeatherKind::Snow, -1.0f, 1.0f, 0},
      {WeatherKind::Snow, nan, 1.0f, 0},
      {WeatherKind::Rain, 1.0f, 1.0f, kMaxWeatherParticles},
      // A view drawn smaller takes fewer, down to half; odd scales change nothing.
      {WeatherKind::Snow, 1.0f, 0.75f, snow * 3 / 4},
      {WeatherKind::Snow, 1.0f, 0.1f, snow / 2},
      {WeatherKind::Snow, 1.0f, 2.0f, snow},
      {WeatherKind::Snow, 1.0f, nan, snow},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParticleCount({c.kind, c.intensity, {}}, c.view_scale), c.expected)
        << c.intensity << " at scale " << c.view_scale;
  // The rain row above expects exactly this bound; here every falling kind is held to it.
  for (WeatherKind k : {WeatherKind::Snow, WeatherKind::Rain, WeatherKind::Dust})
    EXPECT_LE(LookOf(k).max_particles, kMaxWeatherParticles);
}

TEST(Sheltered, NothingFallsInsideAShelterButThroughItsOpenings) {
  // A roofed hall 20 x 20 m, 10 m high, with a hole in its roof over x 2..4, z -1..1; a
  // second shed beside it; an opening outside every shelter changes nothing.
  Weather w;
  // A shelter is a low and a high corner in x, y, z. An opening has only x and z, so it cuts
  // through the full height of whatever shelter it lies over.
  w.shelters[0] = {{-10, 0, -10}, {10, 10, 10}};
  w.shelters[1] = {{20, 0, 0}, {24, 3, 4}};
  w.shelter_count = 2;
  w.openings[0] = {{2, -1}, {4, 1}};
  w.openings[1] = {{40, 40}, {50, 50}};
  w.opening_count = 2;
  struct Case {
    glm::vec3 point;
    bool sheltered;
  };
  // Both boxes and openings include their low faces and exclude their high ones. So x 10 is
  // already outside the hall, while x 4 or z 1 is already past the hole and sheltered again.
  const Case cases[] = {
      {{0, 5, 0}, true},     {{-10, 0, -10}, true},  // the low corner is inside
      {{10, 5, 0}, false},   {{0, 10, 0}, false},    // the high faces are outside
      {{0, 12, 0}, false},   {{0, -1, 0}, false},    // above the roof, under the floor
      {{3, 5, 0}, false},    {{3, 0.5f, 0.9f}, false},  // down the opening, at every height
      {{4, 5, 0}, true},     {{3, 5, 1}, true},      // just past its far edges
      {{22, 1, 2}, true},    {{45, 1, 45}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sheltered(w, c.point), c.sheltered)
        << c.point.x << ", " << c.point.y << ", " << c.point.z;
  // Only the counted entries count, clamped to the arrays.
  w.shelter_count = 1;
  // The shed's entry is still in the array; only the count hides it.
  EXPECT_FALSE(Sheltered(w, {22, 1, 2}));
  w.opening_count = 0;
  EXPECT_TRUE(Sheltered(w, {3, 5, 0}));
  // A negative count must act as zero, so the hole stays closed, and 99 must stop at the array's
  // end. The hall in slot 0 then still covers the point.
  w.opening_count = -3;
  w.shelter_count = 99;
  EXPECT_TRUE(Sheltered(w, {3, 5, 0}));
  w.shelter_count = 0;
  EXPECT_FALSE(Sheltered(w, {0, 5, 0})) << "no shelter: the weather falls everywhere";
}

TEST(Sheltered, ABoxIsShelteredOnlyWhollyInsideOneShelterAndClearOfEveryOpening) {
  Weather w;
  w.shelters[0] = {{-10, 0, -10}, {10, 10, 10}};
  w.shelters[1] = {{10, 0, -10}, {30, 10, 10}};  // touching the first: still two shelters
  w.shelter_count = 2;
  w.openings[0] = {{2, -1}, {4, 1}};
  w.opening_count = 1;
  struct Case {
    glm::vec3 low, high;
    bool sheltered;
  };
  // A box loses its shelter only if it overlaps an opening in x and in z. Reaching x 2.1 and z
  // -0.9 crosses the hole's low edges at 2 and -1, while stopping at x 1.9 stays clear even though
  // the z ranges overlap. The box from x 5 to 15 fails although each half is covered, because no
  // single shelter holds it all.
  const Case cases[] = {
      {{-9, 1, -9}, {-5, 9, -5}, true},   // a corner of the hall, away from the hole
      {{-9, 1, -9}, {1.9f, 9, 2}, true},  // up to the hole's side, not into it
      {{-9, 1, -9}, {2.1f, 9, -0.9f}, false},  // just into it
      {{2.5f, 1, -0.5f}, {3, 9, 0}, false},    // inside the hole's column
      {{-9, 1, -9}, {-5, 11, -5}, false},      // through the roof
      {{5, 1, -9}, {15, 9, -5}, false},        // across the two shelters
      {{15, 1, -9}, {25, 9, -5}, true},        // inside the second
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShelteredBox(w, c.low, c.high), c.sheltered)
        << c.low.x << ", " << c.low.z << " .. " << c.high.x << ", " << c.high.z;
  // The cover round a box keeps what meets it, and shelters its points as the whole does.
  const glm::vec3 low(-2, 1, -2), high(1, 12, 1);
  // This box ends at x 1, short of the hole at 2 and the second shelter at 10, so only the first
  // shelter is kept.
  const Weather near = CoverNear(w, low, high);
  EXPECT_EQ(near.shelter_count, 1);
  EXPECT_EQ(near.opening_count, 0);
  const Weather wide = CoverNear(w, {-2, 1, -2}, {12, 12, 1});
  EXPECT_EQ(wide.shelter_count, 2);
  EXPECT_EQ(wide.opening_count, 1);
  // Steps of 0.5 are exact in binary floating point, so the loop lands precisely on the edges at
  // 2, 4 and 10, where a wrong comparison would show. Height 11 is above both roofs.
  for (float x = -2; x <= 12; x += 0.5f)
    for (float z = -2; z <= 1; z += 0.5f)
      for (float y : {1.0f, 5.0f, 11.0f}) {
        EXPECT_EQ(Sheltered(wide, {x, y, z}), Sheltered(w, {x, y, z}))
            << x << ", " << y << ", " << z;
        // The narrow cover answers only for points of its own box, which ends at x 1; beyond that
        // it lacks the hole and the second shelter.
        if (x <= 1) {
          EXPECT_EQ(Sheltered(near, {x, y, z}), Sheltered(w, {x, y, z}));
        }
      }
}

// Alpha alternates with the colour, so a comparison of the bytes also catches a lost or altered
// alpha channel.
Image Checker(int w, int h) {
  Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int i = 0; i < w * h; ++i) {
    // Column plus row decides the shade: at width 5, pixel 6 is column 1, row 1, and the even sum
    // 2 gives 0.
    const std::uint8_t v = ((i % w) + (i / w)) % 2 ? 255 : 0;
    std::fill_n(image.rgba.begin() + i * 4, 4, v);
  }
  return image;
}

// GoogleTest builds the fixture anew for each test, so sprite ids and frame counts never carry
// over.
class NullRendererTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time from overwriting each other's
  // files.
  std::string TempPath(const char* name) const {
    return (std::filesystem::temp_directory_path() /
            ("rl_render_" + std::to_string(getpid()) + "_" + name))
        .string();
  }
  NullRenderer renderer_;
};

TEST_F(NullRendererTest, SpritesKeepTheirIdAcrossReplacement) {
  const SpriteId a = renderer_.RegisterSprite("icon", Checker(8, 4));
  const SpriteId b = renderer_.RegisterSprite("other", Checker(2, 2));
  EXPECT_NE(a, kNoSprite);
  EXPECT_NE(a, b);
  // Registering a known name again swaps the picture but returns the same id, so ids already held
  // stay valid and report the new size.
  EXPECT_EQ(renderer_.RegisterSprite("icon", Checker(16, 16)), a);
  EXPECT_EQ(renderer_.SpriteSize(a), glm::ivec2(16, 16));
  EXPECT_EQ(renderer_.FindSprite("other"), b);
  EXPECT_EQ(renderer_.FindSprite("missing"), kNoSprite);
  // The reserved id and one that was never handed out both give a zero size rather than an error.
  EXPECT_EQ(renderer_.SpriteSize(kNoSprite), glm::ivec2(0));
  EXPECT_EQ(renderer_.SpriteSize(99), glm::ivec2(0));
}

TEST_F(NullRendererTest, RefusesBadImagesAndFilesWithAWarning) {
  log::Capture capture;
  // A 4 x 4 picture needs 4 x 4 x 4 = 64 bytes and this one carries 10.
  Image short_data{4, 4, std::vector<std::uint8_t>(10)};
  EXPECT_EQ(renderer_.RegisterSprite("broken", short_data), kNoSprite);
  EXPECT_TRUE(capture.Contains("broken"));
  EXPECT_EQ(renderer_.LoadSprite("ghost", "/nonexistent/ghost.png"), kNoSprite);
  EXPECT_TRUE(capture.Contains("/nonexistent/ghost.png"));
  // A failed load must not leave its name registered.
  EXPECT_EQ(renderer_.FindSprite("ghost"), kNoSprite);
  EXPECT_FALSE(renderer_.Screenshot(TempPath("never.png")));
}

TEST_F(NullRendererTest, PngRoundTripThroughLoadSprite) {
  const std::string path = TempPath("checker.png");
  ASSERT_TRUE(WritePng(path, Checker(5, 3)));
  const SpriteId id = renderer_.LoadSprite("checker", path);
  EXPECT_EQ(renderer_.SpriteSize(id), glm::ivec2(5, 3));
  const std::optional<Image> back = LoadImageFile(path);
  ASSERT_TRUE(back);
  // PNG is lossless, so the bytes must match exactly.
  EXPECT_EQ(back->rgba, Checker(5, 3).rgba);
  std::filesystem::remove(path);
}

TEST_F(NullRendererTest, CountsWhatItWasGiven) {
  RenderFrame frame;
  frame.instances.resize(3);
  frame.overlay.push_back(OverlayQuad{});
  // Rendering the same frame twice separates the running total from the per-frame figures: frames
  // reaches 2, while instances stays at 3 and not 6.
  renderer_.Render(frame);
  renderer_.Render(frame);
  EXPECT_EQ(renderer_.stats().frames, 2);
  EXPECT_EQ(renderer_.stats().instances_submitted, 3);
  EXPECT_EQ(renderer_.stats().overlay_items, 1);
  EXPECT_EQ(renderer_.stats().draw_calls, 0);
}

TEST(DecodeImage, RejectsGarbage) {
  const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(DecodeImage(garbage));
  EXPECT_FALSE(DecodeImage({}));
  // The capture starts after the two decodes, so the count of two below covers just the failed
  // writes: one into a missing directory, one of an empty image.
  log::Capture capture;
  EXPECT_FALSE(WritePng("/nonexistent/dir/x.png", Checker(2, 2)));
  EXPECT_FALSE(WritePng("/tmp/never.png", Image{}));
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
}

// A PNG that only declares its size (no pixel data follows), as a hostile server might send.
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
  // The eight signature bytes are followed by the header chunk's length, 13, and its type. The 13
  // are two four-byte sizes and five single-byte fields.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a,
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // PNG stores numbers with the high byte first: 16000 is 0x3e80 and goes out as 00 00 3e 80.
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back((v >> shift) & 0xff);
  for (std::uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) png.push_back(b);  // RGBA8, then a CRC
  return png;
}

TEST(DecodeImage, PicturesDeclaringMoreThanTheBoundAreRefusedBeforeDecoding) {
  struct Case {
    int w, h;
    bool decoded;
  };
  // Strips one pixel thick keep the files small and show that the bound applies to each side: 4097
  // x 1 is refused although it holds far fewer pixels than 4096 x 4096.
  for (Case c :
       {Case{4096, 1, true}, Case{1, 4096, true}, Case{4097, 1, false}, Case{1, 4097, false}}) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("rl_bound_" + std::to_string(getpid()) + ".png"))
            .string();
    ASSERT_TRUE(WritePng(path, Checker(c.w, c.h)));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    log::Capture capture;
    const std::optional<Image> fromMemory = DecodeImage(bytes);
    const std::optional<Image> fromFile = LoadImageFile(path);
    // Removed before the checks, once both decoders have run, as each round reuses the same path.
    std::filesystem::remove(path);
    const std::string size = std::to_string(c.w) + " x " + std::to_string(c.h);
    EXPECT_EQ(fromMemory.has_value(), c.decoded) << size;
    EXPECT_EQ(fromFile.has_value(), c.decoded) << size;
    if (c.decoded) {
      EXPECT_EQ(fromMemory->width, c.w);
      EXPECT_EQ(fromFile->height, c.h);
    } else {
      // The two ways in word their warnings differently: bytes from memory have no name to give,
      // while a file is named by its path.
      EXPECT_TRUE(capture.Contains("a downloaded picture declares " + size + " pixels"));
      EXPECT_TRUE(capture.Contains("image '" + path + "' declares " + size + " pixels"));
    }
  }
  // 33 bytes that declare 16000 x 16000 pixels (a gigabyte): refused from the header alone.
  log::Capture capture;
  EXPECT_FALSE(DecodeImage(PngHeader(16000, 16000)));
  // The data is also cut short, so a refusal alone would prove nothing; the message shows that the
  // declared size was the reason.
  EXPECT_TRUE(
      capture.Contains("declares 16000 x 16000 pixels; pictures of more than 4096 x 4096 "
                       "are refused"));
}

}  // namespace
}  // namespace rl
