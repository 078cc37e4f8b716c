#include "engine/ui/overlay.h"

#include <string>
#include <unordered_set>

#include "engine/ui/sprites.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace rl::ui {
namespace {

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SpriteId SpriteOf(const Image& image) {
  if (image.sprite.empty()) return kNoSprite;
  const SpriteId id = FindSpriteId(image.sprite);
  if (id == kNoSprite && SpriteSource()) {
    // A content mistake: said once per name, then drawn as a plain quad.
    static std::unordered_set<std::string> warned;
    if (warned.insert(image.sprite).second)
      log::Warnf("UI image '", image.gameObject()->path(), "': no sprite named '", image.sprite,
                 "'; drawn as a plain quad");
  }
  return id;
}

}  // namespace

void OverlayBuilder::CollectTints(const std::vector<UiNode>& nodes) {
  tints_.clear();
  for (const UiNode& n : nodes)
    for (const auto& c : n.object->components())
      if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && c->alive() && s->enabled())
        if (const Graphic* g = s->graphic()) tints_[g] = s->stateTint();
}

void OverlayBuilder::Build(const std::vector<UiNode>& nodes, std::vector<OverlayItem>& out) {
  CollectTints(nodes);
  for (const UiNode& n : nodes) {
    // A clip of no area hides everything in it; Rect{} means "no clip" to the renderer.
    if (n.clipped && (n.clip.w <= 0.0f || n.clip.h <= 0.0f)) continue;
    // Scrolled out of its view: skipped. (A text whose glyphs overflow its
    // rectangle into the view would lose them; list entries keep to their boxes.)
    if (n.clipped && !Overlaps(n.rect, n.clip)) continue;
    const Rect clip = n.clipped ? n.clip : Rect{};
    for (const auto& c : n.object->components()) {
      const auto* g = dynamic_cast<const Graphic*>(c.get());
      if (!g || !c->alive() || !g->enabled()) continue;
      glm::vec4 color = g->color;
      if (auto it = tints_.find(g); it != tints_.end()) color *= it->second;
      if (color.a <= 0.0f) continue;
      if (const auto* text = dynamic_cast<const Text*>(g)) {
        std::string shown = TranslatedText(*text);
        if (shown.empty()) continue;
        OverlayText t;
        t.text = std::move(shown);
        t.pixel_size = static_cast<float>(text->fontSize) * n.scale;
        t.color = color;
        t.rect = n.rect;
        t.align_h = AlignH(text->alignment);
        t.align_v = AlignV(text->alignment);
        t.wrap = text->wrap;
        t.clip = clip;
        out.emplace_back(std::move(t));
      } else if (const auto* image = dynamic_cast<const Image*>(g)) {
        if (image->fillMethod != FillMethod::None && image->fillAmount() <= 0.0f) continue;
        OverlayQuad q;
        q.rect = n.rect;
        q.sprite = SpriteOf(*image);
        q.color = color;
        q.fill = image->fillMethod;
        q.fill_amount = image->fillAmount();
        q.fill_origin = image->fillOrigin;
        q.clockwise = image->fillClockwise;
        q.clip = clip;
        out.emplace_back(q);
      }
    }
  }
}

}  // namespace rl::ui
