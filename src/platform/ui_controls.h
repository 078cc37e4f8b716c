#pragma once
// Interface controls: buttons, toggles, sliders and scroll views.
//
// Authored calls (bindings, see UiBinding) run before the code listeners of
// the same event.
#include <string>
#include <vector>

#include "platform/ui_core.h"

namespace rl::ui {

/// Base of the pressable controls: the interactable switch and its look.
class Selectable : public Component, public PointerHandler {
  RL_COMPONENT(Selectable)
 public:
  /// A control that is not interactable is drawn greyed out and still takes
  /// the pointer (it blocks what lies under it) but does nothing.
  bool interactable = true;
  /// The graphic tinted by the control's state; null: the Graphic on this object.
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable, and enabled on an active object.
  bool IsInteractable() const;
  /// Held down by at least one pointer.
  bool pressed() const { return !pressedBy_.empty(); }
  /// The tint the state gives its graphic now.
  glm::vec4 stateTint() const;
  /// targetGraphic, or the Graphic on this object.
  Graphic* graphic() const;

  void OnPointerDown(const PointerEvent& e) override;
  /// Pairs every press that got through, even after the control was greyed
  /// out or hidden (the router sends it at the next input phase then).
  void OnPointerUp(const PointerEvent& e) override;

  static void Describe(TypeBuilder<Selectable>& t);

 protected:
  /// Called when a pointer that pressed while interactable comes up.
  virtual void Pressed(const PointerEvent& /*e*/) {}
  virtual void Released(const PointerEvent& /*e*/) {}
  bool PressedBy(int pointerId) const;

 private:
  std::vector<int> pressedBy_;
};

/// A push button: click, pointer-down and pointer-up, each with authored
/// bindings and code listeners. A fire button binds pointer-down to
/// "…weapon_Fire_Hold(true)" and pointer-up to "…weapon_Fire_Hold(false)".
class Button : public Selectable {
  RL_COMPONENT_BASE(Button, Selectable)
 public:
  UiBindings clickBindings;
  UiBindings downBindings;
  UiBindings upBindings;
  Signal<> onClick;
  Signal<> onPointerDown;
  Signal<> onPointerUp;

  /// Records a click binding, e.g. BindClick(flow, "UIController.ButtonClicked(Skip)").
  Button& BindClick(GameObject* target, std::string action);
  Button& BindDown(GameObject* target, std::string action);
  Button& BindUp(GameObject* target, std::string action);
  /// Runs the click as a tap would (nothing when not interactable).
  void Click();

  void OnPointerClick(const PointerEvent& e) override;
  static void Describe(TypeBuilder<Button>& t);

 protected:
  void Pressed(const PointerEvent& e) override;
  void Released(const PointerEvent& e) override;
};

/// An on/off switch flipped by a click.
class Toggle : public Selectable {
  RL_COMPONENT_BASE(Toggle, Selectable)
 public:
  /// Shown while on (the tick mark), hidden while off.
  Ref<GameObject> checkmark;
  UiBindings valueChangedBindings;
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Changes the state; notifies only when it changed.
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Toggle& BindValueChanged(GameObject* target, std::string action);

  void Awake() override;
  void OnPointerClick(const PointerEvent& e) override;
  static void Describe(TypeBuilder<Toggle>& t);

 private:
  void ShowCheckmark();
  bool isOn_ = true;
};

/// A value between minValue and maxValue set by pressing or dragging along it
/// (left is minValue).
class Slider : public Selectable {
  RL_COMPONENT_BASE(Slider, Selectable)
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  /// Its fill amount follows the normalised value (a loading bar).
  Ref<Image> fillImage;
  /// Moved along the width to the normalised value.
  Ref<RectTransform> handle;
  UiBindings valueChangedBindings;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds for whole numbers); notifies only when it changed.
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  /// 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void set_normalizedValue(float n);
  Slider& BindValueChanged(GameObject* target, std::string action);

  void Awake() override;
  void OnDrag(const PointerEvent& e) override;
  static void Describe(TypeBuilder<Slider>& t);

 protected:
  void Pressed(const PointerEvent& e) override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(glm::vec2 screenPoint);
  void ShowValue();
  float value_ = 0.0f;
};

/// A view that shows part of its `content` and scrolls it by dragging. At
/// horizontal position 0 the content's left edge lies on the view's left
/// edge, at 1 its right edge on the view's right edge (vertical: 1 is the
/// top). Add a Mask to the view to clip the content.
class ScrollRect : public Component, public PointerHandler {
  RL_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  Signal<glm::vec2> onValueChanged;

  float horizontalNormalizedPosition() const { return position_.x; }
  /// Clamped to 0..1.
  void set_horizontalNormalizedPosition(float p);
  float verticalNormalizedPosition() const { return position_.y; }
  void set_verticalNormalizedPosition(float p);

  void OnDrag(const PointerEvent& e) override;
  static void Describe(TypeBuilder<ScrollRect>& t);

 private:
  void Changed();
  glm::vec2 position_{0.0f, 1.0f};
};

}  // namespace rl::ui
