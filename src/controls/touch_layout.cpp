/*
 * Places the HUD's touch controls from the stored layout and keeps them in step with the options
 * and the canvas size. The first Apply captures each control as authored, before anything is
 * moved, and every Apply computes from those captures, so repeated changes don't add up. Update
 * only compares the option version and canvas size with those last applied.
 */
#include "controls/touch_layout.h"

#include <algorithm>
#include <cmath>

#include "core/game_options.h"
#include "platform/ui.h"

namespace rl {

// ---------------------------------------------------------------------------------------------
// TouchLayout

void TouchLayout::CaptureAll() {
  captured_ = true;
  parts_.clear();
  Transform* hud = transform();
  for (const touch::Control& c : touch::Controls()) {
    Transform* t = hud->Find(std::string(c.object));
    // A control absent from this HUD is skipped, so parts_ can be shorter than Controls().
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
    // The position in parts_ can't serve as the index, so it comes from the pointer. This needs
    // Controls() to return the same storage as during capture.
    const size_t index = static_cast<size_t>(p.control - all.data());
    const touch::Place& place = layout.places[index];
    const touch::Box box = touch::Placed(*p.control, place, layout.mirror, canvas_);
    const float scale = box.size.x / std::max(p.control->size.x, 1.0f);
    p.part.Apply(box, canvas_, scale, place.opacity);
    if (!p.follower.captured()) continue;
    // The follower keeps its authored offset from the control, scaled, on the mirrored side.
    glm::vec2 offset =
        p.follower.AuthoredBox(canvas_).centre - touch::AuthoredBox(*p.control, canvas_).centre;
    // With a scale of 1.5, an offset of 40 to the right becomes 60 to the left when mirrored.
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
