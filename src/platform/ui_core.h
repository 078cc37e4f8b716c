#pragma once
// The interface toolkit's elements: canvases, rectangles, images, texts,
// masks, and how controls are bound to game operations.
//
// The element hierarchy is the object hierarchy: an element is an object under
// a Canvas, hiding an object hides its elements and their children, and object
// paths name elements. Drawing order is the hierarchy order: canvases by sort
// order, then depth first, so later siblings are drawn (and hit) on top.
//
// Coordinates: canvas units, origin at the top-left of the parent rectangle,
// Y down. A canvas maps its reference resolution (1280 x 720) onto the screen;
// screen rectangles are window pixels (origin top-left, Y down).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/game_object.h"
#include "platform/render.h"  // Rect, FillMethod, FillOrigin, TextAlignH, TextAlignV
#include "platform/ui_signal.h"

namespace rl::ui {

/// A screen-space interface root: scales its reference resolution to the screen.
class Canvas : public Component {
  RL_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  /// 0 follows the width, 1 the height, between blends them (logarithmically).
  float matchWidthOrHeight = 0.5f;
  /// When set, matchWidthOrHeight is not used: the whole reference area fits the screen (the
  /// scale of the shorter side), and the spare room widens or heightens the canvas, so
  /// elements anchored to the edges follow them and nothing is cut off at any aspect ratio.
  bool expand = false;
  /// When set, the canvas lays itself out between the banner ads along the window's top and
  /// bottom edges (Screen::bannerTop/bannerBottom), so a banner never hides what it holds.
  bool keepClearOfBanners = false;
  /// Canvases with a higher order are drawn and hit on top.
  int sortOrder = 0;

  /// Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  /// The window area the canvas lays out in (pixels): the window, less the banners it keeps
  /// clear of.
  Rect screenArea() const;
  /// The canvas's own size in canvas units (its reference size, widened or heightened by the
  /// window's shape when it expands).
  glm::vec2 size() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Canvas>& t);
};

/// Placement of an element inside its parent's rectangle. An object under a
/// canvas without one fills its parent's rectangle.
class RectTransform : public Component {
  RL_COMPONENT(RectTransform)
 public:
  /// Anchors as fractions of the parent rectangle: (0,0) top-left, (1,1) bottom-right.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that anchoredPosition places: (0,0) top-left.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor point, canvas units (+y is down).
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  /// Size added to the anchors' span, canvas units (the size when both anchors meet).
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// Where the element is on screen now, in window pixels (scrolling included).
  Rect screenRect() const;
  /// Centre of screenRect.
  glm::vec2 screenCenter() const;
  /// Fills the parent: anchors (0,0)-(1,1), no offset, no added size.
  RectTransform& Stretch();
  /// Anchors and pivot at one point of the parent, with a fixed size and offset.
  RectTransform& Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);

  static void Describe(TypeBuilder<RectTransform>& t);
};

/// Something drawn: an image or a text. Tinted by `color`; hit by the pointer
/// when `raycastTarget` (and then it blocks what lies under it).
class Graphic : public Component {
  RL_COMPONENT(Graphic)
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  static void Describe(TypeBuilder<Graphic>& t);
};

/// A sprite (by name) or a solid colour, optionally shown in part.
class Image : public Graphic {
  RL_COMPONENT_BASE(Image, Graphic)
 public:
  /// Registered sprite name; empty draws a solid quad of `color`.
  std::string sprite;
  /// None draws the whole image; the others show fillAmount of it.
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1 (a health bar driven below zero shows empty).
  void set_fillAmount(float amount);
  /// Sizes the rectangle to the sprite's own pixel size (unchanged when unknown).
  void SetNativeSize();

  static void Describe(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1.0f;
};

/// Where text sits in its rectangle.
// clang-format off
enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// clang-format on

/// Makes a picture (a downloaded one, one made in code) available to images
/// under a sprite name, replacing an earlier picture of that name. False when
/// no renderer keeps sprites (the image then draws as a plain quad).
bool RegisterSprite(std::string_view name, const rl::Image& picture);

/// A label.
class Text : public Graphic {
  RL_COMPONENT_BASE(Text, Graphic)
 public:
  Text();
  std::string text;
  /// Canvas units; scaled with the canvas.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines at spaces to fit the width; otherwise lines overflow.
  bool wrap = true;

  /// What is drawn and what the player reads (a rich text drops its tags).
  virtual std::string displayedText() const { return text; }

  /// Sets `text` to `pattern` with each "%s" replaced by the next piece, in order (so the
  /// element holds English, as everywhere), and remembers how it was built: the translation
  /// shown is then the pattern's own, filled with each piece translated. Setting `text` by
  /// hand afterwards drops the pattern.
  void Compose(std::string_view pattern, std::vector<std::string> pieces);
  /// The pattern and pieces of the last Compose, while `text` still holds its result; null
  /// otherwise.
  struct Composition {
    std::string pattern;
    std::vector<std::string> pieces;
    std::string result;
  };
  const Composition* composition() const {
    return composition_ && composition_->result == text ? composition_.get() : nullptr;
  }

  static void Describe(TypeBuilder<Text>& t);

 private:
  std::shared_ptr<const Composition> composition_;
};

/// Clips its descendants (drawing and hits) to its own rectangle: scroll viewports.
class Mask : public Component {
  RL_COMPONENT(Mask)
};

// ---------------------------------------------------------------------------
// Pointer events

/// One pointer event as a control receives it; positions in window pixels.
struct PointerEvent {
  int pointerId = 0;  ///< touch finger id, or EventSystem::kMousePointerId
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  ///< movement since the previous event of this pointer
  glm::vec2 pressPosition{0.0f};
};

/// Implemented by components that react to the pointer. The router sends a
/// press to the nearest handler at or above the top-most element hit; that
/// handler then receives the drags and the release of that pointer, and the
/// click when the release is over it again.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  virtual void OnDrag(const PointerEvent& /*e*/) {}
  /// Always follows a down; also sent (at the next input phase) when the
  /// handler is hidden or disabled while pressed.
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}
  virtual void OnPointerClick(const PointerEvent& /*e*/) {}
};

/// Questions game code may ask the pointer router.
class EventSystem {
 public:
  static constexpr int kMousePointerId = -1;
  /// True while the pointer is pressed on an interface element, or (not
  /// pressed) is over one; false with no interface running. The mouse id asks
  /// about any finger pressed on an element, or the mouse position over one.
  static bool IsPointerOverGameObject(int pointerId = kMousePointerId);
  /// Raised once in every input phase after this frame's pointer events have
  /// been delivered; components that act in the input phase (the virtual
  /// sticks' notifications) subscribe to it.
  static Signal<> onPointersRouted;
};

// ---------------------------------------------------------------------------
// Bindings: authored calls of game operations by name

/// One authored call: `action` is "Component.operation(argument)", e.g.
/// "UIController.ButtonClicked(Skip)", "UI_Controller.weapon_Fire_Hold(true)",
/// "Setting_Screen.Set_Sensitivity()". The component is found on `target` by
/// its described type name ("GameObject.SetActive(false)" acts on the object
/// itself). The argument is read as a boolean, a number or a text, whichever the
/// operation accepts; empty parentheses on an operation that takes one argument
/// pass the control's own value (a slider's value, a toggle's state).
///
/// A binding is resolved once, when it is made: the text is read, the type and
/// its operation are looked up and the argument is read the way the operation
/// takes it, so a press only finds the component on the target and calls.
struct BoundCall;
struct UiBinding {
  UiBinding() = default;
  UiBinding(Ref<GameObject> target, std::string action);

  Ref<GameObject> target;
  std::string action;
  /// The resolved call, shared by copies; set by the constructor.
  std::shared_ptr<const BoundCall> call;

  /// Why the binding cannot be carried out as things stand (its text, type,
  /// operation or argument, a missing target, or no such component on it);
  /// empty when it can.
  std::string Problem() const;
};
using UiBindings = std::vector<UiBinding>;

/// Calls the binding's operation; warns naming the object and action and
/// returns false when the target, component or operation is missing.
bool InvokeBinding(const UiBinding& binding, const Value* ownValue = nullptr);
/// Calls each binding in order.
void InvokeBindings(const UiBindings& bindings, const Value* ownValue = nullptr);

/// Every binding of every button, toggle, slider and tween in the loaded
/// scenes (shown or hidden) that cannot be carried out, one line each naming
/// the control, the action and why. Logged as errors after each scene load.
std::vector<std::string> UnresolvedBindings();

}  // namespace rl::ui
