#pragma once
// The frame-rate counter of the options: frames a second over the last half second of real
// time, shown while the player has it switched on.
#include <cstdint>

#include "platform/component.h"

namespace rl {

namespace ui {
class Text;
}

class FrameRateCounter : public Component {
  RL_COMPONENT(FrameRateCounter)
 public:
  /// The text written; shown only while the option is on.
  Ref<ui::Text> label;
  /// The last figure shown.
  int shownRate() const { return rate_; }

  void Update() override;
  static void Describe(TypeBuilder<FrameRateCounter>& t);

 private:
  double since_ = -1.0;
  std::int64_t frames_ = 0;
  int rate_ = 0;
};

}  // namespace rl
