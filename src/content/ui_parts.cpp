#include "content/ui_parts.h"

#include <algorithm>

namespace rl::ui_parts {

GameObject* Canvas(const std::string& name, int sortOrder) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<ui::Canvas>()->sortOrder = sortOrder;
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
  if (!caption.empty()) {
    ui::Text* text =
        Label(go, "Text", {0.5f, 0.5f}, {0, 0}, size, caption, static_cast<int>(size.y * 0.36f));
    text->gameObject()->GetComponent<ui::RectTransform>()->Stretch();
  }
  return go->AddComponent<ui::Button>();
}

}  // namespace rl::ui_parts
