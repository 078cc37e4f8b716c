#pragma once
// The menus' picture of the world drifts slowly, as a camera gliding over the level would: the
// picture is drawn a little larger than the screen and the screen's window onto it wanders
// along a slow figure of eight, never showing an edge. It moves in real time, so it glides on
// while a dialog pauses the game.
#include <glm/vec2.hpp>

#include "platform/component.h"

namespace rl {

class BackdropDrift : public Component {
  RL_COMPONENT(BackdropDrift)
 public:
  /// How much larger than its parent the picture is drawn (0.12: 12 % wider and taller).
  float overscan = 0.12f;
  /// Seconds for one sweep from side to side and back.
  float period = 48.0f;

  /// The picture's anchors `seconds` into the drift: always covering the parent (0..1).
  static void Place(double seconds, float overscan, float period, glm::vec2& min, glm::vec2& max);

  void Update() override;
  static void Describe(TypeBuilder<BackdropDrift>& t);
};

}  // namespace rl
