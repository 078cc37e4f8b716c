#pragma once
// How each kind of weather looks and moves.
#include <glm/glm.hpp>

#include "platform/render.h"

namespace rl {

struct WeatherLook {
  int max_particles = 0;      ///< at intensity 1
  float box = 30.0f;          ///< edge of the cube around the camera the particles fill
  glm::vec3 velocity{0.0f};   ///< metres per second, before wind
  glm::vec2 half_size{0.0f};  ///< half width, half length (streaks) or radius (flakes)
  bool streak = false;        ///< stretched along the motion (rain) rather than round
  float sway = 0.0f;          ///< metres of side-to-side drift
  glm::vec4 color{1.0f};
};

/// The largest particle count any kind uses.
inline constexpr int kMaxWeatherParticles = 6000;

/// The look of a kind (max_particles 0 for None).
WeatherLook LookOf(WeatherKind kind);

/// Particles to draw: the kind's maximum scaled by intensity clamped to 0..1, and by the 3D
/// view's scale (its share of the window's width, 0.5..1) when a CPU rasteriser draws it
/// smaller: there each particle covers more of the window, and every one costs it a block of
/// pixels however thin it is.
int ParticleCount(const Weather& weather, float view_scale = 1.0f);

/// Whether `point` lies under cover, where no particle is drawn: inside one of the weather's
/// shelters and in none of its openings (counts clamped to the arrays). The weather's vertex
/// shader makes the same test per particle.
bool Sheltered(const Weather& weather, glm::vec3 point);

/// Whether every point of the box from `low` to `high` is sheltered: it lies inside one
/// shelter and meets no opening. The pass then draws no particle there at all.
bool ShelteredBox(const Weather& weather, glm::vec3 low, glm::vec3 high);

/// The weather with only the shelters and openings that meet the box from `low` to `high`:
/// for every point in the box it shelters exactly what `weather` does, with less to test.
Weather CoverNear(const Weather& weather, glm::vec3 low, glm::vec3 high);

}  // namespace rl
