/*
 * Turns a weather kind into drawing parameters, a particle budget and cover tests. The cover
 * functions share one rule: a shelter is a 3D box that hides particles, and an opening is a
 * ground-plane rectangle that cancels shelter at any height. CoverNear trims both lists for a box,
 * and its result can be passed to the point and box tests for positions inside that box.
 */
#include "engine/render/weather_look.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rl {

WeatherLook LookOf(WeatherKind kind) {
  WeatherLook look;
  switch (kind) {
    case WeatherKind::None:
      break;
    case WeatherKind::Snow:
      look = {3000, 30.0f, {0.0f, -1.2f, 0.0f}, {0.05f, 0.05f}, false, 0.4f, {1, 1, 1, 0.9f}};
      break;
    case WeatherKind::Rain:
      look = {kMaxWeatherParticles,        30.0f, {0.0f, -14.0f, 0.0f}, {0.008f, 0.35f}, true, 0.0f,
              {0.72f, 0.76f, 0.85f, 0.45f}};
      break;
    case WeatherKind::Dust:
      look = {2000,  40.0f, {1.5f, 0.1f, 0.4f},         {0.18f, 0.18f},
              false, 1.5f,  {0.76f, 0.63f, 0.46f, 0.3f}};
      break;
    case WeatherKind::Leaves:  // wind-blown grass and leaves, few and fast
      look = {700,   30.0f, {2.5f, -0.6f, 0.8f},        {0.07f, 0.05f},
              false, 1.2f,  {0.58f, 0.52f, 0.3f, 0.95f}};
      break;
  }
  return look;
}

int ParticleCount(const Weather& weather, float view_scale) {
  // Finiteness is checked first because clamp lets NaN through to lround. Rain at intensity 0.5
  // with view scale 0.25 gives 6000 * 0.5 * 0.5 = 1500, the scale being raised to its floor.
  const float intensity = std::isfinite(weather.intensity) ? weather.intensity : 0.0f;
  const float share = std::isfinite(view_scale) ? std::clamp(view_scale, 0.5f, 1.0f) : 1.0f;
  const float scaled = static_cast<float>(LookOf(weather.kind).max_particles) *
                       std::clamp(intensity, 0.0f, 1.0f) * share;
  return static_cast<int>(std::lround(scaled));
}

bool Sheltered(const Weather& weather, glm::vec3 point) {
  const int shelters = std::clamp(weather.shelter_count, 0, kMaxWeatherShelters);
  bool covered = false;
  for (int i = 0; i < shelters && !covered; ++i) {
    const WeatherShelter& s = weather.shelters[static_cast<std::size_t>(i)];
    // Boxes include their minimum and exclude their maximum, so a point on the face two boxes
    // share belongs to one of them.
    covered = glm::all(glm::greaterThanEqual(point, s.min)) && glm::all(glm::lessThan(point, s.max));
  }
  if (!covered) return false;
  // Openings are 2D: their y component is compared with world z.
  const glm::vec2 ground(point.x, point.z);
  const int openings = std::clamp(weather.opening_count, 0, kMaxWeatherOpenings);
  for (int i = 0; i < openings; ++i) {
    const WeatherOpening& o = weather.openings[static_cast<std::size_t>(i)];
    if (glm::all(glm::greaterThanEqual(ground, o.min)) && glm::all(glm::lessThan(ground, o.max)))
      return false;
  }
  return true;
}

bool ShelteredBox(const Weather& weather, glm::vec3 low, glm::vec3 high) {
  const int shelters = std::clamp(weather.shelter_count, 0, kMaxWeatherShelters);
  bool inside = false;
  for (int i = 0; i < shelters && !inside; ++i) {
    const WeatherShelter& s = weather.shelters[static_cast<std::size_t>(i)];
    // The box must fit in a single shelter; one spanning two adjoining shelters counts as
    // unsheltered, which only costs drawing.
    inside = glm::all(glm::greaterThanEqual(low, s.min)) && glm::all(glm::lessThan(high, s.max));
  }
  if (!inside) return false;
  const int openings = std::clamp(weather.opening_count, 0, kMaxWeatherOpenings);
  for (int i = 0; i < openings; ++i) {
    const WeatherOpening& o = weather.openings[static_cast<std::size_t>(i)];
    // Any overlap counts, since one open point is enough to need particles.
    if (high.x >= o.min.x && low.x < o.max.x && high.z >= o.min.y && low.z < o.max.y)
      return false;
  }
  return true;
}

Weather CoverNear(const Weather& weather, glm::vec3 low, glm::vec3 high) {
  Weather near = weather;
  near.shelter_count = 0;
  near.opening_count = 0;
  const int shelters = std::clamp(weather.shelter_count, 0, kMaxWeatherShelters);
  for (int i = 0; i < shelters; ++i) {
    const WeatherShelter& s = weather.shelters[static_cast<std::size_t>(i)];
    // Touching counts as meeting, so the kept set may be slightly larger than needed but never too
    // small. Writing cannot overrun, as shelter_count never passes i.
    if (glm::all(glm::lessThanEqual(low, s.max)) && glm::all(glm::greaterThanEqual(high, s.min)))
      near.shelters[static_cast<std::size_t>(near.shelter_count++)] = s;
  }
  const int openings = std::clamp(weather.opening_count, 0, kMaxWeatherOpenings);
  // With no shelter kept there is nothing to open, so openings are skipped.
  for (int i = 0; i < openings && near.shelter_count > 0; ++i) {
    const WeatherOpening& o = weather.openings[static_cast<std::size_t>(i)];
    if (low.x <= o.max.x && high.x >= o.min.x && low.z <= o.max.y && high.z >= o.min.y)
      near.openings[static_cast<std::size_t>(near.opening_count++)] = o;
  }
  return near;
}

}  // namespace rl
