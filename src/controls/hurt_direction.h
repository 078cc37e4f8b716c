#pragma once
// Where a blow came from, at the edges of the screen: a red wash on the side of the shooter
// (left, right, the top for ahead, the bottom for behind), strongest the moment the blow lands
// and gone within a second. Low on health, all four edges glow with a slow beat. It lies under
// the rest of the HUD, so the timer, the kill counter and the buttons stay readable; a blow
// from nowhere in particular shows no side.
#include <array>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

namespace ui {
class Image;
}

class HurtDirection : public Component {
  RL_COMPONENT(HurtDirection)
 public:
  /// The four edge washes: left, right, top (ahead), bottom (behind).
  Ref<ui::Image> left, right, top, bottom;
  /// Seconds of game time a blow's wash takes to fade out.
  float seconds = 1.0f;
  /// Opacity of a wash straight towards the shooter, the moment the blow lands.
  float strength = 0.9f;
  /// Opacity of every edge with no health left (it grows from a third of the health down).
  float lowHealthStrength = 0.6f;

  /// Makes the four washes under `parent` (a canvas, or anything that fills the screen) with
  /// the component that drives them, on an object named "HurtDirection".
  static HurtDirection* Build(GameObject* parent);

  void Start() override;
  void LateUpdate() override;
  static void Describe(TypeBuilder<HurtDirection>& t);
};

}  // namespace rl
