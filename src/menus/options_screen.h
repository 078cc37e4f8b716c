#pragma once
// The options screen: sound levels, controls and their bindings, display, accessibility and
// game switches, one page per tab, opened from the settings dialog and the pause panel. Every
// change is stored at once and applied by whoever reads the option. The whole screen works
// with the mouse, with the keyboard alone and with a gamepad:
//
//   Up / Down, d-pad         move the focus ring          Left / Right   change the value
//   Return, Space, A         press the focused control    Q / E, shoulders   previous / next tab
//   Escape, Backspace, B     back (cancels a key being bound, then closes the screen)
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

namespace ui {
class Image;
class Text;
}  // namespace ui

class TouchLayoutEditor;

class Options_Screen : public Component {
  RL_COMPONENT(Options_Screen)
 public:
  /// What a focusable line of a page does.
  enum class RowKind : std::uint8_t { Option, Binding, Command };
  struct Row {
    RowKind kind = RowKind::Option;
    int page = 0;
    Ref<GameObject> object;  ///< the line (the focus ring frames it)
    Ref<ui::Text> value;     ///< the value or binding shown
    Ref<ui::Image> bar;      ///< a range's filled bar, or null
    std::string key;         ///< Option: the option's key; Command: the command's name
    int binding = -1;        ///< Binding: action * 2 + (0 keyboard, 1 gamepad)
  };

  /// The pages (shown one at a time) and their tab buttons, in the same order.
  std::vector<Ref<GameObject>> pages;
  std::vector<Ref<ui::Image>> tabs;
  std::vector<Row> rows;
  /// The outline drawn around the focused line.
  Ref<GameObject> focusRing;
  /// One line at the bottom: a key being bound, a conflict that was resolved.
  Ref<ui::Text> status;
  /// The touch-layout editor opened by the "Touch layout" page.
  Ref<TouchLayoutEditor> touchEditor;

  /// Shows the screen on its first page with the focus on the first line.
  void Open();
  /// Hides the screen (a key being bound is given up).
  void Close();
  void ShowPage(int page);
  int page() const { return page_; }
  /// Steps the option with this key one step up or down (and shows the new value).
  void Increase(std::string key);
  void Decrease(std::string key);
  /// Waits for the next key, mouse button or pad button for binding `binding` (see Row).
  void StartBinding(int binding);
  bool binding() const { return capturing_ >= 0; }
  /// Every action back on its default key and button.
  void ResetBindings();
  /// Opens the touch-layout editor.
  void EditTouchLayout();
  /// Every on-screen control back where the HUD builds it, stored at once.
  void ResetTouchLayout();
  /// Keyboard and gamepad navigation, also reachable by name.
  void MoveFocus(int delta);
  void Confirm();
  void Back();
  /// Every shown value again from the store.
  void Refresh();
  /// The focused row's index in `rows`, or -1.
  int focused() const { return focus_; }

  void OnEnable() override;
  void Update() override;
  static void Describe(TypeBuilder<Options_Screen>& t);

 private:
  void Navigate();
  void CaptureStep();
  void Finish(int code);
  void PlaceRing();

  void Step(const std::string& key, int delta);
  void SideStep(int delta);
  /// The rows of the shown page, as indexes into `rows`.
  std::vector<int> PageRows() const;

  int page_ = 0;
  int focus_ = -1;
  int capturing_ = -1;
  int captureFrames_ = 0;
};

}  // namespace rl
