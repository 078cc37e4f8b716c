#pragma once
// Puts the player's touch layout (core/touch_layout.h) onto the level's HUD controls.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "core/touch_layout.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

/// Lives on the level's HUD canvas: places every control of the touch layout from the store
/// when the level starts, and again whenever an option changes (a layout saved from the pause
/// panel's options) or the canvas changes size.
class TouchLayout : public Component {
  RL_COMPONENT(TouchLayout)
 public:
  /// Reads the stored layout and places every control now.
  void Apply();
  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<TouchLayout>& t);

 private:
  struct Placed {
    const touch::Control* control = nullptr;
    TouchLayoutPart part;
    TouchLayoutPart follower;
  };
  void CaptureAll();
  std::vector<Placed> parts_;
  bool captured_ = false;
  std::uint64_t applied_ = 0;
  glm::vec2 canvas_{0.0f};
};

}  // namespace rl
