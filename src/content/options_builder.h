#pragma once
// Builds the options screen (`Options_Screen`) and the button that opens it.
#include <glm/vec2.hpp>

namespace rl {

class GameObject;

/// Builds the options screen, hidden, into `screenParent` (a container filling the screen; the
/// screen dims what lies beneath it) and an "Options" button into `buttonParent` at `anchor` /
/// `position` (canvas units, as ui_parts places elements) that opens it. Returns the screen's
/// root "Options_Screen".
GameObject* AddOptionsEntry(GameObject* buttonParent, glm::vec2 anchor, glm::vec2 position,
                            GameObject* screenParent, glm::vec2 size = {170, 56});

/// The frame-rate counter's own canvas, over everything and kept across scene loads.
GameObject* BuildFrameRateCounter();

/// The options screen alone, hidden, into `parent`.
GameObject* BuildOptionsScreen(GameObject* parent);

}  // namespace rl
