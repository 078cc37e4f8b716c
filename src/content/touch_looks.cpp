#include "content/touch_looks.h"

#include <string>

#include "content/ui_parts.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace rl {

using namespace ui_parts;

namespace {

const glm::vec2 kTopLeft{0, 0}, kCentre{0.5f, 0.5f};
const glm::vec4 kDisc{0.1f, 0.12f, 0.14f, 0.7f};

/// Every button is a translucent disc; a picture (the grenade, the hand) sits inside it.
GameObject* DiscLook(GameObject* parent, const touch::Control& c) {
  const float size = c.size.x;
  GameObject* go = Element(parent, std::string(c.object), c.anchor, c.position, c.size);
  auto* background = go->AddComponent<ui::Image>();
  background->sprite = "circle";
  background->color = kDisc;
  if (!c.label.empty()) {
    const std::string caption(c.label);
    ui::Text* text = Label(go, "Text", kCentre, {0, 0}, c.size, caption,
                           static_cast<int>(size * 0.36f), ui::TextAnchor::MiddleCenter);
    text->gameObject()->GetComponent<ui::RectTransform>()->Stretch();
    // The caption keeps on one line inside the circle, clear of its rim.
    text->wrap = false;
    int font = static_cast<int>(size * 0.3f);
    while (font > 10 && MeasureText(caption, static_cast<float>(font)).x > size * 0.66f) --font;
    text->fontSize = font;
  }
  if (!c.sprite.empty())
    Picture(go, "Icon", kCentre, {0, 0}, {size * 0.62f, size * 0.62f}, std::string(c.sprite))
        ->raycastTarget = false;
  // A light rim, so the button reads on dark ground and on snow alike.
  Picture(go, "Rim", kCentre, {0, 0}, {size, size}, "ring", glm::vec4(1, 1, 1, 0.45f))
      ->raycastTarget = false;
  return go;
}

GameObject* StickLook(GameObject* parent, const touch::Control& c) {
  GameObject* stick = Element(parent, std::string(c.object), c.anchor, c.position, c.size);
  // A dark disc under the light rings: the stick shows on snow and on sand as on grass.
  auto* base = stick->AddComponent<ui::Image>();
  base->sprite = "circle";
  base->color = glm::vec4(0.05f, 0.06f, 0.07f, 0.35f);
  Picture(stick, "Rings", kCentre, {0, 0}, c.size, "stick_base", glm::vec4(1, 1, 1, 0.7f))
      ->raycastTarget = false;
  ui::Image* knob =
      Picture(stick, "Knob", kCentre, {0, 0}, {100, 100}, "stick_knob", glm::vec4(1, 1, 1, 0.85f));
  knob->raycastTarget = false;
  Picture(knob->gameObject(), "Edge", kCentre, {0, 0}, {100, 100}, "ring",
          glm::vec4(0.05f, 0.06f, 0.07f, 0.6f))
      ->raycastTarget = false;
  return stick;
}

GameObject* AutoFireLook(GameObject* parent, const touch::Control& c) {
  GameObject* autoFire = Element(parent, std::string(c.object), c.anchor, c.position, c.size);
  autoFire->AddComponent<ui::Image>()->color = kDisc;
  Label(autoFire, "Text", kCentre, {18, 0}, {110, 44}, std::string(c.label), 18);
  Picture(autoFire, "Tick", {0, 0.5f}, {6, 0}, {32, 32}, "tick");
  return autoFire;
}

/// A picture that is its own button (the medikit, pause).
GameObject* PictureLook(GameObject* parent, const touch::Control& c) {
  GameObject* go = Element(parent, std::string(c.object), c.anchor, c.position, c.size);
  auto* image = go->AddComponent<ui::Image>();
  image->sprite = std::string(c.sprite);
  image->color = glm::vec4(1.0f);
  return go;
}

}  // namespace

GameObject* TouchControlLook(GameObject* parent, const touch::Control& c) {
  if (c.word == "stick") return StickLook(parent, c);
  if (c.word == "autofire") return AutoFireLook(parent, c);
  if (c.word == "medikit" || c.word == "pause") return PictureLook(parent, c);
  return DiscLook(parent, c);
}

ui::Text* MedikitCountLabel(GameObject* parent) {
  return Label(parent, "MedikitCount", kTopLeft, {92, 80}, {60, 32}, "1", 24,
               ui::TextAnchor::MiddleLeft);
}

}  // namespace rl
