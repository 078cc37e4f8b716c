/*
 * Builds canvases, pictures, captions, buttons and dialog windows as GameObjects with their
 * components attached. Element creates, parents and places the object that Picture, Label,
 * MakeButton and DialogWindow then dress, while FullPanel stretches over its parent instead. No
 * state is kept between calls, and a parent must exist before its children because its transform
 * is used at once.
 */
#include "content/ui_parts.h"

#include <algorithm>
#include <cmath>

namespace rl::ui_parts {

// Expects sRGB channels from 0 to 1 and undoes their gamma before weighting them. Alpha plays no
// part, so MakeButton tests opacity separately.
float RelativeLuminance(glm::vec4 c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

GameObject* Canvas(const std::string& name, int sortOrder) {
  GameObject* go = GameObject::Create(name);
  auto* canvas = go->AddComponent<ui::Canvas>();
  canvas->sortOrder = sortOrder;
  canvas->expand = true;  // fits any window; edge-anchored parts follow the edges
  canvas->keepClearOfBanners = true;
  return go;
}

GameObject* Element(GameObject* parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<ui::RectTransform>()->Place(anchor, position, size);
  return go;
}

GameObject* FullPanel(GameObject* parent, const std::string& name, glm::vec4 colour) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<ui::RectTransform>()->Stretch();
  go->AddComponent<ui::Image>()->color = colour;
  return go;
}

ui::Image* Picture(GameObject* parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const std::string& sprite,
                   glm::vec4 colour) {
  auto* image = Element(parent, name, anchor, position, size)->AddComponent<ui::Image>();
  image->sprite = sprite;
  image->color = colour;
  return image;
}

ui::Text* Label(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, const std::string& text, int fontSize, ui::TextAnchor align,
                glm::vec4 colour) {
  auto* label = Element(parent, name, anchor, position, size)->AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = align;
  label->color = colour;
  label->raycastTarget = false;  // captions never block the button under them
  return label;
}

ui::Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption,
                       const std::string& sprite, glm::vec4 colour) {
  GameObject* go = Element(parent, name, anchor, position, size);
  auto* background = go->AddComponent<ui::Image>();
  background->sprite = sprite;
  background->color = colour;
  // The accent colour comes to about 0.32 and gets dark ink; the default slate, about 0.03, gets
  // white. A background at half opacity or less gets white whatever its luminance.
  if (!caption.empty()) {
    // Light captions on dark buttons, dark ones on light (the accent): readable either way.
    const glm::vec4 ink = RelativeLuminance(colour) > 0.2f && colour.a > 0.5f
                              ? glm::vec4(kDialogColour.r, kDialogColour.g, kDialogColour.b, 1.0f)
                              : glm::vec4(1.0f);
    // The font follows the button's height, rounded down: a height of 60 gives 21.
    ui::Text* text = Label(go, "Text", {0.5f, 0.5f}, {0, 0}, size, caption,
                           static_cast<int>(size.y * 0.36f), ui::TextAnchor::MiddleCenter, ink);
    // Fills the button, replacing the fixed placement Label has just given the caption.
    text->gameObject()->GetComponent<ui::RectTransform>()->Stretch();
  }
  return go->AddComponent<ui::Button>();
}

GameObject* DialogWindow(GameObject* parent, const std::string& name, glm::vec2 size,
                         const std::string& title, int titleSize, glm::vec4 titleColour) {
  GameObject* window = Element(parent, name, {0.5f, 0.5f}, {0, 0}, size);
  window->AddComponent<ui::Image>()->color = kDialogColour;
  // An empty title leaves out the band and its line, but the Title label below is still made.
  if (!title.empty()) {
    Picture(window, "TitleBand", {0.5f, 0.0f}, {0, 0}, {size.x, kTitleBandHeight}, "",
            kTitleBandColour)
        ->raycastTarget = false;
    // With a band of 76 the line starts at 72, so it covers the band's last 4 units.
    Picture(window, "TitleLine", {0.5f, 0.0f}, {0, kTitleBandHeight - 4}, {size.x, 4}, "",
            kAccentColour)
        ->raycastTarget = false;
  }
  // Starting at 6 and 64 high, the title ends at 70, clear of the accent line.
  Label(window, "Title", {0.5f, 0.0f}, {0, 6}, {size.x - 40, kTitleBandHeight - 12}, title,
        titleSize, ui::TextAnchor::MiddleCenter, titleColour);
  return window;
}

}  // namespace rl::ui_parts
