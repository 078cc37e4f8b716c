#pragma once
// Interface pieces with behaviour of their own: a rich text with tappable
// links, a slide show, a position tween and a touch area for drag input.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/ui_core.h"

namespace rl::ui {

/// A text whose `<link=name>…</link>` spans report their name when tapped.
/// Other tags (`<b>`, `<i>`, `<color=…>`, `<size=…>`) are dropped from what is shown.
class RichText : public Text, public PointerHandler {
  RL_COMPONENT_BASE(RichText, Text)
 public:
  /// A link span of the shown text, as byte offsets [begin, end).
  struct Link {
    std::string name;
    size_t begin = 0;
    size_t end = 0;
  };

  /// Raised with the tapped link's name.
  Signal<const std::string&> onLinkClicked;

  std::string displayedText() const override;
  const std::vector<Link>& links() const;
  /// The link under a screen point, if any.
  std::optional<std::string> LinkAt(glm::vec2 screenPoint) const;
  /// A screen point on the link's first character, if the link is shown.
  std::optional<glm::vec2> LinkPoint(std::string_view linkName) const;

  void OnPointerClick(const PointerEvent& e) override;
  static void Describe(TypeBuilder<RichText>& t);

 private:
  void Parse() const;
  mutable std::string parsedFrom_;
  mutable bool parsed_ = false;
  mutable std::string shown_;
  mutable std::vector<Link> links_;
};

/// Shows one child of `slideRoot` at a time and moves to the next every
/// `interval` seconds of scaled game time (real time with useRealTime),
/// wrapping after the last. At time scale 0 a scaled show stands still.
class SlideShow : public Component {
  RL_COMPONENT(SlideShow)
 public:
  /// The object whose children are the slides; null: this object.
  Ref<GameObject> slideRoot;
  float interval = 3.0f;
  bool useRealTime = false;
  /// Starts with the first slide when the component starts.
  bool autoPlay = true;
  /// Raised with the new slide's index.
  Signal<int> onSlideChanged;
  /// Raised with the tapped slide's index.
  Signal<int> onSlideTapped;

  /// The show most recently enabled (the package's single instance), or null.
  static SlideShow* Current();

  /// Shows slide 0, hides the others and restarts the clock.
  void StartFirstSlide();
  void Next();
  void Previous();
  void Stop() { playing_ = false; }
  /// Reports a tap on a slide (the slide object or one of its descendants).
  void SlideTapped(GameObject* slide);
  int current() const { return current_; }
  int slideCount() const;
  bool playing() const { return playing_; }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<SlideShow>& t);

 private:
  void Show(int index);
  GameObject* root() const;
  int current_ = 0;
  double clock_ = 0.0;
  bool playing_ = false;
};

/// Moves its object along `points` at constant speed over `duration` seconds
/// (scaled game time, or real time with useRealTime). On an interface element
/// the points are anchored positions (x, y); otherwise local positions.
class PositionTween : public Component {
  RL_COMPONENT(PositionTween)
 public:
  enum class Loop : std::uint8_t { Once, Repeat, PingPong };
  std::vector<glm::vec3> points;
  float duration = 1.0f;
  bool useRealTime = false;
  Loop loop = Loop::Once;
  /// Starts from the first point each time the component is enabled.
  bool playOnEnable = true;
  UiBindings completeBindings;
  /// Raised once when a Once tween reaches its last point.
  Signal<> onComplete;

  void Play();
  void Stop() { playing_ = false; }
  bool playing() const { return playing_; }
  /// 0..1 along the path (PingPong: along the current leg).
  float progress() const;

  void OnEnable() override;
  void Update() override;
  static void Describe(TypeBuilder<PositionTween>& t);

 private:
  void Apply(float t);
  double elapsed_ = 0.0;
  bool playing_ = false;
};

/// A screen area that tracks one finger (or the mouse) that went down inside
/// it and not on an interface element: the look area of drag-to-look.
/// Read its state in Update; it is refreshed in the input phase.
class TouchArea : public Component {
  RL_COMPONENT(TouchArea)
 public:
  /// Window pixels, origin top-left; zero width or height: the whole screen.
  Rect area;

  bool pressed() const { return pressed_; }
  /// The finger went down in this frame.
  bool began() const { return began_; }
  /// The finger came up in this frame (pressed() is already false).
  bool ended() const { return ended_; }
  int pointerId() const { return pointerId_; }
  glm::vec2 position() const { return position_; }
  glm::vec2 startPosition() const { return start_; }
  /// The finger's movement in this frame, pixels.
  glm::vec2 delta() const { return delta_; }
  /// The area in pixels (the whole screen when `area` is empty).
  Rect screenArea() const;
  bool Contains(glm::vec2 point) const;

  void SetArea(float x, float y, float w, float h) { area = {x, y, w, h}; }
  void Awake() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<TouchArea>& t);

  // Driven by the pointer router.
  void BeginFrame();
  void Track(int pointerId, glm::vec2 position, glm::vec2 delta);
  void Begin(int pointerId, glm::vec2 position);
  void End(int pointerId, glm::vec2 position, glm::vec2 delta);

 private:
  bool pressed_ = false, began_ = false, ended_ = false;
  int pointerId_ = 0;
  glm::vec2 position_{0.0f}, start_{0.0f}, delta_{0.0f};
};

}  // namespace rl::ui
