#include "app/game_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace rl {
namespace {

// The menus' slate panels, the one accent orange, white line pictograms.
const glm::vec3 kSlateTop = glm::vec3(0x24, 0x2A, 0x31) / 255.0f;
const glm::vec3 kSlateBottom = glm::vec3(0x17, 0x1B, 0x20) / 255.0f;
const glm::vec3 kRock = glm::vec3(0x2E, 0x32, 0x36) / 255.0f;
const glm::vec3 kOrange = glm::vec3(0xD0, 0x8A, 0x2A) / 255.0f;
const glm::vec3 kWhite = glm::vec3(1.0f);

// The ridge, left to right, in icon units (y down).
constexpr std::array<glm::vec2, 7> kRidge = {{{0.0f, 0.74f},
                                              {0.17f, 0.60f},
                                              {0.31f, 0.66f},
                                              {0.50f, 0.44f},
                                              {0.63f, 0.56f},
                                              {0.79f, 0.49f},
                                              {1.0f, 0.68f}}};
constexpr glm::vec2 kAim{0.5f, 0.44f};  // the crosshair sits on the peak

float RidgeHeight(float x) {
  for (std::size_t i = 1; i < kRidge.size(); ++i)
    if (x <= kRidge[i].x) {
      const float t = (x - kRidge[i - 1].x) / (kRidge[i].x - kRidge[i - 1].x);
      return kRidge[i - 1].y + t * (kRidge[i].y - kRidge[i - 1].y);
    }
  return kRidge.back().y;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab));
}

float RidgeDistance(glm::vec2 p) {
  float d = 1e9f;
  for (std::size_t i = 1; i < kRidge.size(); ++i)
    d = std::min(d, SegmentDistance(p, kRidge[i - 1], kRidge[i]));
  return d;
}

bool InsideTile(glm::vec2 p, float margin, float radius) {
  const glm::vec2 lo(margin + radius), hi(1.0f - margin - radius);
  const glm::vec2 q = glm::clamp(p, lo, hi);
  return glm::length(p - q) <= radius;
}

/// The colour and coverage of one sample point. `line` is the stroke half-width.
glm::vec4 Sample(glm::vec2 p, float line) {
  if (!InsideTile(p, 0.03f, 0.17f)) return glm::vec4(0.0f);
  glm::vec3 c = glm::mix(kSlateTop, kSlateBottom, p.y);
  if (p.y > RidgeHeight(p.x)) c = kRock;
  if (RidgeDistance(p) < line * 1.2f) c = kOrange;
  // Crosshair: a ring, four ticks with a gap in the middle, and a dot.
  const glm::vec2 d = p - kAim;
  const float r = glm::length(d);
  const bool ring = std::abs(r - 0.23f) < line;
  const bool tick = (std::abs(d.x) < line && std::abs(d.y) > 0.09f && std::abs(d.y) < 0.33f) ||
                    (std::abs(d.y) < line && std::abs(d.x) > 0.09f && std::abs(d.x) < 0.33f);
  if (ring || tick || r < line * 1.3f) c = kWhite;
  return glm::vec4(c, 1.0f);
}

}  // namespace

Image DrawGameIcon(int size) {
  Image image;
  if (size <= 0) return image;
  image.width = image.height = size;
  image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  // Lines stay at least about a pixel wide at the smallest sizes.
  const float line = std::max(0.022f, 0.6f / static_cast<float>(size));
  constexpr int kSub = 4;  // 4 x 4 samples a pixel smooth the edges
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      glm::vec3 colour(0.0f);
      float cover = 0.0f;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const glm::vec2 p((x + (sx + 0.5f) / kSub) / size, (y + (sy + 0.5f) / kSub) / size);
          const glm::vec4 s = Sample(p, line);
          colour += glm::vec3(s) * s.a;
          cover += s.a;
        }
      std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const glm::vec3 straight = cover > 0.0f ? colour / cover : glm::vec3(0.0f);
      for (int i = 0; i < 3; ++i)
        px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(straight[i], 0.0f, 1.0f) * 255));
      px[3] = static_cast<std::uint8_t>(std::lround(cover / (kSub * kSub) * 255));
    }
  return image;
}

}  // namespace rl
