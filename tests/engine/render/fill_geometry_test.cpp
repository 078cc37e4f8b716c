/*
 * Checks the polygons that show part of a unit quad, as for a progress bar or a radial cooldown.
 * FillFan returns the corners of a triangle fan in a space where x and y run from 0 to 1 and y
 * grows downwards. The tests do not compare vertex lists: they measure each fan by its bounds, its
 * area or the sample points it covers, so the vertices may change as long as the shape stays the
 * same.
 */
#include "engine/render/fill_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace rl {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Adds up the triangles that share fan[0]. The absolute value makes the winding irrelevant, but
// overlapping triangles would count twice. Writing i + 1 < size keeps an empty fan at area 0,
// where size - 1 would wrap around.
float FanArea(const std::vector<glm::vec2>& fan) {
  float area = 0.0f;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i)
    area += std::abs(Cross(fan[i] - fan[0], fan[i + 1] - fan[0])) * 0.5f;
  return area;
}

// A point is inside a triangle when the three cross products do not have opposite signs, whichever
// way the triangle winds. A zero counts as neither sign, so points on an edge are covered.
bool FanCovers(const std::vector<glm::vec2>& fan, glm::vec2 p) {
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    const glm::vec2 a = fan[0], b = fan[i], c = fan[i + 1];
    const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    const bool has_neg = d1 < 0 || d2 < 0 || d3<0, has_pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(has_neg && has_pos)) return true;
  }
  return false;
}

struct Bounds {
  float x0, y0, x1, y1;
};
Bounds BoundsOf(const std::vector<glm::vec2>& fan) {
  // Starts inside out so that the first point sets all four sides. An empty fan would keep these
  // values, so callers check the size first.
  Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
  for (glm::vec2 p : fan)
    b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  return b;
}

TEST(FillFan, LinearFillsKeepTheSideOfTheirOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    Bounds expected;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, {0, 0, 0.3f, 1}},
      {FillMethod::Horizontal, FillOrigin::Right, {0.7f, 0, 1, 1}},
      {FillMethod::Vertical, FillOrigin::Bottom, {0, 0.7f, 1, 1}},  // Y grows downwards
      {FillMethod::Vertical, FillOrigin::Top, {0, 0, 1, 0.3f}},
  };
  for (const Case& c : cases) {
    const std::vector<glm::vec2> fan = FillFan(c.method, 0.3f, c.origin, true);
    ASSERT_EQ(fan.size(), 4u);
    const Bounds b = BoundsOf(fan);
    EXPECT_NEAR(b.x0, c.expected.x0, 1e-6f);
    EXPECT_NEAR(b.y0, c.expected.y0, 1e-6f);
    EXPECT_NEAR(b.x1, c.expected.x1, 1e-6f);
    EXPECT_NEAR(b.y1, c.expected.y1, 1e-6f);
  }
}

TEST(FillFan, OutOfRangeAmounts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
    EXPECT_TRUE(FillFan(m, 0.0f, FillOrigin::Top, true).empty());
    EXPECT_TRUE(FillFan(m, -0.5f, FillOrigin::Top, true).empty());
    // NaN fails every ordered comparison, so a test such as amount <= 0 alone would let it
    // through; it has to give an empty fan like zero does.
    EXPECT_TRUE(FillFan(m, nan, FillOrigin::Top, true).empty());
    // Amounts above 1 act as a full fill, and the whole unit quad has area 1.
    EXPECT_NEAR(FanArea(FillFan(m, 1.7f, FillOrigin::Top, true)), 1.0f, 1e-6f);
  }
  EXPECT_NEAR(FanArea(FillFan(FillMethod::None, 0.0f, FillOrigin::Top, true)), 1.0f, 1e-6f)
      << "no fill method always shows the whole quad";
}

TEST(FillFan, RadialAreaAtEveryEighthEqualsTheAmount) {
  // Each eighth is a 45 degree sweep from an edge's middle to a corner or back, a triangle with
  // legs of 0.5 and so area 0.125. Three eighths therefore give 0.375. Away from these stops area
  // and amount differ: 0.1 sweeps 36 degrees and covers 0.125 * tan 36, about 0.091.
  for (int k = 1; k <= 7; ++k) {
    const float amount = static_cast<float>(k) / 8.0f;
    for (FillOrigin origin : {FillOrigin::Top, FillOrigin::Left}) {
      EXPECT_NEAR(FanArea(FillFan(FillMethod::Radial360, amount, origin, true)), amount, 1e-5f)
          << "amount " << amount;
      EXPECT_NEAR(FanArea(FillFan(FillMethod::Radial360, amount, origin, false)), amount, 1e-5f);
    }
  }
  // Between corners the sweep is even in angle, not in area: 36 degrees from the top.
  EXPECT_NEAR(FanArea(FillFan(FillMethod::Radial360, 0.1f, FillOrigin::Top, true)),
              0.125f * std::tan(glm::radians(36.0f)), 1e-5f);
}

TEST(FillFan, RadialSweepsClockwiseFromItsOrigin) {
  // One point in each quarter, well away from the centre lines where the quarter sweeps end, so
  // rounding cannot change the answer.
  const glm::vec2 top_right(0.8f, 0.2f), bottom_right(0.8f, 0.8f), bottom_left(0.2f, 0.8f),
      top_left(0.2f, 0.2f);
  struct Case {
    float amount;
    FillOrigin origin;
    bool clockwise;
    // Whether each corner's sample point is expected to be covered. Clockwise from the top the
    // order is tr, br, bl, tl; a quarter counterclockwise from the left covers bl, because that
    // sweep goes down first.
    bool tr, br, bl, tl;
  };
  const Case cases[] = {
      {0.25f, FillOrigin::Top, true, true, false, false, false},
      {0.5f, FillOrigin::Top, true, true, true, false, false},
      {0.75f, FillOrigin::Top, true, true, true, true, false},
      {0.25f, FillOrigin::Top, false, false, false, false, true},
      {0.25f, FillOrigin::Right, true, false, true, false, false},
      {0.5f, FillOrigin::Bottom, true, false, false, true, true},
      {0.25f, FillOrigin::Left, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    const std::vector<glm::vec2> fan =
        FillFan(FillMethod::Radial360, c.amount, c.origin, c.clockwise);
    SCOPED_TRACE(testing::Message()
                 << "amount " << c.amount << " origin " << static_cast<int>(c.origin)
                 << (c.clockwise ? " cw" : " ccw"));
    // All four points are checked in each case, so a fan that covers too much fails just as one
    // that covers too little.
    EXPECT_EQ(FanCovers(fan, top_right), c.tr);
    EXPECT_EQ(FanCovers(fan, bottom_right), c.br);
    EXPECT_EQ(FanCovers(fan, bottom_left), c.bl);
    EXPECT_EQ(FanCovers(fan, top_left), c.tl);
  }
}

}  // namespace
}  // namespace rl
