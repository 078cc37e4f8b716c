#pragma once
// Where the level's on-screen controls stand: one table of the controls the player may move,
// resize and fade (their HUD object, look and authored place), the player's layout as stored,
// and the geometry both the level's HUD and the layout editor place them with.
//
// Stored per control, under "rl.touch.<word>.<field>" [float]:
//   x, y     the control's centre moved from its authored place, as a fraction of the canvas
//            width / height (-1..1; 0 is the authored place)
//   scale    its size as a factor of the authored size (0.5..2)
//   opacity  a factor on its drawn alpha (0.2..1)
// and "rl.touch.mirror" [int] (an option of the table in game_options.h): the thumb controls
// stand mirrored left to right for left-handed play. Absent keys read as the authored layout,
// so a player who never edits sees exactly the built HUD; junk values read as the nearest sane
// value, and a placed control always lies wholly on the canvas.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/game_object.h"

namespace rl::touch {

/// One control of the level's HUD that the layout places.
struct Control {
  std::string_view word;           ///< its part of the stored keys ("fire")
  std::string_view object;         ///< the HUD object's name ("Fire")
  std::string_view caption;        ///< what the editor calls it ("Fire")
  std::string_view label;          ///< the text on the button ("FIRE"), or empty
  std::string_view sprite;         ///< the picture on the button, or empty
  glm::vec2 anchor;                ///< anchor and pivot on the canvas ({1, 1}: bottom-right)
  glm::vec2 position;              ///< authored offset from the anchor, canvas units
  glm::vec2 size;                  ///< authored size, canvas units
  bool mirrors = true;             ///< a thumb control: swaps sides in the left-handed layout
  std::string_view follower = {};  ///< a HUD object that moves and scales with it
};

/// The controls in the order the HUD builds them (later ones are drawn on top).
std::span<const Control> Controls();
/// The control whose HUD object has this name, or null.
const Control* FindControl(std::string_view object);

inline constexpr std::string_view kPrefix = "rl.touch.";
inline constexpr float kMaxOffset = 1.0f;
inline constexpr float kMinScale = 0.5f, kMaxScale = 2.0f;
inline constexpr float kMinOpacity = 0.2f, kMaxOpacity = 1.0f;

/// "rl.touch.<word>.<field>".
std::string Key(const Control& c, std::string_view field);

/// One control's place as the player left it.
struct Place {
  glm::vec2 offset{0.0f};
  float scale = 1.0f;
  float opacity = 1.0f;
  bool operator==(const Place&) const = default;
};
/// The place brought into range; a value that is no number reads as the authored one.
Place Clamped(Place p);

struct Layout {
  std::vector<Place> places;  ///< one per control of Controls(), in order
  bool mirror = false;
  bool operator==(const Layout&) const = default;
};
/// The authored layout: every control where the HUD builds it.
Layout Defaults();
/// The stored layout, clamped.
Layout Load();
/// Stores every control's place and the mirror switch, and tells the options' appliers.
void Save(const Layout& layout);

/// A control's rectangle on a canvas: its centre and size, canvas units.
struct Box {
  glm::vec2 centre{0.0f};
  glm::vec2 size{0.0f};
};
/// Where the HUD builds the control on a canvas of this size.
Box AuthoredBox(const Control& c, glm::vec2 canvas);
/// Where the control stands with this place (and mirror switch) on a canvas of this size:
/// never larger than the canvas, and moved in until it lies wholly on it.
Box Placed(const Control& c, const Place& p, bool mirror, glm::vec2 canvas);
/// Moves the place so that the control's centre stands at `centre` (clamped onto the canvas).
void MoveTo(const Control& c, Place& p, bool mirror, glm::vec2 canvas, glm::vec2 centre);

}  // namespace rl::touch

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

}  // namespace rl
