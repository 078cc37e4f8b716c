/*
 * Lets the player move, size and fade the on-screen controls on a draft of the touch layout.
 * Opening loads the draft, and only Save writes it back; Cancel just closes. Grips on the
 * previews, the keys and the named operations all change the draft and then call Show, which
 * redraws every preview from it. The authored boxes are captured once, before the first redraw,
 * because followers are placed from them. Positions are in canvas units with y growing downwards,
 * so pointer positions are converted on arrival.
 */
#include "menus/touch_layout_editor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "core/game_options.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "menus/options_screen.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

namespace {

/// How far one press of an arrow moves a control, canvas units.
constexpr float kNudge = 8.0f;
// A factor, not an amount: shrinking divides by it, so one step up and one down cancel out unless
// a limit cut in.
constexpr float kGrowStep = 1.1f;
constexpr float kOpacityStep = 0.1f;
/// The handle's size and how far from the chosen control's corner it stands.
constexpr float kHandle = 34.0f;
// Margin between the control and its outline on each side, so the outline is 12 units wider and
// taller than the control.
constexpr float kOutline = 6.0f;

bool KeyDown(KeyCode k) { return Input::GetKeyDown(k); }
bool PadDown(GamepadButton b) {
  return Input::gamepadConnected() && Input::GetGamepadButtonDown(b);
}
bool Shift() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }

void ClickSound() {
  if (Sound_Controller* s = CurrentSounds()) s->_BtnSound();
}

// Takes one box by its centre and the other by its top left corner. Edges that only touch do not
// count: a box ending at x 100 is clear of one starting at 100.
bool Overlap(const touch::Box& a, glm::vec2 topLeft, glm::vec2 size) {
  const glm::vec2 lo = a.centre - a.size * 0.5f, hi = a.centre + a.size * 0.5f;
  return lo.x < topLeft.x + size.x && hi.x > topLeft.x && lo.y < topLeft.y + size.y &&
         hi.y > topLeft.y;
}

// With anchors and pivot all at zero, the position is simply the offset of the object's corner
// from its parent's corner, whatever was authored.
void PlaceAt(GameObject* go, glm::vec2 topLeft, glm::vec2 size) {
  if (!go) return;
  if (auto* r = go->GetComponent<ui::RectTransform>()) {
    r->anchorMin = r->anchorMax = r->pivot = {0.0f, 0.0f};
    r->anchoredPosition = topLeft;
    r->sizeDelta = size;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TouchLayoutGrip

void TouchLayoutGrip::OnPointerDown(const ui::PointerEvent& e) {
  // Only the press says which control was touched, a negative number meaning the size handle.
  // Later events are matched to that press by their pointer id.
  if (TouchLayoutEditor* ed = editor.get()) ed->GripDown(control, e);
}
void TouchLayoutGrip::OnDrag(const ui::PointerEvent& e) {
  if (TouchLayoutEditor* ed = editor.get()) ed->GripDrag(e);
}
void TouchLayoutGrip::OnPointerUp(const ui::PointerEvent& e) {
  if (TouchLayoutEditor* ed = editor.get()) ed->GripUp(e);
}

void TouchLayoutGrip::Describe(TypeBuilder<TouchLayoutGrip>& t) {
  t.Field("editor", &TouchLayoutGrip::editor).Field("control", &TouchLayoutGrip::control);
}

RL_REGISTER(TouchLayoutGrip);

// ---------------------------------------------------------------------------------------------
// TouchLayoutEditor

bool TouchLayoutEditor::isOpen() const { return gameObject()->shownInScene(); }

bool TouchLayoutEditor::busy() const {
  // Stays true for the rest of the frame in which the editor closed, so a caller asking later in
  // that frame does not take the closing key press as its own.
  return isOpen() || closedFrame_ == static_cast<int>(Time::frameCount());
}

void TouchLayoutEditor::Open() {
  // The same canvas size as the level's HUD, so every control stands where it will in play.
  if (auto* canvas = gameObject()->GetComponent<ui::Canvas>())
    canvas->referenceResolution = options::HudReferenceResolution();
  // Runs on the first opening only, while the previews still stand where they were authored.
  // Capturing again later would take an edited layout for the authored one.
  if (parts_.size() != previews.size()) {
    parts_.assign(previews.size(), {});
    followerParts_.assign(previews.size(), {});
    for (size_t i = 0; i < previews.size(); ++i) {
      parts_[i].Capture(previews[i].get());
      // The follower list may be shorter than the previews; entries past its end stay uncaptured
      // and Show skips them.
      if (i < followers.size()) followerParts_[i].Capture(followers[i].get());
    }
  }
  draft_ = touch::Load();
  fingers_.clear();
  sizing_ = {};
  chosen_ = 0;
  openedFrame_ = static_cast<int>(Time::frameCount());
  gameObject()->SetActive(true);
  Show();
}

void TouchLayoutEditor::Close() {
  fingers_.clear();
  sizing_ = {};
  closedFrame_ = static_cast<int>(Time::frameCount());
  gameObject()->SetActive(false);
  // The options screen reads the store again, since a save may have changed what it shows.
  if (Options_Screen* s = owner.get()) s->Refresh();
}

void TouchLayoutEditor::Save() {
  ClickSound();
  touch::Save(draft_);
  Close();
}

void TouchLayoutEditor::Cancel() {
  ClickSound();
  Close();
}

void TouchLayoutEditor::Reset() {
  ClickSound();
  // Replaces the whole draft, the mirror switch included. The stored layout stays until Save, so
  // Cancel still undoes a reset.
  draft_ = touch::Defaults();
  Show();
}

void TouchLayoutEditor::Mirror() {
  ClickSound();
  draft_.mirror = !draft_.mirror;
  Show();
}

void TouchLayoutEditor::Choose(int control) {
  const int n = static_cast<int>(draft_.places.size());
  if (n == 0) return;
  chosen_ = std::clamp(control, 0, n - 1);
  Show();
}

void TouchLayoutEditor::ChooseNext(int delta) {
  const int n = static_cast<int>(draft_.places.size());
  if (n == 0) return;
  // The remainder of a negative number is negative in C++, hence the added n. With five controls,
  // going back from 0 gives -1, then 4; going on from 4 gives 0.
  Choose(((chosen_ + delta) % n + n) % n);
}

// Needs a draft with at least one place and chosen_ within it, so callers test for an empty draft
// first.
touch::Place& TouchLayoutEditor::Chosen() { return draft_.places[static_cast<size_t>(chosen_)]; }

void TouchLayoutEditor::SetOpacity(float value) {
  if (draft_.places.empty()) return;
  Chosen().opacity = value;
  // The raw value is written first and the place is then limited as a whole.
  Chosen() = touch::Clamped(Chosen());
  Show();
}

void TouchLayoutEditor::OpacityForAll() {
  if (draft_.places.empty()) return;
  ClickSound();
  const float o = Chosen().opacity;
  for (touch::Place& p : draft_.places) p.opacity = o;
  Show();
}

void TouchLayoutEditor::Nudge(glm::vec2 by) {
  if (draft_.places.empty()) return;
  const touch::Control& c = touch::Controls()[static_cast<size_t>(chosen_)];
  const glm::vec2 canvas = CanvasSize();
  // The target is the centre as it now stands on the canvas, mirroring included, plus the step.
  // MoveTo gets the mirror flag to work from that shown position.
  touch::MoveTo(c, Chosen(), draft_.mirror, canvas, BoxOf(chosen_).centre + by);
  Show();
}

void TouchLayoutEditor::Grow(float factor) {
  // A NaN or infinite factor is turned away before it can spoil the scale.
  if (draft_.places.empty() || !std::isfinite(factor)) return;
  Chosen().scale *= factor;
  Chosen() = touch::Clamped(Chosen());
  Show();
}

glm::vec2 TouchLayoutEditor::CanvasSize() const {
  auto* canvas = gameObject()->GetComponent<ui::Canvas>();
  return canvas ? canvas->size() : options::HudReferenceResolution();
}

glm::vec2 TouchLayoutEditor::ToCanvas(glm::vec2 screenPoint) const {
  auto* canvas = gameObject()->GetComponent<ui::Canvas>();
  if (!canvas) return screenPoint;
  const Rect area = canvas->screenArea();
  // The floor prevents a division by zero. With the canvas starting at pixel 100 and a factor of
  // 2, pixel 500 becomes (500 - 100) / 2 = 200.
  const float scale = std::max(canvas->scaleFactor(), 1e-4f);
  return (screenPoint - glm::vec2(area.x, area.y)) / scale;
}

touch::Box TouchLayoutEditor::BoxOf(int control) const {
  const auto all = touch::Controls();
  // An index outside either list gives a default box, so callers may ask even when the draft is
  // empty.
  if (control < 0 || control >= static_cast<int>(all.size()) ||
      control >= static_cast<int>(draft_.places.size()))
    return {};
  return touch::Placed(all[static_cast<size_t>(control)],
                       draft_.places[static_cast<size_t>(control)], draft_.mirror, CanvasSize());
}

void TouchLayoutEditor::Show() {
  const auto all = touch::Controls();
  const glm::vec2 canvas = CanvasSize();
  for (size_t i = 0; i < parts_.size() && i < all.size() && i < draft_.places.size(); ++i) {
    const touch::Control& c = all[i];
    const touch::Place& place = draft_.places[i];
    const touch::Box box = touch::Placed(c, place, draft_.mirror, canvas);
    // The scale is taken from the placed box: a control 100 wide placed at 150 gives 1.5. The
    // minimum of 1 keeps a control without width from dividing by zero.
    const float scale = box.size.x / std::max(c.size.x, 1.0f);
    parts_[i].Apply(box, canvas, scale, place.opacity);
    if (!followerParts_[i].captured()) continue;
    // A follower keeps its authored distance from its control, scaled with it. If it stood 40
    // units to the right, at scale 1.5 it stands 60 to the right, or 60 to the left when mirrored.
    glm::vec2 offset =
        followerParts_[i].AuthoredBox(canvas).centre - touch::AuthoredBox(c, canvas).centre;
    if (draft_.mirror && c.mirrors) offset.x = -offset.x;
    touch::Box fb = followerParts_[i].AuthoredBox(canvas);
    fb.centre = box.centre + offset * scale;
    fb.size *= scale;
    followerParts_[i].Apply(fb, canvas, scale, place.opacity);
  }

  const touch::Box chosen = BoxOf(chosen_);
  const glm::vec2 pad{kOutline, kOutline};
  PlaceAt(selection.get(), chosen.centre - chosen.size * 0.5f - pad, chosen.size + pad * 2.0f);
  // The handle sits on the corner that faces the middle of the screen, where there is room.
  const glm::vec2 corner{chosen.centre.x > canvas.x * 0.5f ? -1.0f : 1.0f,
                         chosen.centre.y > canvas.y * 0.5f ? -1.0f : 1.0f};
  // This is the middle of the handle, on the outline's corner; half its size comes off below
  // because PlaceAt wants the top left.
  const glm::vec2 at = chosen.centre + corner * (chosen.size * 0.5f + pad);
  PlaceAt(handle.get(), at - glm::vec2(kHandle * 0.5f), {kHandle, kHandle});

  if (GameObject* bar = toolbar.get()) {
    auto* r = bar->GetComponent<ui::RectTransform>();
    const glm::vec2 size = r ? r->sizeDelta : glm::vec2(0.0f);
    const glm::vec2 top{(canvas.x - size.x) * 0.5f, 12.0f};
    bool covers = false;
    // The test uses the top position even while the bar is at the bottom, so the bar returns to
    // the top once no control reaches there.
    for (size_t i = 0; i < all.size() && i < draft_.places.size(); ++i)
      covers = covers || Overlap(BoxOf(static_cast<int>(i)), top, size);
    PlaceAt(bar, covers ? glm::vec2(top.x, canvas.y - size.y - 12.0f) : top, size);
  }
  if (ui::Text* t = chosenName.get())
    t->text = all.empty() ? "" : std::string(all[static_cast<size_t>(chosen_)].caption);
  if (!draft_.places.empty()) {
    const float o = draft_.places[static_cast<size_t>(chosen_)].opacity;
    // Set without notifying, so that showing the opacity does not come back as a new change.
    if (ui::Slider* s = opacity.get()) s->SetValueWithoutNotify(o);
    // Rounded, not cut off: 0.456 shows as 46%.
    if (ui::Text* t = opacityValue.get())
      t->text = std::to_string(static_cast<int>(std::lround(o * 100.0f))) + "%";
  }
  if (ui::Text* t = mirrorValue.get())
    t->text = draft_.mirror ? "Left-handed: On" : "Left-handed: Off";
}

// Pointer gestures: one finger on a control moves it; the handle, or a second finger on the
// chosen control, sizes it by how far the finger is from the centre (or the two apart).

void TouchLayoutEditor::GripDown(int control, const ui::PointerEvent& e) {
  if (control >= 0 && control != chosen_) {
    // A finger on another control takes it; any gesture on the old one ends.
    fingers_.clear();
    chosen_ = control;
  }
  // The handle is kept as -1 and does not change which control is chosen. The finger must be in
  // the list before StartSizing, which measures from the fingers held.
  fingers_.push_back({e.pointerId, control < 0 ? -1 : chosen_, ToCanvas(e.position)});
  StartSizing();
  Show();
}

float TouchLayoutEditor::SizingDistance() const {
  std::vector<glm::vec2> points;
  for (const Finger& f : fingers_) points.push_back(f.at);
  const bool byHandle =
      std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.control < 0; });
  // A finger on the handle takes precedence over a pinch, however many others are down. Without
  // one, the first two fingers to land are measured.
  if (byHandle) {
    for (const Finger& f : fingers_)
      if (f.control < 0) return glm::length(f.at - BoxOf(chosen_).centre);
  }
  return points.size() >= 2 ? glm::length(points[0] - points[1]) : 0.0f;
}

void TouchLayoutEditor::StartSizing() {
  const bool byHandle =
      std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.control < 0; });
  // Called whenever a finger lands or lifts, so sizing starts afresh from the current scale and
  // distance and the control does not jump.
  sizing_ = {};
  if (!byHandle && fingers_.size() < 2) return;
  const float d = SizingDistance();
  // The distance becomes a divisor in GripDrag, so no sizing starts below one unit.
  if (d < 1.0f || draft_.places.empty()) return;
  sizing_ = {true, Chosen().scale, d};
}

void TouchLayoutEditor::GripDrag(const ui::PointerEvent& e) {
  auto f = std::find_if(fingers_.begin(), fingers_.end(),
                        [&](const Finger& x) { return x.id == e.pointerId; });
  // A finger whose gesture was ended, by another control being taken or the editor closing, is no
  // longer listed and its drags are ignored.
  if (f == fingers_.end() || draft_.places.empty()) return;
  const glm::vec2 now = ToCanvas(e.position);
  const glm::vec2 moved = now - f->at;
  // Must come before SizingDistance, which reads the stored finger positions.
  f->at = now;
  if (sizing_.active) {
    // Always measured from the start of the gesture: from scale 1 at distance 100, a distance of
    // 150 gives 1.5. A limited result is not fed into the next step, so coming back from a limit
    // follows the finger.
    Chosen().scale = sizing_.startScale * SizingDistance() / sizing_.startDistance;
    Chosen() = touch::Clamped(Chosen());
  } else if (f->control >= 0) {
    const touch::Control& c = touch::Controls()[static_cast<size_t>(chosen_)];
    touch::MoveTo(c, Chosen(), draft_.mirror, CanvasSize(), BoxOf(chosen_).centre + moved);
  }
  Show();
}

void TouchLayoutEditor::GripUp(const ui::PointerEvent& e) {
  std::erase_if(fingers_, [&](const Finger& x) { return x.id == e.pointerId; });
  // When one finger of a pinch lifts, sizing ends and the other goes on moving the control from
  // its own last position.
  StartSizing();
  Show();
}

void TouchLayoutEditor::Update() {
  // Opened from the pause panel: a panel that went away (the game resumed) takes the editor.
  if (Options_Screen* s = owner.get(); s && !s->gameObject()->shownInScene()) {
    Close();
    return;
  }
  // The press that opened the editor is not one of its own.
  if (openedFrame_ != static_cast<int>(Time::frameCount())) Keys();
  // The chosen control is drawn (and taken by a finger) over the others, under the outline,
  // its handle and the bar; done here, outside the pointer's routing.
  if (raised_ != chosen_ && chosen_ < static_cast<int>(previews.size())) {
    // Remembered so the order changes only with the choice. Each object listed goes in front of
    // the ones before it, which is why the toolbar comes last.
    raised_ = chosen_;
    for (GameObject* go : {previews[static_cast<size_t>(chosen_)].get(),
                           chosen_ < static_cast<int>(followers.size())
                               ? followers[static_cast<size_t>(chosen_)].get()
                               : nullptr,
                           selection.get(), handle.get(), toolbar.get()})
      if (go) go->transform()->SetAsLastSibling();
  }
}

// Edits come before Save and Cancel, so a change made in the same frame as Save is stored with it.
// If both closing keys go down together, Save wins.
void TouchLayoutEditor::Keys() {
  if (KeyDown(KeyCode::Q) || PadDown(GamepadButton::LeftShoulder)) ChooseNext(-1);
  if (KeyDown(KeyCode::E) || KeyDown(KeyCode::Tab) || PadDown(GamepadButton::RightShoulder))
    ChooseNext(1);
  const bool shift = Shift();
  // Shift turns up and down into sizing, and left and right into opacity.
  if (KeyDown(KeyCode::UpArrow) || PadDown(GamepadButton::DPadUp))
    shift ? Grow(kGrowStep) : Nudge({0, -kNudge});
  if (KeyDown(KeyCode::DownArrow) || PadDown(GamepadButton::DPadDown))
    shift ? Grow(1.0f / kGrowStep) : Nudge({0, kNudge});
  if (KeyDown(KeyCode::LeftArrow) || PadDown(GamepadButton::DPadLeft)) {
    // Chosen() is evaluated before SetOpacity can make its own check, so the empty draft is tested
    // here; Nudge then returns without doing anything.
    if (shift && !draft_.places.empty())
      SetOpacity(Chosen().opacity - kOpacityStep);
    else
      Nudge({-kNudge, 0});
  }
  if (KeyDown(KeyCode::RightArrow) || PadDown(GamepadButton::DPadRight)) {
    if (shift && !draft_.places.empty())
      SetOpacity(Chosen().opacity + kOpacityStep);
    else
      Nudge({kNudge, 0});
  }
  if (PadDown(GamepadButton::North)) Grow(kGrowStep);
  if (PadDown(GamepadButton::West)) Grow(1.0f / kGrowStep);
  if (KeyDown(KeyCode::M)) Mirror();
  if (KeyDown(KeyCode::R)) Reset();
  if (KeyDown(KeyCode::Return) || PadDown(GamepadButton::South))
    Save();
  else if (KeyDown(KeyCode::Escape) || KeyDown(KeyCode::Backspace) || PadDown(GamepadButton::East))
    Cancel();
}

// The chosen index and the mirror switch are given as getters that read the editor's current
// state, the mirror coming from the unsaved draft.
void TouchLayoutEditor::Describe(TypeBuilder<TouchLayoutEditor>& t) {
  t.Field("selection", &TouchLayoutEditor::selection)
      .Field("handle", &TouchLayoutEditor::handle)
      .Field("toolbar", &TouchLayoutEditor::toolbar)
      .Property("chosen", [](const TouchLayoutEditor& e) { return e.chosen(); })
      .Property("mirror", [](const TouchLayoutEditor& e) { return e.draft().mirror; })
      .Op("Open", &TouchLayoutEditor::Open)
      .Op("Save", &TouchLayoutEditor::Save)
      .Op("Cancel", &TouchLayoutEditor::Cancel)
      .Op("Reset", &TouchLayoutEditor::Reset)
      .Op("Mirror", &TouchLayoutEditor::Mirror)
      .Op("Choose", &TouchLayoutEditor::Choose)
      .Op("ChooseNext", &TouchLayoutEditor::ChooseNext)
      .Op("SetOpacity", &TouchLayoutEditor::SetOpacity)
      .Op("OpacityForAll", &TouchLayoutEditor::OpacityForAll);
}

RL_REGISTER(TouchLayoutEditor);

}  // namespace rl
