#pragma once
// The screen's part of the fight, drawn under the interface (so the timer, the kill counter
// and the buttons always stay on top): the sniper scope, the hit marker on the crosshair, the
// red marks towards where a blow came from, and the low-health vignette.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render.h"

namespace rl {

class FightOverlay {
 public:
  /// Appends this frame's items; `renderer` makes the pictures on first use (none headless).
  void Build(Renderer* renderer, glm::ivec2 screen, std::vector<OverlayItem>& out);

 private:
  void MakeSprites(Renderer& renderer);
  SpriteId scope_ = kNoSprite, vignette_ = kNoSprite, dot_ = kNoSprite;
  bool made_ = false;
};

}  // namespace rl
