#pragma once
// A level world's weather: falling snow, rain or dust while its object is shown.
#include "platform/component.h"
#include "platform/render.h"

namespace rl {

class WeatherEffect : public Component {
  RL_COMPONENT(WeatherEffect)
 public:
  WeatherKind kind = WeatherKind::None;
  float intensity = 1.0f;
  glm::vec3 wind{0.0f};

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<WeatherEffect>& t);
};

}  // namespace rl
