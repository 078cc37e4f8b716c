#include "engine/scene_render/fight_overlay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/effects.h"
#include "platform/time.h"

namespace rl {

namespace {

constexpr double kHitMarkerTime = 0.25;  // seconds of game time
constexpr double kHurtTime = 0.9;

Image Square(int size) {
  Image im;
  im.width = im.height = size;
  im.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
  return im;
}

void Put(Image& im, int x, int y, glm::vec4 c) {
  std::uint8_t* p = &im.rgba[(static_cast<std::size_t>(y) * im.width + x) * 4];
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f);
}

OverlayQuad Quad(Rect r, glm::vec4 color, SpriteId sprite = kNoSprite) {
  OverlayQuad q;
  q.rect = r;
  q.color = color;
  q.sprite = sprite;
  return q;
}

}  // namespace

void FightOverlay::MakeSprites(Renderer& renderer) {
  made_ = true;
  // The scope: black outside the lens, a fine cross and a thin dark rim inside.
  Image scope = Square(512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const float dx = (x - 255.5f) / 256.0f, dy = (y - 255.5f) / 256.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((r - 0.96f) / 0.02f, 0.0f, 1.0f);  // outside the lens
      const bool cross = (std::abs(dx) < 0.003f || std::abs(dy) < 0.003f) && r < 0.96f;
      const bool post =
          (std::abs(dx) < 0.012f && dy > 0.12f) || (std::abs(dy) < 0.012f && std::abs(dx) > 0.12f);
      if (cross || (post && r < 0.96f)) a = 0.9f;
      if (r > 0.9f && r < 0.96f) a = std::max(a, 0.5f * (r - 0.9f) / 0.06f);
      Put(scope, x, y, {0.0f, 0.0f, 0.0f, a});
    }
  scope_ = renderer.RegisterSprite("fight_scope", scope);
  // The vignette: clear in the middle, red towards the edges.
  Image vignette = Square(128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float dx = (x - 63.5f) / 64.0f, dy = (y - 63.5f) / 64.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp((r - 0.55f) / 0.6f, 0.0f, 1.0f);
      Put(vignette, x, y, {0.55f, 0.0f, 0.0f, a * a});
    }
  vignette_ = renderer.RegisterSprite("fight_vignette", vignette);
  Image dot = Square(32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float r = glm::length(glm::vec2(x - 15.5f, y - 15.5f)) / 16.0f;
      Put(dot, x, y, {1.0f, 1.0f, 1.0f, std::clamp((1.0f - r) * 2.0f, 0.0f, 1.0f)});
    }
  dot_ = renderer.RegisterSprite("fight_dot", dot);
}

void FightOverlay::Build(Renderer* renderer, glm::ivec2 screen, std::vector<OverlayItem>& out) {
  if (!renderer) return;
  if (!made_) MakeSprites(*renderer);
  const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
  const glm::vec2 centre(w * 0.5f, h * 0.5f);
  const double now = Time::time();
  const FightFeedback& fb = FightFeedback::Get();

  // The low-health vignette, pulsing a little; and a short flash of it on every blow.
  const float low = std::clamp((0.35f - fb.health) / 0.35f, 0.0f, 1.0f);
  const float sinceHurt = static_cast<float>(now - fb.hurtAt);
  const float blow = sinceHurt >= 0.0f && sinceHurt < 0.3f
                         ? 0.5f * std::clamp(fb.blowFlash, 0.0f, 1.0f) * (1.0f - sinceHurt / 0.3f)
                         : 0.0f;
  const float vignette =
      std::min(1.0f, low * (0.75f + 0.25f * std::sin(static_cast<float>(now) * 5.0f)) + blow);
  if (vignette > 0.01f) out.push_back(Quad({0, 0, w, h}, {1, 1, 1, vignette}, vignette_));

  // The scope: the lens as tall as the screen, black on either side of it.
  if (PlayerViewModel::Get().scope && PlayerViewModel::Get().frame == Time::frameCount()) {
    const float side = (w - h) * 0.5f;
    out.push_back(Quad({side, 0, h, h}, {1, 1, 1, 1}, scope_));
    if (side > 0.0f) {
      out.push_back(Quad({0, 0, side + 1.0f, h}, {0, 0, 0, 1}));
      out.push_back(Quad({w - side - 1.0f, 0, side + 1.0f, h}, {0, 0, 0, 1}));
    }
  }

  // Where the last blow came from: red marks on a ring around the crosshair.
  if (sinceHurt >= 0.0f && sinceHurt < kHurtTime && !std::isnan(fb.hurtAngle)) {
    const float fade = 1.0f - sinceHurt / static_cast<float>(kHurtTime);
    const float ring = std::min(w, h) * 0.2f;
    for (int i = -2; i <= 2; ++i) {
      const float a = (fb.hurtAngle + 6.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
      const glm::vec2 at = centre + glm::vec2(std::sin(a), -std::cos(a)) * ring;
      const float s = 14.0f - 2.5f * static_cast<float>(std::abs(i));
      out.push_back(
          Quad({at.x - s, at.y - s, 2 * s, 2 * s}, {0.9f, 0.08f, 0.05f, 0.85f * fade}, dot_));
    }
  }

  // The hit marker: four short ticks around the crosshair; bigger and coloured for a head
  // shot (orange) and a kill (red).
  const double sinceHit = now - fb.hitAt;
  if (fb.hit != FightFeedback::Hit::None && sinceHit >= 0.0 && sinceHit < kHitMarkerTime) {
    const float fade = 1.0f - static_cast<float>(sinceHit / kHitMarkerTime);
    glm::vec4 c{1, 1, 1, fade};
    float reach = 14.0f, size = 3.0f;
    if (fb.hit == FightFeedback::Hit::Head)
      c = {1.0f, 0.6f, 0.1f, fade}, reach = 17.0f, size = 4.0f;
    if (fb.hit == FightFeedback::Hit::Kill)
      c = {1.0f, 0.12f, 0.08f, fade}, reach = 20.0f, size = 5.0f;
    for (int sx : {-1, 1})
      for (int sy : {-1, 1})
        for (int k = 0; k < 3; ++k) {  // three steps along the diagonal make each tick
          const float d = reach - 4.0f * static_cast<float>(k);
          const glm::vec2 at = centre + glm::vec2(sx * d, sy * d);
          out.push_back(Quad({at.x - size * 0.5f, at.y - size * 0.5f, size, size}, c));
        }
  }
}

}  // namespace rl
