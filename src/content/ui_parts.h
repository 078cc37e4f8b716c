#pragma once
// Small helpers the scene builders make their interface from. Positions are canvas units of
// the 1280 x 720 reference screen; `anchor` is both the anchor and the pivot, so {1, 1} places
// an element by its bottom-right corner measured from the screen's bottom-right corner.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui.h"

namespace rl::ui_parts {

/// The relative luminance of a colour (sRGB, 0 black to 1 white), for contrast choices.
float RelativeLuminance(glm::vec4 colour);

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

/// The panels' shared colours: slate backgrounds, the one orange accent, the dim backdrop.
inline constexpr glm::vec4 kDialogColour{0.09f, 0.106f, 0.125f, 1.0f};      // #171B20
inline constexpr glm::vec4 kTitleBandColour{0.141f, 0.165f, 0.192f, 1.0f};  // #242A31
inline constexpr glm::vec4 kAccentColour{0.816f, 0.541f, 0.165f, 1.0f};     // #D08A2A
inline constexpr glm::vec4 kBackdropColour{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr float kTitleBandHeight = 76.0f;

/// An opaque dialog window centred in `parent`: a title band with an accent line and the
/// title (object "Title") in it; content goes below the band.
GameObject* DialogWindow(GameObject* parent, const std::string& name, glm::vec2 size,
                         const std::string& title, int titleSize = 36,
                         glm::vec4 titleColour = glm::vec4(1.0f));

}  // namespace rl::ui_parts
