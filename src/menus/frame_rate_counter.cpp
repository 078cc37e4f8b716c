/*
 * Counts frames against real time, so slowing the game's own time does not alter the figure.
 * Counting goes on while the option is off, but without a label nothing is counted.
 */
#include "menus/frame_rate_counter.h"

#include <cmath>
#include <string>

#include "core/game_options.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

namespace {
constexpr double kWindow = 0.5;  // seconds of real time per figure
}

void FrameRateCounter::Update() {
  ui::Text* text = label.get();
  if (!text) return;
  const bool on = options::On(options::kShowFps);
  if (text->gameObject()->activeSelf() != on) text->gameObject()->SetActive(on);
  const double now = Time::realtime();
  // A negative since_ means that no window has started yet.
  if (since_ < 0.0) since_ = now;
  ++frames_;
  if (now - since_ < kWindow) return;
  // Divides by the time really elapsed, not by kWindow: 30 frames in 0.6 seconds give 50.
  rate_ = static_cast<int>(std::lround(static_cast<double>(frames_) / (now - since_)));
  frames_ = 0;
  since_ = now;
  if (on) text->text = std::to_string(rate_) + " fps";
}

void FrameRateCounter::Describe(TypeBuilder<FrameRateCounter>& t) {
  t.Field("label", &FrameRateCounter::label).Property("shownRate", [](const FrameRateCounter& c) {
    return c.shownRate();
  });
}

RL_REGISTER(FrameRateCounter);

}  // namespace rl
