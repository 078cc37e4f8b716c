// Movement along a path of points at constant speed.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/time.h"
#include "platform/ui.h"

namespace rl::ui {

RL_REGISTER(PositionTween);

void PositionTween::Play() {
  elapsed_ = 0.0;
  // With no points nothing plays, so the completion callbacks do not run either.
  playing_ = !points.empty();
  Apply(0.0f);
}

// With duration 2 and 5 elapsed, t is 2.5: Once gives 1, the loops give 0.5. For PingPong this is
// the share of the current leg, whichever way it runs.
float PositionTween::progress() const {
  if (duration <= 0.0f) return 1.0f;
  const double t = elapsed_ / duration;
  switch (loop) {
    case Loop::Once:
      return static_cast<float>(std::min(t, 1.0));
    case Loop::Repeat:
    case Loop::PingPong:
      return static_cast<float>(t - std::floor(t));
  }
  return 0.0f;
}

void PositionTween::OnEnable() {
  if (playOnEnable) Play();
}

void PositionTween::Update() {
  if (!playing_) return;
  elapsed_ += useRealTime ? Time::realFrameTime() : Time::frameTime();
  if (loop == Loop::Once) {
    if (duration > 0.0f && elapsed_ < duration) {
      Apply(static_cast<float>(elapsed_ / duration));
      return;
    }
    Apply(1.0f);
    // Cleared before the callbacks, so a handler that calls Play starts a run that lasts.
    playing_ = false;
    InvokeBindings(completeBindings);
    onComplete.Invoke();
    return;
  }
  if (duration <= 0.0f) return Apply(1.0f);
  const double legs = elapsed_ / duration;
  const float along = progress();
  // Odd legs run back: with duration 2 and 2.5 elapsed, legs is 1.25 and along 0.25, so the path
  // is applied at 0.75.
  const bool backwards =
      loop == Loop::PingPong && static_cast<long long>(std::floor(legs)) % 2 == 1;
  Apply(backwards ? 1.0f - along : along);
}

// With legs of length 2 and 6, t = 0.5 leaves 4 to travel; the first leg uses 2, and the remaining
// 2 reach a third of the second.
void PositionTween::Apply(float t) {
  if (points.empty()) return;
  // The point at fraction t of the path's whole length.
  glm::vec3 at = points.front();
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  float left = std::clamp(t, 0.0f, 1.0f) * total;
  for (size_t i = 1; i < points.size(); ++i) {
    const float leg = glm::distance(points[i - 1], points[i]);
    // The last leg is taken whatever is left, so rounding cannot run past the end. A leg of no
    // length goes straight to its end point, avoiding a division by zero.
    if (left <= leg || i + 1 == points.size()) {
      at = leg > 0.0f ? glm::mix(points[i - 1], points[i], std::min(left / leg, 1.0f)) : points[i];
      break;
    }
    left -= leg;
  }
  if (auto* rt = gameObject()->GetComponent<RectTransform>())
    rt->anchoredPosition = {at.x, at.y};
  else
    transform()->localPosition = at;
}

void PositionTween::Describe(TypeBuilder<PositionTween>& t) {
  t.Field("points", &PositionTween::points)
      .Field("duration", &PositionTween::duration)
      .Field("useRealTime", &PositionTween::useRealTime)
      .Field("loop", &PositionTween::loop)
      .Field("playOnEnable", &PositionTween::playOnEnable)
      .Property("playing", [](const PositionTween& p) { return p.playing(); })
      .Property("progress", [](const PositionTween& p) { return p.progress(); })
      .Op("Play", &PositionTween::Play)
      .Op("Stop", &PositionTween::Stop);
}

}  // namespace rl::ui
