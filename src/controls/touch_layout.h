#pragma once
// Puts the player's touch layout (core/touch_layout.h) onto interface objects: the level's HUD
// controls, and the layout editor's pictures of them.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "core/touch_layout.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

namespace ui {
class Graphic;
class RectTransform;
class Text;
class VirtualStick;
}  // namespace ui

/// One placed control: its object, with everything inside it as authored, so that a size
/// factor and an opacity can be put on it again and again from the same start.
class TouchLayoutPart {
 public:
  /// Takes the object (and every element under it) as authored now.
  void Capture(GameObject* root);
  bool captured() const { return static_cast<bool>(root_); }
  GameObject* root() const { return root_.get(); }
  /// Where the object stood as authored, on a canvas of this size (an element placed at one
  /// anchor point).
  touch::Box AuthoredBox(glm::vec2 canvas) const;
  /// Places the object's rectangle on `box` of a canvas of size `canvas`, sizes what is inside
  /// by `scale` and fades every picture and text by `opacity`.
  void Apply(const touch::Box& box, glm::vec2 canvas, float scale, float opacity);

 private:
  struct Rect {
    Ref<ui::RectTransform> rect;
    glm::vec2 position{0.0f}, size{0.0f};
    bool placedByStick = false;  ///< a stick's knob: sized here, moved by the stick
  };
  struct Font {
    Ref<ui::Text> text;
    int size = 0;
  };
  struct Alpha {
    Ref<ui::Graphic> graphic;
    float alpha = 1.0f;
  };
  struct Stick {
    Ref<ui::VirtualStick> stick;
    float radius = 0.0f;
  };
  void Take(GameObject* go, bool isRoot);

  Ref<GameObject> root_;
  std::vector<Rect> inner_;
  std::vector<Font> fonts_;
  std::vector<Alpha> alphas_;
  std::vector<Stick> sticks_;
};

/// Lives on the level's HUD canvas: places every control of the touch layout from the store
/// when the level starts, and again whenever an option changes (a layout saved from the pause
/// panel's options) or the canvas changes size.
class TouchLayout : public Component {
  RL_COMPONENT(TouchLayout)
 public:
  /// Reads the stored layout and places every control now.
  void Apply();
  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<TouchLayout>& t);

 private:
  struct Placed {
    const touch::Control* control = nullptr;
    TouchLayoutPart part;
    TouchLayoutPart follower;
  };
  void CaptureAll();
  std::vector<Placed> parts_;
  bool captured_ = false;
  std::uint64_t applied_ = 0;
  glm::vec2 canvas_{0.0f};
};

}  // namespace rl
