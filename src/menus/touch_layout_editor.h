#pragma once
// The touch-layout editor, opened from the options screen: the level's on-screen controls
// pictured where they stand, on a canvas the size of the level's HUD, over a dimmed backdrop.
// The player drags a control to move it, drags the corner handle of the chosen one (or pinches
// it with two fingers) to size it, sets its opacity, mirrors the thumb controls for left-handed
// play, puts everything back, and saves or cancels. Nothing is stored before Save.
//
//   Q / E, Tab, shoulders   choose the previous / next control
//   Arrows, d-pad           move it              Shift + Up / Down, Y / X   bigger / smaller
//   Shift + Left / Right    less / more opaque   M mirror, R reset
//   Return, A               save                 Escape, Backspace, B       cancel
#include <vector>

#include <glm/vec2.hpp>

#include "core/touch_layout.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui_core.h"

namespace rl {

class Options_Screen;
class TouchLayoutEditor;

namespace ui {
class Slider;
}

/// On each picture of a control and on the resize handle: hands the pointer to the editor.
class TouchLayoutGrip : public Component, public ui::PointerHandler {
  RL_COMPONENT(TouchLayoutGrip)
 public:
  Ref<TouchLayoutEditor> editor;
  /// The control's index in touch::Controls(); -1 on the handle (it sizes the chosen one).
  int control = -1;

  void OnPointerDown(const ui::PointerEvent& e) override;
  void OnDrag(const ui::PointerEvent& e) override;
  void OnPointerUp(const ui::PointerEvent& e) override;
  static void Describe(TypeBuilder<TouchLayoutGrip>& t);
};

class TouchLayoutEditor : public Component {
  RL_COMPONENT(TouchLayoutEditor)
 public:
  /// One picture per control of touch::Controls(), in order, and the medikit count's.
  std::vector<Ref<GameObject>> previews;
  std::vector<Ref<GameObject>> followers;
  /// The outline around the chosen control and its resize handle.
  Ref<GameObject> selection;
  Ref<GameObject> handle;
  /// The bar of buttons; it moves to the bottom when a control stands under it.
  Ref<GameObject> toolbar;
  Ref<ui::Text> chosenName;
  Ref<ui::Slider> opacity;
  Ref<ui::Text> opacityValue;
  Ref<ui::Text> mirrorValue;
  /// The options screen that opened it: refreshed on close; a hidden one closes the editor.
  Ref<Options_Screen> owner;

  /// Shows the editor with the stored layout and the first control chosen.
  void Open();
  /// Stores the edited layout and closes; the level's HUD follows at once.
  void Save();
  /// Closes without storing anything.
  void Cancel();
  /// Every control back where the HUD builds it (stored only by Save).
  void Reset();
  void Mirror();
  void Choose(int control);
  void ChooseNext(int delta);
  /// The chosen control's opacity, 0..1 (the slider's value).
  void SetOpacity(float value);
  /// Every control takes the chosen one's opacity.
  void OpacityForAll();
  /// Moves the chosen control by canvas units / sizes it by a factor (clamped).
  void Nudge(glm::vec2 by);
  void Grow(float factor);

  bool isOpen() const;
  /// Open, or closed in this very frame: the key that closed it is not the options screen's.
  bool busy() const;
  int chosen() const { return chosen_; }
  const touch::Layout& draft() const { return draft_; }
  /// The control's box on the editor's canvas as shown now.
  touch::Box BoxOf(int control) const;

  // From the grips.
  void GripDown(int control, const ui::PointerEvent& e);
  void GripDrag(const ui::PointerEvent& e);
  void GripUp(const ui::PointerEvent& e);

  void Update() override;
  static void Describe(TypeBuilder<TouchLayoutEditor>& t);

 private:
  struct Finger {
    int id = 0;
    int control = -1;  ///< -1: the handle
    glm::vec2 at{0.0f};
  };
  /// A size gesture: a pinch of two fingers or the handle, from where it started.
  struct Sizing {
    bool active = false;
    float startScale = 1.0f;
    float startDistance = 1.0f;
  };
  void Close();
  void Keys();
  void Show();
  glm::vec2 CanvasSize() const;
  /// A window point in the editor canvas's units.
  glm::vec2 ToCanvas(glm::vec2 screenPoint) const;
  void StartSizing();
  float SizingDistance() const;
  touch::Place& Chosen();

  touch::Layout draft_;
  std::vector<TouchLayoutPart> parts_;
  std::vector<TouchLayoutPart> followerParts_;
  std::vector<Finger> fingers_;
  Sizing sizing_;
  int chosen_ = 0;
  int openedFrame_ = -1, closedFrame_ = -1;
  int raised_ = -1;  ///< the control last brought over the others
};

}  // namespace rl
