#pragma once
// Small helpers the scene builders make their interface from. Positions are canvas units of
// the 1280 x 720 reference screen; `anchor` is both the anchor and the pivot, so {1, 1} places
// an element by its bottom-right corner measured from the screen's bottom-right corner.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui.h"

namespace rl::ui_parts {

GameObject* Canvas(const std::string& name, int sortOrder = 0);
GameObject* Element(GameObject* parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size);
/// Fills its parent.
GameObject* FullPanel(GameObject* parent, const std::string& name, glm::vec4 colour);
ui::Image* Picture(GameObject* parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const std::string& sprite,
                   glm::vec4 colour = glm::vec4(1.0f));
ui::Text* Label(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, const std::string& text, int fontSize,
                ui::TextAnchor align = ui::TextAnchor::MiddleCenter,
                glm::vec4 colour = glm::vec4(1.0f));
/// A button with a background (a sprite or a plain colour) and an optional caption.
ui::Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption,
                       const std::string& sprite = "",
                       glm::vec4 colour = glm::vec4(0.15f, 0.18f, 0.2f, 0.85f));

}  // namespace rl::ui_parts
