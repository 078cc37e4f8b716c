/*
 * Slides a picture slightly larger than its parent along a slow loop by rewriting its anchors each
 * frame from real time.
 */
#include "flow/backdrop_drift.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

void BackdropDrift::Place(double seconds, float overscan, float period, glm::vec2& min,
                          glm::vec2& max) {
  const float over = std::isfinite(overscan) ? std::clamp(overscan, 0.0f, 1.0f) : 0.0f;
  // A period of 1 or less, or one that is not finite, falls back to 48 seconds.
  const double sweep = std::isfinite(period) && period > 1.0f ? period : 48.0;
  // Wraps after six sweeps (288 s at 48). The vertical motion repeats every two, so the wrap
  // causes no jump.
  const double phase = std::fmod(seconds, sweep * 6.0) / sweep * 6.283185307179586;
  // Across at one speed, up and down at half of it: a figure of eight, slow at its ends.
  const float slack = over * 0.5f;
  const glm::vec2 shift(slack * static_cast<float>(std::sin(phase)),
                        slack * 0.6f * static_cast<float>(std::sin(phase * 0.5)));
  // With overscan 0.12, slack is 0.06: min.x runs from -0.12 to 0 and max.x from 1 to 1.12, so no
  // edge shows.
  min = glm::vec2(-slack) + shift;
  max = glm::vec2(1.0f + slack) + shift;
}

void BackdropDrift::Update() {
  auto* rect = gameObject()->GetComponent<ui::RectTransform>();
  if (!rect) return;
  Place(Time::realtime(), overscan, period, rect->anchorMin, rect->anchorMax);
  // With no offset or extra size, the anchors alone decide the rectangle.
  rect->anchoredPosition = glm::vec2(0.0f);
  rect->sizeDelta = glm::vec2(0.0f);
}

void BackdropDrift::Describe(TypeBuilder<BackdropDrift>& t) {
  t.Field("overscan", &BackdropDrift::overscan).Field("period", &BackdropDrift::period);
}

RL_REGISTER(BackdropDrift);

}  // namespace rl
