#include "level/weather_effect.h"

#include "platform/rendering.h"

namespace rl {

void WeatherEffect::OnEnable() { RenderSettings::weather = Weather{kind, intensity, wind}; }

void WeatherEffect::OnDisable() {
  // Only the weather this object started is taken down.
  if (RenderSettings::weather.kind == kind) RenderSettings::weather = Weather{};
}

void WeatherEffect::Describe(TypeBuilder<WeatherEffect>& t) {
  t.Field("kind", &WeatherEffect::kind).Field("intensity", &WeatherEffect::intensity);
}

RL_REGISTER(WeatherEffect);

}  // namespace rl
