// Buttons, toggles, sliders and scroll views.
#include <algorithm>
#include <cmath>

#include "engine/ui/binding.h"
#include "engine/ui/layout.h"
#include "platform/ui.h"

namespace rl::ui {

RL_REGISTER(Selectable);
RL_REGISTER(Button);
RL_REGISTER(Toggle);
RL_REGISTER(Slider);
RL_REGISTER(ScrollRect);

namespace {
// Building the UiBinding parses and looks up the action text, so the check can run straight after
// on the stored entry. A faulty binding is logged but stays in the list, and warns again when
// invoked. Returning the control lets calls be chained.
template <class C>
C& Bind(C& control, UiBindings& list, GameObject* target, std::string action) {
  list.emplace_back(Ref<GameObject>(target), std::move(action));
  LogIfUnresolvable(control, list.back());
  return control;
}
}  // namespace

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

// Disabled is tested first, so a control greyed out while held shows disabledColor, not
// pressedColor.
glm::vec4 Selectable::stateTint() const {
  if (!IsInteractable()) return disabledColor;
  return pressed() ? pressedColor : normalColor;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

bool Selectable::PressedBy(int pointerId) const {
  return std::find(pressedBy_.begin(), pressedBy_.end(), pointerId) != pressedBy_.end();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  // A control that is not interactable swallows the press and remembers nothing,
  // so becoming interactable mid-hold sends no lone release later.
  if (!IsInteractable() || PressedBy(e.pointerId)) return;
  pressedBy_.push_back(e.pointerId);
  // Several fingers count as one press. With pointers 1 and 2: down 1 calls Pressed, down 2 is
  // only recorded, up 1 is only removed, and up 2 calls Released.
  if (pressedBy_.size() == 1) Pressed(e);
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  // Every press that got through is paired with its release, even when the
  // control has since been greyed out or hidden (a fire button must stop firing).
  if (!PressedBy(e.pointerId)) return;
  // Removed before Released runs, so PressedBy already answers false for this pointer inside the
  // release handlers.
  std::erase(pressedBy_, e.pointerId);
  if (pressedBy_.empty()) Released(e);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Property("pressed", [](const Selectable& s) { return s.pressed(); });
}

// ---------------------------------------------------------------- Button

Button& Button::BindClick(GameObject* target, std::string action) {
  return Bind(*this, clickBindings, target, std::move(action));
}
Button& Button::BindDown(GameObject* target, std::string action) {
  return Bind(*this, downBindings, target, std::move(action));
}
Button& Button::BindUp(GameObject* target, std::string action) {
  return Bind(*this, upBindings, target, std::move(action));
}

// Pointer clicks and the described Click operation both come through here, so a binding cannot
// click a button that is not interactable. Authored bindings run before code listeners.
void Button::Click() {
  if (!IsInteractable()) return;
  InvokeBindings(clickBindings);
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& /*e*/) { Click(); }

void Button::Pressed(const PointerEvent& /*e*/) {
  InvokeBindings(downBindings);
  onPointerDown.Invoke();
}

// IsInteractable is deliberately not asked here: OnPointerUp must deliver the release even to a
// control disabled during the hold.
void Button::Released(const PointerEvent& /*e*/) {
  InvokeBindings(upBindings);
  onPointerUp.Invoke();
}

void Button::Describe(TypeBuilder<Button>& t) { t.Op("Click", &Button::Click); }

// ---------------------------------------------------------------- Toggle

void Toggle::set_isOn(bool on) {
  // Stopping on an unchanged value also ends the loop when two toggles are bound to set each
  // other.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  const Value v(isOn_);
  InvokeBindings(valueChangedBindings, &v);
  // Reads isOn_ again after the bindings ran, so if one of them flipped the toggle, listeners get
  // the newer state while v kept the earlier one.
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

Toggle& Toggle::BindValueChanged(GameObject* target, std::string action) {
  return Bind(*this, valueChangedBindings, target, std::move(action));
}

// Brings the checkmark in line with the starting state without notifying anyone.
void Toggle::Awake() { ShowCheckmark(); }

void Toggle::OnPointerClick(const PointerEvent& /*e*/) {
  if (IsInteractable()) set_isOn(!isOn_);
}

void Toggle::ShowCheckmark() {
  if (GameObject* mark = checkmark.get(); mark && mark->activeSelf() != isOn_)
    mark->SetActive(isOn_);
}

// Both setters are offered to bindings. One written without an argument receives the value of the
// toggle or slider that fired it, if the operation takes one argument.
void Toggle::Describe(TypeBuilder<Toggle>& t) {
  t.Field("checkmark", &Toggle::checkmark)
      .Property("isOn", [](const Toggle& x) { return x.isOn(); })
      .Op("set_isOn", &Toggle::set_isOn)
      .Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

// ---------------------------------------------------------------- Slider

float Slider::Clamp(float v) const {
  // The limits may be given in reverse; they are sorted because std::clamp is undefined when the
  // low bound exceeds the high one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN compares false with everything and would pass through std::clamp, so it becomes the lower
  // limit first.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping and rounding: with wholeNumbers set, moving from 3 to 3.2 stores 3
  // again and notifies nobody.
  if (value_ == before) return;
  const Value own(value_);
  InvokeBindings(valueChangedBindings, &own);
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  ShowValue();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0.0f;
  // Works for reversed limits too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. The clamp
  // covers limits changed after the value was stored.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float n) { set_value(minValue + (maxValue - minValue) * n); }

Slider& Slider::BindValueChanged(GameObject* target, std::string action) {
  return Bind(*this, valueChangedBindings, target, std::move(action));
}

// The limits may have been set since value_ was, so it is clamped again here, silently.
void Slider::Awake() {
  value_ = Clamp(value_);
  ShowValue();
}

// The value jumps to the pointer at once, before any drag. Only the first finger down triggers
// this, though OnDrag follows each recorded finger.
void Slider::Pressed(const PointerEvent& e) { SetFromPointer(e.position); }

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable() && PressedBy(e.pointerId)) SetFromPointer(e.position);
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
  const Rect r = ComputeScreenRect(gameObject());
  // A rectangle without width has no position to measure and would divide by zero below.
  if (r.w <= 0.0f) return;
  // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25; beyond either end
  // it stays at 0 or 1.
  set_normalizedValue(std::clamp((screenPoint.x - r.x) / r.w, 0.0f, 1.0f));
}

void Slider::ShowValue() {
  const float n = normalizedValue();
  if (Image* fill = fillImage.get()) fill->set_fillAmount(n);
  // Both horizontal anchors get the same fraction, so the handle moves along its parent without
  // stretching.
  if (RectTransform* h = handle.get()) h->anchorMin.x = h->anchorMax.x = n;
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fillImage", &Slider::fillImage)
      .Field("handle", &Slider::handle)
      .Property("value", [](const Slider& s) { return s.value(); })
      .Property("normalizedValue", [](const Slider& s) { return s.normalizedValue(); })
      .Op("set_value", &Slider::set_value)
      .Op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
      .Op("set_normalizedValue", &Slider::set_normalizedValue);
}

// ---------------------------------------------------------------- ScrollRect

void ScrollRect::set_horizontalNormalizedPosition(float p) {
  p = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
  // Pushing on against an end clamps to the same position and stays quiet.
  if (p == position_.x) return;
  position_.x = p;
  Changed();
}

void ScrollRect::set_verticalNormalizedPosition(float p) {
  p = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
  if (p == position_.y) return;
  position_.y = p;
  Changed();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* c = content.get();
  if (!c || !isActiveAndEnabled()) return;
  const Rect view = ComputeScreenRect(gameObject());
  const Rect shown = ComputeScreenRect(c->gameObject());
  // The content follows the finger: dragging right shows more of its left side.
  if (horizontal && shown.w > view.w)
    set_horizontalNormalizedPosition(position_.x - e.delta.x / (shown.w - view.w));
  // Content 1000 high in a view of 400 overflows by 600, so a delta of 60 adds 0.1; the horizontal
  // axis subtracts instead. Content that fits does not scroll, which also keeps the divisor above
  // zero.
  if (vertical && shown.h > view.h)
    set_verticalNormalizedPosition(position_.y + e.delta.y / (shown.h - view.h));
}

// A diagonal drag can come here twice, the first time with only x updated.
void ScrollRect::Changed() { onValueChanged.Invoke(position_); }

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Property("horizontalNormalizedPosition",
                [](const ScrollRect& s) { return s.horizontalNormalizedPosition(); })
      .Property("verticalNormalizedPosition",
                [](const ScrollRect& s) { return s.verticalNormalizedPosition(); })
      .Op("set_horizontalNormalizedPosition", &ScrollRect::set_horizontalNormalizedPosition)
      .Op("set_verticalNormalizedPosition", &ScrollRect::set_verticalNormalizedPosition);
}

}  // namespace rl::ui
