// The menus' world picture glides, drawn larger than the screen, and never shows an edge.
#include "flow/backdrop_drift.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace rl {
namespace {

TEST(BackdropDrift, CoversTheScreenAtEveryMomentAndMoves) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float overscan, period, size;  // the size the picture keeps, as a share of the screen
  } cases[] = {{0.12f, 48.0f, 1.12f}, {0.3f, 10.0f, 1.3f}, {-1.0f, 48.0f, 1.0f},
               {nan, 48.0f, 1.0f},    {0.12f, nan, 1.12f}, {0.12f, -5.0f, 1.12f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.overscan << " over " << c.period << " s");
    glm::vec2 first_min, first_max;
    BackdropDrift::Place(0.0, c.overscan, c.period, first_min, first_max);
    bool moved = false;
    for (double t = 0.0; t < 400.0; t += 0.7) {
      glm::vec2 min, max;
      BackdropDrift::Place(t, c.overscan, c.period, min, max);
      EXPECT_LE(min.x, 1e-6f);
      EXPECT_LE(min.y, 1e-6f);
      EXPECT_GE(max.x, 1.0f - 1e-6f);
      EXPECT_GE(max.y, 1.0f - 1e-6f);
      EXPECT_NEAR(max.x - min.x, c.size, 1e-5f);
      EXPECT_NEAR(max.y - min.y, c.size, 1e-5f);
      moved = moved || glm::length(min - first_min) > 0.01f;
    }
    EXPECT_EQ(moved, c.size > 1.0f) << "a picture the screen's size has nowhere to glide";
  }
  // Slowly: a second moves it by a small part of the screen.
  glm::vec2 a_min, a_max, b_min, b_max;
  BackdropDrift::Place(100.0, 0.12f, 48.0f, a_min, a_max);
  BackdropDrift::Place(101.0, 0.12f, 48.0f, b_min, b_max);
  EXPECT_LT(glm::length(b_min - a_min), 0.01f);
}

}  // namespace
}  // namespace rl
