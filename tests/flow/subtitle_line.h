/*
 * Builds the tree that Subtitles works on: a canvas, a stretched holder with the component, a
 * plate below it and the text below the plate, with both references filled in.
 */
#pragma once
// A subtitle line as the level's HUD holds one: a canvas, the plate and its text.
#include "flow/subtitles.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace rl::test {

inline Subtitles* BuildSubtitleLine() {
  GameObject* canvas = GameObject::Create("HUD");
  canvas->AddComponent<ui::Canvas>()->expand = true;
  GameObject* holder = GameObject::Create("Subtitles");
  holder->transform()->SetParent(canvas->transform(), false);
  holder->AddComponent<ui::RectTransform>()->Stretch();
  GameObject* plate = GameObject::Create("Plate");
  plate->transform()->SetParent(holder->transform(), false);
  plate->AddComponent<ui::RectTransform>();
  GameObject* line = GameObject::Create("Line");
  line->transform()->SetParent(plate->transform(), false);
  line->AddComponent<ui::RectTransform>();
  auto* s = holder->AddComponent<Subtitles>();
  s->plate = plate->AddComponent<ui::Image>();
  s->line = line->AddComponent<ui::Text>();
  // Only the plate is switched off, taking its child text with it; the holder that carries
  // Subtitles stays active.
  plate->SetActive(false);
  return s;
}

}  // namespace rl::test
