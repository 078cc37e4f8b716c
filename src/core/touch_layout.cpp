/*
 * Turns the control table and the player's stored factors into rectangles on a canvas, and back.
 * Load and Save pass every place through Clamped, matching places to controls by index. Placed
 * maps a place to its box, and MoveTo solves the same steps backwards for a dragged centre.
 * TouchLayoutPart then puts a box on real HUD objects: Capture must run first, while they still
 * have their authored values, and each Apply starts from what it recorded.
 */
#include "core/touch_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "core/game_options.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace rl::touch {

namespace {

// Anchors are fractions of the canvas with y growing downwards, so the negative positions in the
// table lead inwards from the right and bottom edges.
constexpr glm::vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kBottomLeft{0, 1}, kBottomRight{1, 1};

// The HUD as it is built: the thumb cluster at the bottom corners, the medikit, the automatic-
// fire toggle and the pause button along the top.
const std::array kControls = {
    Control{"fire", "Fire", "Fire", "FIRE", "", kBottomRight, {-40, -40}, {170, 170}},
    Control{"aim", "Zoom", "Aim", "AIM", "", kBottomRight, {-230, -60}, {96, 96}},
    Control{"reload", "Reload", "Reload", "R", "", kBottomRight, {-60, -230}, {96, 96}},
    Control{"jump", "Jump", "Jump", "JUMP", "", kBottomRight, {-340, -40}, {90, 90}},
    Control{"grenade", "Grenade", "Grenade", "", "grenade", kBottomRight, {-215, -215}, {86, 86}},
    Control{"swap", "SwitchWeapon", "Swap weapon", "SWAP", "", kBottomRight, {-60, -350}, {86, 86}},
    Control{"camera", "SwitchCamera", "Camera", "CAM", "", kBottomRight, {-180, -320}, {76, 76}},
    Control{"use", "PickUp", "Use / pick up", "USE", "hand", kBottomRight, {-420, -220}, {96, 96}},
    Control{"stick", "MovingPlayer", "Move stick", "", "", kBottomLeft, {60, -50}, {230, 230}},
    Control{"medikit",
            "Medikit",
            "Medikit",
            "",
            "medikit",
            kTopLeft,
            {24, 64},
            {64, 64},
            false,
            "MedikitCount"},
    Control{"autofire",
            "AutoFire",
            "Automatic fire",
            "AUTO FIRE",
            "",
            kTopRight,
            {-24, 100},
            {150, 44},
            false},
    Control{"pause", "Pause", "Pause", "", "pause", kTopRight, {-24, 24}, {64, 64}, false},
};

/// A stored float, or `fallback` when absent, of another kind or no finite number.
float Stored(const std::string& key, float fallback) {
  const float v = Prefs::GetFloat(key, fallback);
  return std::isfinite(v) ? v : fallback;
}

// A plain clamp would let a NaN through, because its comparisons all fail. An infinity takes the
// fallback too, not the nearer limit.
float ClampOr(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Reflecting twice gives the starting point, so Placed and MoveTo can share this: on a canvas 1000
// wide, 875 becomes 125 and 125 becomes 875.
glm::vec2 Mirrored(const Control& c, bool mirror, glm::vec2 canvas, glm::vec2 centre) {
  if (mirror && c.mirrors) centre.x = canvas.x - centre.x;
  return centre;
}

}  // namespace

std::span<const Control> Controls() { return kControls; }

const Control* FindControl(std::string_view object) {
  for (const Control& c : kControls)
    if (c.object == object) return &c;
  return nullptr;
}

std::string Key(const Control& c, std::string_view field) {
  return std::string(kPrefix) + std::string(c.word) + "." + std::string(field);
}

Place Clamped(Place p) {
  p.offset.x = ClampOr(p.offset.x, -kMaxOffset, kMaxOffset, 0.0f);
  p.offset.y = ClampOr(p.offset.y, -kMaxOffset, kMaxOffset, 0.0f);
  p.scale = ClampOr(p.scale, kMinScale, kMaxScale, 1.0f);
  p.opacity = ClampOr(p.opacity, kMinOpacity, kMaxOpacity, 1.0f);
  return p;
}

Layout Defaults() { return Layout{std::vector<Place>(kControls.size()), false}; }

Layout Load() {
  Layout l = Defaults();
  for (size_t i = 0; i < kControls.size(); ++i) {
    const Control& c = kControls[i];
    l.places[i] = Clamped({{Stored(Key(c, "x"), 0.0f), Stored(Key(c, "y"), 0.0f)},
                           Stored(Key(c, "scale"), 1.0f),
                           Stored(Key(c, "opacity"), 1.0f)});
  }
  l.mirror = options::On(options::kTouchMirror);
  return l;
}

void Save(const Layout& layout) {
  // A layout with fewer places than there are controls leaves the remaining controls' keys
  // untouched.
  for (size_t i = 0; i < kControls.size() && i < layout.places.size(); ++i) {
    const Control& c = kControls[i];
    const Place p = Clamped(layout.places[i]);
    Prefs::SetFloat(Key(c, "x"), p.offset.x);
    Prefs::SetFloat(Key(c, "y"), p.offset.y);
    Prefs::SetFloat(Key(c, "scale"), p.scale);
    Prefs::SetFloat(Key(c, "opacity"), p.opacity);
  }
  // Comes last, so that whatever reacts to the option finds the places already stored.
  options::Set(options::kTouchMirror, layout.mirror ? 1 : 0);  // counts as a change
}

// For "Fire" on a 1000 by 600 canvas the top left corner is 1000 - 40 - 170 = 790 across and 600 -
// 40 - 170 = 390 down, which puts the centre at {875, 475}.
Box AuthoredBox(const Control& c, glm::vec2 canvas) {
  // As an element placed by its anchor, which is its pivot too.
  const glm::vec2 topLeft = c.anchor * canvas + c.position - c.anchor * c.size;
  return {topLeft + c.size * 0.5f, c.size};
}

Box Placed(const Control& c, const Place& place, bool mirror, glm::vec2 canvas) {
  const Place p = Clamped(place);
  const Box authored = AuthoredBox(c, canvas);
  // The offset is a share of the canvas, while the scale acts on the authored size: on a width of
  // 1000, an x offset of -0.1 moves "Fire" from 875 to 775, and scale 2 widens it from 170 to 340.
  Box b{authored.centre + p.offset * canvas, authored.size * p.scale};
  // The same size factor on both sides keeps the control's shape.
  const float fit =
      std::min({1.0f, canvas.x / std::max(b.size.x, 1.0f), canvas.y / std::max(b.size.y, 1.0f)});
  // A height of 340 on a canvas 170 high gives a factor of 0.5. The floor of 1 under each divisor
  // keeps an empty size from dividing by zero.
  b.size *= fit;
  b.centre = Mirrored(c, mirror, canvas, b.centre);
  const glm::vec2 half = b.size * 0.5f;
  // Needs the final size, so it follows the scaling and the fit: with a half height of 170 on a
  // canvas 600 high, a centre at 475 is pulled up to 430. The inner max keeps the upper bound from
  // dropping below the lower one, which clamp requires.
  b.centre = glm::clamp(b.centre, half, glm::max(half, canvas - half));
  return b;
}

void MoveTo(const Control& c, Place& p, bool mirror, glm::vec2 canvas, glm::vec2 centre) {
  p = Clamped(p);
  // Only the size of this box is used; it depends on the scale, which a move leaves alone.
  const Box now = Placed(c, p, mirror, canvas);
  const glm::vec2 half = now.size * 0.5f;
  // Clamping before the offset is worked out means that a drag past the edge stores the place at
  // the edge, not one beyond it that Placed would have to pull back.
  centre = glm::clamp(centre, half, glm::max(half, canvas - half));
  // Back from the mirrored side to the stored (right-handed) one.
  const glm::vec2 unmirrored = Mirrored(c, mirror, canvas, centre);
  const Box authored = AuthoredBox(c, canvas);
  // Dragging "Fire" to x 675 on a width of 1000 stores (675 - 875) / 1000 = -0.2. A canvas without
  // area keeps the old offset, as there is nothing to divide by.
  if (canvas.x > 0 && canvas.y > 0) p.offset = (unmirrored - authored.centre) / canvas;
  p = Clamped(p);
}

}  // namespace rl::touch

namespace rl {

// ---------------------------------------------------------------------------------------------
// TouchLayoutPart

void TouchLayoutPart::Capture(GameObject* root) {
  // The old lists are dropped before the walk, so a part can be captured again for another object;
  // a null root leaves it empty.
  root_ = root;
  inner_.clear();
  fonts_.clear();
  alphas_.clear();
  sticks_.clear();
  if (root) Take(root, true);
}

// Records a parent before its children, so the root's rectangle is the first entry of inner_.
// AuthoredBox and Apply rely on this, which requires the root to carry a RectTransform.
void TouchLayoutPart::Take(GameObject* go, bool isRoot) {
  // The knob of a stick is placed by the stick itself.
  bool isKnob = false;
  if (Transform* parent = go->transform()->parent())
    if (auto* stick = parent->gameObject()->GetComponent<ui::VirtualStick>())
      isKnob = stick->knob.get() == go->GetComponent<ui::RectTransform>();
  if (auto* rect = go->GetComponent<ui::RectTransform>())
    inner_.push_back({rect, rect->anchoredPosition, rect->sizeDelta, !isRoot && isKnob});
  for (const auto& c : go->components()) {
    // Separate tests, not a chain, so a component that matches several of these types is recorded
    // under each.
    if (auto* text = dynamic_cast<ui::Text*>(c.get())) fonts_.push_back({text, text->fontSize});
    if (auto* g = dynamic_cast<ui::Graphic*>(c.get())) alphas_.push_back({g, g->color.a});
    if (auto* s = dynamic_cast<ui::VirtualStick*>(c.get())) sticks_.push_back({s, s->baseRadius});
  }
  for (Transform* child : go->transform()->children()) Take(child->gameObject(), false);
}

touch::Box TouchLayoutPart::AuthoredBox(glm::vec2 canvas) const {
  if (inner_.empty() || !inner_.front().rect) return {};
  // Anchor and pivot are read from the live element because Apply never changes them; position and
  // size must come from the capture because it does.
  const ui::RectTransform& r = *inner_.front().rect;
  const Rect& authored = inner_.front();
  const glm::vec2 topLeft = r.anchorMin * canvas + authored.position - r.pivot * authored.size;
  return {topLeft + authored.size * 0.5f, authored.size};
}

void TouchLayoutPart::Apply(const touch::Box& box, glm::vec2 canvas, float scale, float opacity) {
  for (size_t i = 0; i < inner_.size(); ++i) {
    ui::RectTransform* r = inner_[i].rect.get();
    // An element that has gone since the capture is skipped, and the others keep their indices.
    if (!r) continue;
    if (i == 0) {
      // The object keeps its anchor and pivot, so it follows its corner as before.
      r->sizeDelta = box.size;
      // Solves the formula of AuthoredBox for the position: with anchor and pivot 1, a box 170
      // wide centred at 875 on a width of 1000 gives 875 - 85 + 170 - 1000 = -40.
      r->anchoredPosition =
          box.centre - box.size * 0.5f + r->pivot * box.size - r->anchorMin * canvas;
    } else {
      r->sizeDelta = inner_[i].size * scale;
      if (!inner_[i].placedByStick) r->anchoredPosition = inner_[i].position * scale;
    }
  }
  // Rounds to a whole size of at least 1: a font of 15 at scale 0.5 becomes 8, and a tiny one
  // never reaches 0.
  for (const Font& f : fonts_)
    if (ui::Text* t = f.text.get())
      t->fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.size) * scale)));
  // The opacity multiplies the authored alpha, so a picture drawn at 0.5 with opacity 0.2 ends at
  // 0.1 and stays fainter than its neighbours.
  for (const Alpha& a : alphas_)
    if (ui::Graphic* g = a.graphic.get()) g->color.a = a.alpha * opacity;
  for (const Stick& s : sticks_)
    if (ui::VirtualStick* v = s.stick.get()) v->baseRadius = s.radius * scale;
}

}  // namespace rl
