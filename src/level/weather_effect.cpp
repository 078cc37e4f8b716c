#include "level/weather_effect.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/rendering.h"

namespace rl {

namespace {

// Copies up to the weather's limit of `from` into `to`; returns how many.
template <typename T, std::size_t N>
int CopyUpTo(const std::vector<T>& from, std::array<T, N>& to) {
  const std::size_t n = std::min(from.size(), N);
  std::copy_n(from.begin(), n, to.begin());
  return static_cast<int>(n);
}

}  // namespace

void WeatherEffect::OnEnable() {
  Weather w{kind, intensity, wind};
  w.shelter_count = CopyUpTo(shelters, w.shelters);
  w.opening_count = CopyUpTo(openings, w.openings);
  w.shaft_count = CopyUpTo(shafts, w.shafts);
  RenderSettings::weather = w;
}

void WeatherEffect::OnDisable() {
  // Only the weather this object started is taken down.
  if (RenderSettings::weather.kind == kind) RenderSettings::weather = Weather{};
}

void WeatherEffect::Describe(TypeBuilder<WeatherEffect>& t) {
  t.Field("kind", &WeatherEffect::kind).Field("intensity", &WeatherEffect::intensity);
}

RL_REGISTER(WeatherEffect);

}  // namespace rl
