#pragma once
// Turns the shown interface elements into the renderer's overlay quads and texts.
#include <unordered_map>
#include <vector>

#include "engine/ui/layout.h"
#include "platform/render.h"

namespace rl::ui {

class OverlayBuilder {
 public:
  /// Appends one item per shown graphic, in drawing order (bottom first).
  /// Graphics that cannot be seen (fully transparent, empty fill, empty text,
  /// clipped away) add nothing.
  void Build(const std::vector<UiNode>& nodes, std::vector<OverlayItem>& out);

 private:
  void CollectTints(const std::vector<UiNode>& nodes);
  std::unordered_map<const Graphic*, glm::vec4> tints_;
};

}  // namespace rl::ui
