#include "controls/hurt_direction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/effects.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLowHealth = 0.35f;  // the share of health below which the edges glow

struct Edge {
  const char* name;
  const char* sprite;
  float facing;  ///< degrees clockwise from straight ahead that this edge stands for
  glm::vec2 anchorMin, anchorMax;
};

// The bands: a fifth of the width at the sides, a quarter of the height at the top and bottom.
const std::array<Edge, 4> kEdges{{
    {"Left", "hurt_edge_left", -90.0f, {0.0f, 0.0f}, {0.2f, 1.0f}},
    {"Right", "hurt_edge_right", 90.0f, {0.8f, 0.0f}, {1.0f, 1.0f}},
    {"Top", "hurt_edge_top", 0.0f, {0.0f, 0.0f}, {1.0f, 0.25f}},
    {"Bottom", "hurt_edge_bottom", 180.0f, {0.0f, 0.75f}, {1.0f, 1.0f}},
}};

/// A white wash shaped by its alpha: opaque at the screen's edge, clear a band's depth inwards,
/// strongest half-way along the edge. `edge` is which of kEdges it is drawn for.
Image EdgePicture(int edge) {
  constexpr int kLong = 64, kDeep = 32;
  const bool upright = edge < 2;  // the side bands run down the screen
  Image im;
  im.width = upright ? kDeep : kLong;
  im.height = upright ? kLong : kDeep;
  im.rgba.assign(static_cast<std::size_t>(im.width) * im.height * 4, 255);
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const int along = upright ? y : x, deep = upright ? x : y;
      // 0 at the screen's edge, 1 at the band's inner side.
      float in = (static_cast<float>(deep) + 0.5f) / kDeep;
      if (edge == 1 || edge == 3) in = 1.0f - in;
      const float a = std::sin(kPi * (static_cast<float>(along) + 0.5f) / kLong);
      const float fall = (1.0f - in) * (1.0f - in);
      im.rgba[(static_cast<std::size_t>(y) * im.width + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(255.0f * fall * (0.35f + 0.65f * a)));
    }
  return im;
}

}  // namespace

HurtDirection* HurtDirection::Build(GameObject* parent) {
  GameObject* root = GameObject::Create("HurtDirection");
  root->transform()->SetParent(parent->transform(), false);
  root->AddComponent<ui::RectTransform>()->Stretch();
  auto* hurt = root->AddComponent<HurtDirection>();
  Ref<ui::Image>* slots[] = {&hurt->left, &hurt->right, &hurt->top, &hurt->bottom};
  for (std::size_t i = 0; i < kEdges.size(); ++i) {
    const Edge& e = kEdges[i];
    GameObject* go = GameObject::Create(e.name);
    go->transform()->SetParent(root->transform(), false);
    auto* rect = go->AddComponent<ui::RectTransform>();
    rect->anchorMin = e.anchorMin;
    rect->anchorMax = e.anchorMax;
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* image = go->AddComponent<ui::Image>();
    image->sprite = e.sprite;
    image->color = {0.8f, 0.0f, 0.0f, 0.0f};
    image->raycastTarget = false;
    image->set_enabled(false);
    *slots[i] = image;
  }
  return hurt;
}

void HurtDirection::Start() {
  // Made in code for whichever renderer draws this run (none headless: nothing to register).
  for (int i = 0; i < static_cast<int>(kEdges.size()); ++i)
    ui::RegisterSprite(kEdges[static_cast<std::size_t>(i)].sprite, EdgePicture(i));
}

void HurtDirection::LateUpdate() {
  const FightFeedback& fb = FightFeedback::Get();
  const float since = static_cast<float>(Time::time() - fb.hurtAt);
  const bool showing =
      seconds > 0.0f && since >= 0.0f && since < seconds && !std::isnan(fb.hurtAngle);
  const float fade = showing ? 1.0f - since / seconds : 0.0f;
  // Reduced flashes soften the wash a little; the side it shows is kept.
  const float peak = strength * fade * (0.6f + 0.4f * std::clamp(fb.blowFlash, 0.0f, 1.0f));
  // Low on health, every edge glows red with a slow beat (in time with the vignette under it),
  // from a third of the health down to full at none.
  const float low = std::clamp((kLowHealth - fb.health) / kLowHealth, 0.0f, 1.0f);
  const float beat = 0.7f + 0.3f * std::sin(static_cast<float>(Time::time()) * 5.0f);
  const float lowAlpha = lowHealthStrength * low * beat;
  ui::Image* images[] = {left.get(), right.get(), top.get(), bottom.get()};
  for (std::size_t i = 0; i < kEdges.size(); ++i) {
    ui::Image* image = images[i];
    if (!image) continue;
    float toward = 0.0f;
    if (showing) {
      const float delta = (fb.hurtAngle - kEdges[i].facing) * kPi / 180.0f;
      toward = std::pow(std::max(0.0f, std::cos(delta)), 1.5f);
    }
    const float alpha = std::max(peak * toward, lowAlpha);
    image->color.a = alpha;
    image->set_enabled(alpha > 0.01f);
  }
}

void HurtDirection::Describe(TypeBuilder<HurtDirection>& t) {
  t.Field("left", &HurtDirection::left)
      .Field("right", &HurtDirection::right)
      .Field("top", &HurtDirection::top)
      .Field("bottom", &HurtDirection::bottom)
      .Field("seconds", &HurtDirection::seconds)
      .Field("strength", &HurtDirection::strength)
      .Field("lowHealthStrength", &HurtDirection::lowHealthStrength);
}

RL_REGISTER(HurtDirection);

}  // namespace rl
