#include "controls/touch_layout.h"

#include <algorithm>
#include <cmath>

#include "core/game_options.h"
#include "platform/ui.h"

namespace rl {

// ---------------------------------------------------------------------------------------------
// TouchLayoutPart

void TouchLayoutPart::Capture(GameObject* root) {
  root_ = root;
  inner_.clear();
  fonts_.clear();
  alphas_.clear();
  sticks_.clear();
  if (root) Take(root, true);
}

void TouchLayoutPart::Take(GameObject* go, bool isRoot) {
  // The knob of a stick is placed by the stick itself.
  bool isKnob = false;
  if (Transform* parent = go->transform()->parent())
    if (auto* stick = parent->gameObject()->GetComponent<ui::VirtualStick>())
      isKnob = stick->knob.get() == go->GetComponent<ui::RectTransform>();
  if (auto* rect = go->GetComponent<ui::RectTransform>())
    inner_.push_back({rect, rect->anchoredPosition, rect->sizeDelta, !isRoot && isKnob});
  for (const auto& c : go->components()) {
    if (auto* text = dynamic_cast<ui::Text*>(c.get())) fonts_.push_back({text, text->fontSize});
    if (auto* g = dynamic_cast<ui::Graphic*>(c.get())) alphas_.push_back({g, g->color.a});
    if (auto* s = dynamic_cast<ui::VirtualStick*>(c.get())) sticks_.push_back({s, s->baseRadius});
  }
  for (Transform* child : go->transform()->children()) Take(child->gameObject(), false);
}

touch::Box TouchLayoutPart::AuthoredBox(glm::vec2 canvas) const {
  if (inner_.empty() || !inner_.front().rect) return {};
  const ui::RectTransform& r = *inner_.front().rect;
  const Rect& authored = inner_.front();
  const glm::vec2 topLeft = r.anchorMin * canvas + authored.position - r.pivot * authored.size;
  return {topLeft + authored.size * 0.5f, authored.size};
}

void TouchLayoutPart::Apply(const touch::Box& box, glm::vec2 canvas, float scale,
                            float opacity) {
  for (size_t i = 0; i < inner_.size(); ++i) {
    ui::RectTransform* r = inner_[i].rect.get();
    if (!r) continue;
    if (i == 0) {
      // The object keeps its anchor and pivot, so it follows its corner as before.
      r->sizeDelta = box.size;
      r->anchoredPosition = box.centre - box.size * 0.5f + r->pivot * box.size - r->anchorMin * canvas;
    } else {
      r->sizeDelta = inner_[i].size * scale;
      if (!inner_[i].placedByStick) r->anchoredPosition = inner_[i].position * scale;
    }
  }
  for (const Font& f : fonts_)
    if (ui::Text* t = f.text.get())
      t->fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(f.size) * scale)));
  for (const Alpha& a : alphas_)
    if (ui::Graphic* g = a.graphic.get()) g->color.a = a.alpha * opacity;
  for (const Stick& s : sticks_)
    if (ui::VirtualStick* v = s.stick.get()) v->baseRadius = s.radius * scale;
}

// ---------------------------------------------------------------------------------------------
// TouchLayout

void TouchLayout::CaptureAll() {
  captured_ = true;
  parts_.clear();
  Transform* hud = transform();
  for (const touch::Control& c : touch::Controls()) {
    Transform* t = hud->Find(std::string(c.object));
    if (!t) continue;
    Placed p;
    p.control = &c;
    p.part.Capture(t->gameObject());
    if (!c.follower.empty())
      if (Transform* f = hud->Find(std::string(c.follower))) p.follower.Capture(f->gameObject());
    parts_.push_back(std::move(p));
  }
}

void TouchLayout::Apply() {
  if (!captured_) CaptureAll();
  applied_ = options::Version();
  auto* canvas = gameObject()->GetComponent<ui::Canvas>();
  canvas_ = canvas ? canvas->size() : glm::vec2(1280.0f, 720.0f);
  const touch::Layout layout = touch::Load();
  const auto all = touch::Controls();
  for (Placed& p : parts_) {
    const size_t index = static_cast<size_t>(p.control - all.data());
    const touch::Place& place = layout.places[index];
    const touch::Box box = touch::Placed(*p.control, place, layout.mirror, canvas_);
    const float scale = box.size.x / std::max(p.control->size.x, 1.0f);
    p.part.Apply(box, canvas_, scale, place.opacity);
    if (!p.follower.captured()) continue;
    // The follower keeps its authored offset from the control, scaled, on the mirrored side.
    glm::vec2 offset = p.follower.AuthoredBox(canvas_).centre -
                       touch::AuthoredBox(*p.control, canvas_).centre;
    if (layout.mirror && p.control->mirrors) offset.x = -offset.x;
    touch::Box fb = p.follower.AuthoredBox(canvas_);
    fb.centre = box.centre + offset * scale;
    fb.size *= scale;
    p.follower.Apply(fb, canvas_, scale, place.opacity);
  }
}

void TouchLayout::Start() { Apply(); }

void TouchLayout::Update() {
  auto* canvas = gameObject()->GetComponent<ui::Canvas>();
  const glm::vec2 size = canvas ? canvas->size() : canvas_;
  if (applied_ != options::Version() || size != canvas_) Apply();
}

void TouchLayout::Describe(TypeBuilder<TouchLayout>& t) { t.Op("Apply", &TouchLayout::Apply); }

RL_REGISTER(TouchLayout);

}  // namespace rl
