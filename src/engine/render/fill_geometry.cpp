/*
 * Cuts the unit square down to the part that a fill amount leaves visible. Straight fills are
 * boxes held against one edge. A radial fill starts at the centre and follows the border from the
 * middle of the origin's edge, adding each corner the sweep passes so that the outline stays
 * square.
 */
#include "engine/render/fill_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace rl {
namespace {

std::vector<glm::vec2> Box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

glm::vec2 StartDirection(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Top:
      return {0.0f, -1.0f};
    case FillOrigin::Right:
      return {1.0f, 0.0f};
    case FillOrigin::Bottom:
      return {0.0f, 1.0f};
    case FillOrigin::Left:
      return {-1.0f, 0.0f};
  }
  return {0.0f, -1.0f};
}

// Rotation by `angle` as seen on a Y-down screen: positive turns clockwise.
glm::vec2 Turn(glm::vec2 d, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// Where the ray from the centre along `d` leaves the unit square.
glm::vec2 OnBorder(glm::vec2 d) {
  // Dividing by the larger component stretches d until it meets a side: (1, 1) gets the factor 0.5
  // and ends on the corner (1, 1).
  return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

std::vector<glm::vec2> RadialFan(float amount, FillOrigin origin, bool clockwise) {
  const float sign = clockwise ? 1.0f : -1.0f;
  const float sweep = amount * glm::two_pi<float>();
  const glm::vec2 start = StartDirection(origin);
  std::vector<glm::vec2> fan = {glm::vec2(0.5f), OnBorder(start)};
  // The square's corners sit at 45 + 90k degrees from any edge midpoint.
  for (int k = 0; k < 4; ++k) {
    const float corner = glm::quarter_pi<float>() + glm::half_pi<float>() * static_cast<float>(k);
    // An amount of 0.3 sweeps 108 degrees, so the corner at 45 is added and the one at 135 is not.
    // A corner exactly at the sweep is left to the closing point below, which avoids a duplicate.
    if (corner >= sweep) break;
    fan.push_back(OnBorder(Turn(start, sign * corner)));
  }
  fan.push_back(OnBorder(Turn(start, sign * sweep)));
  return fan;
}

}  // namespace

std::vector<glm::vec2> FillFan(FillMethod method, float amount, FillOrigin origin, bool clockwise) {
  if (method == FillMethod::None) return Box(0, 0, 1, 1);
  if (!(amount > 0.0f)) return {};  // also drops NaN
  amount = std::min(amount, 1.0f);
  switch (method) {
    case FillMethod::Horizontal:
      // Any origin but Right fills from the left; 0.25 from the right covers x from 0.75 to 1.
      return origin == FillOrigin::Right ? Box(1 - amount, 0, 1, 1) : Box(0, 0, amount, 1);
    case FillMethod::Vertical:
      return origin == FillOrigin::Top ? Box(0, 0, 1, amount) : Box(0, 1 - amount, 1, 1);
    case FillMethod::Radial360:
      return amount >= 1.0f ? Box(0, 0, 1, 1) : RadialFan(amount, origin, clockwise);
    case FillMethod::None:
      break;
  }
  return Box(0, 0, 1, 1);
}

}  // namespace rl
