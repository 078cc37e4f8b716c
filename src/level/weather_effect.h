#pragma once
// A level world's weather: falling snow, rain or dust while its object is shown, kept out
// from under its shelters except through their openings, and the light shafts there.
#include <vector>

#include "platform/component.h"
#include "platform/render.h"

namespace rl {

class WeatherEffect : public Component {
  RL_COMPONENT(WeatherEffect)
 public:
  WeatherKind kind = WeatherKind::None;
  float intensity = 1.0f;
  glm::vec3 wind{0.0f};
  std::vector<WeatherShelter> shelters;  ///< at most kMaxWeatherShelters are used
  std::vector<WeatherOpening> openings;  ///< at most kMaxWeatherOpenings; the rest stay covered
  std::vector<LightShaft> shafts;        ///< at most kMaxLightShafts

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<WeatherEffect>& t);
};

}  // namespace rl
