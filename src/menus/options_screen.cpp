/*
 * Drives the options screen: its tabs and rows, the capture of new bindings, and focus by keyboard
 * or gamepad. Update goes one of two ways: Navigate moves the focus and acts on rows, or, while
 * `capturing_` holds a binding number, CaptureStep waits for the press to bind. A row's `kind`
 * says what it does, and its `key` or `binding` what it acts on. Values are kept outside the
 * screen, so changes made here are followed by Refresh, which reads them back into the rows. In
 * `capturing_` and `focus_`, -1 means none.
 */
#include "menus/options_screen.h"

#include <algorithm>

#include "core/control_bindings.h"
#include "core/game_options.h"
#include "core/touch_layout.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "menus/touch_layout_editor.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace rl {

namespace {

constexpr glm::vec4 kTabShown{0.816f, 0.541f, 0.165f, 1.0f};  // the accent orange
constexpr glm::vec4 kTabHidden{0.141f, 0.165f, 0.192f, 1.0f};
constexpr glm::vec4 kTabShownInk{0.090f, 0.106f, 0.125f, 1.0f};  // the panels' slate
/// A pad trigger counts as a press beyond this.
constexpr float kTriggerPressed = 0.5f;

bool KeyDown(KeyCode k) { return Input::GetKeyDown(k); }
bool PadDown(GamepadButton b) {
  return Input::gamepadConnected() && Input::GetGamepadButtonDown(b);
}

void ClickSound() {
  if (Sound_Controller* s = CurrentSounds()) s->_BtnSound();
}

// A binding number packs action and device: half of it is the action, an even number is the
// keyboard and an odd one the gamepad. So 6 is action 3 on the keyboard and 7 is action 3 on the
// gamepad.
DesktopAction ActionOf(int binding) { return static_cast<DesktopAction>(binding / 2); }
bindings::Device DeviceOf(int binding) {
  return binding % 2 == 0 ? bindings::Device::Keyboard : bindings::Device::Gamepad;
}
// Keyboard and gamepad codes are numbered separately, so a code can be named only together with
// its binding.
std::string BindName(int binding, int code) {
  return DeviceOf(binding) == bindings::Device::Keyboard ? KeyBindName(code) : PadBindName(code);
}

}  // namespace

void Options_Screen::Open() {
  gameObject()->SetActive(true);
  ShowPage(0);
}

// Capture ends here too; otherwise the screen would reopen still waiting for a key.
void Options_Screen::Close() {
  capturing_ = -1;
  gameObject()->SetActive(false);
}

void Options_Screen::OnEnable() { Refresh(); }

// Pages do not wrap: with 3 pages, asking for 3 shows page 2 and asking for -1 shows page 0.
// Changing page also drops a capture in progress.
void Options_Screen::ShowPage(int page) {
  const int count = static_cast<int>(pages.size());
  if (count == 0) return;
  page_ = std::clamp(page, 0, count - 1);
  capturing_ = -1;
  for (int i = 0; i < count; ++i) {
    if (GameObject* p = pages[i].get()) p->SetActive(i == page_);
    // There may be fewer tabs than pages; a page without a tab still shows.
    if (i < static_cast<int>(tabs.size()))
      if (ui::Image* t = tabs[i].get()) {
        t->color = i == page_ ? kTabShown : kTabHidden;
        // Dark ink on the orange of the tab shown, white on the others: both read at AA.
        for (ui::Text* caption : t->gameObject()->GetComponentsInChildren<ui::Text>())
          caption->color = i == page_ ? kTabShownInk : glm::vec4(1.0f);
      }
  }
  // PageRows filters by `page_`, so this has to come after the new page is set.
  const std::vector<int> shown = PageRows();
  focus_ = shown.empty() ? -1 : shown.front();
  if (ui::Text* s = status.get()) s->text.clear();
  Refresh();
  PlaceRing();
}

// A row with a negative page belongs to every page. The result holds indexes into `rows` in list
// order, which is also the order the focus moves in.
std::vector<int> Options_Screen::PageRows() const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[i].page == page_ || rows[i].page < 0) out.push_back(i);
  return out;
}

void Options_Screen::Increase(std::string key) { Step(key, 1); }
void Options_Screen::Decrease(std::string key) { Step(key, -1); }

void Options_Screen::Step(const std::string& key, int delta) {
  // An unknown key ends here, before the click sound.
  if (!options::Find(key)) return;
  ClickSound();
  options::Step(key, delta);
  Refresh();
}

void Options_Screen::StartBinding(int binding) {
  // There are two bindings per action, so the last valid number is twice the action count minus
  // one.
  if (binding < 0 || binding >= kDesktopActionCount * 2) return;
  ClickSound();
  capturing_ = binding;
  captureFrames_ = 0;
  // A binding can also be started without the focus on its row, so the focus is brought to the row
  // being bound.
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[i].kind == RowKind::Binding && rows[i].binding == binding) focus_ = i;
  PlaceRing();
  if (ui::Text* s = status.get()) {
    const bool pad = DeviceOf(binding) == bindings::Device::Gamepad;
    s->Compose(pad ? "Press a gamepad button for %s (Back or Escape: cancel)"
                   : "Press a key or mouse button for %s (Escape: cancel, Delete: none)",
               {std::string(DesktopActionCaption(ActionOf(binding)))});
  }
  Refresh();
}

// Ends the capture with `code` as the new binding. The number is copied and `capturing_` cleared
// first, because Refresh would otherwise go on showing "..." in the row.
void Options_Screen::Finish(int code) {
  const int binding = capturing_;
  capturing_ = -1;
  const DesktopAction action = ActionOf(binding);
  const std::optional<DesktopAction> other = bindings::Bind(action, DeviceOf(binding), code);
  if (ui::Text* s = status.get()) {
    std::vector<std::string> pieces{std::string(DesktopActionCaption(action)),
                                    BindName(binding, code)};
    // The action that had the key takes this one's old key, and the player is told so.
    if (other) {
      pieces.emplace_back(DesktopActionCaption(*other));
      // Read after Bind, so this names the key the other action has now, not the one it lost.
      pieces.push_back(BindName(binding, bindings::Get(*other, DeviceOf(binding))));
    }
    s->Compose(other ? "%s: %s; %s moved to %s" : "%s: %s", std::move(pieces));
  }
  Refresh();
}

void Options_Screen::ResetBindings() {
  ClickSound();
  bindings::ResetAll();
  if (ui::Text* s = status.get()) s->text = "Every control is back on its default key and button";
  Refresh();
}

void Options_Screen::EditTouchLayout() {
  TouchLayoutEditor* editor = touchEditor.get();
  if (!editor) return;
  ClickSound();
  capturing_ = -1;
  // The owner is set before the editor opens, so it is in place when Open runs.
  editor->owner = this;
  editor->Open();
}

void Options_Screen::ResetTouchLayout() {
  ClickSound();
  touch::Save(touch::Defaults());
  if (ui::Text* s = status.get()) s->text = "Every touch control is back in its place";
  Refresh();
}

void Options_Screen::Refresh() {
  for (const Row& r : rows) {
    ui::Text* value = r.value.get();
    if (r.kind == RowKind::Option) {
      if (value) value->text = options::Shown(r.key);
      const options::Spec* spec = options::Find(r.key);
      // The bar shows the value's place in its range: 4 in a range of 0 to 10 fills 0.4. An option
      // whose maximum is not above its minimum is skipped, which also avoids dividing by zero.
      if (ui::Image* bar = r.bar.get(); bar && spec && spec->max > spec->min)
        bar->set_fillAmount(static_cast<float>(options::Get(r.key) - spec->min) /
                            static_cast<float>(spec->max - spec->min));
    } else if (r.kind == RowKind::Binding && value) {
      value->text =
          r.binding == capturing_
              ? std::string("...")
              : BindName(r.binding, bindings::Get(ActionOf(r.binding), DeviceOf(r.binding)));
    }
  }
}

// Moves among the current page's rows and wraps at both ends. A focus that is not on the page
// counts as the first row before the step is added.
void Options_Screen::MoveFocus(int delta) {
  const std::vector<int> shown = PageRows();
  if (shown.empty()) return;
  auto at = std::find(shown.begin(), shown.end(), focus_);
  int index = at == shown.end() ? 0 : static_cast<int>(at - shown.begin());
  const int n = static_cast<int>(shown.size());
  // The remainder of a negative number is negative in C++, hence the added `n`: with 5 rows, index
  // 0 and delta -1 give -1, then 4.
  index = ((index + delta) % n + n) % n;
  focus_ = shown[index];
  PlaceRing();
}

// Left and right change an option's value but move between columns on a binding row; a command row
// ignores them.
void Options_Screen::SideStep(int delta) {
  if (focus_ < 0 || focus_ >= static_cast<int>(rows.size())) return;
  const Row& r = rows[focus_];
  if (r.kind == RowKind::Option)
    Step(r.key, delta);
  else if (r.kind == RowKind::Binding)
    MoveFocus(delta);  // between the key and the pad column
}

void Options_Screen::Confirm() {
  if (focus_ < 0 || focus_ >= static_cast<int>(rows.size())) return;
  const Row r = rows[focus_];
  switch (r.kind) {
    case RowKind::Option:
      // Confirming an option steps it up by one, the same as Increase.
      Step(r.key, 1);
      break;
    case RowKind::Binding:
      StartBinding(r.binding);
      break;
    case RowKind::Command:
      if (r.key == "Reset") {
        ResetBindings();
      } else if (r.key == "TouchLayout") {
        EditTouchLayout();
      } else if (r.key == "ResetTouchLayout") {
        ResetTouchLayout();
      } else if (r.key == "Back") {
        ClickSound();
        Close();
      }
      break;
  }
}

// During a capture the first Back only cancels it and keeps the old binding; the next one closes
// the screen.
void Options_Screen::Back() {
  if (capturing_ >= 0) {
    capturing_ = -1;
    if (ui::Text* s = status.get()) s->text = "Binding cancelled";
    Refresh();
    return;
  }
  ClickSound();
  Close();
}

// One ring serves all rows: it becomes a child of the focused row's object and is stretched over
// it. Without such an object it is hidden.
void Options_Screen::PlaceRing() {
  GameObject* ring = focusRing.get();
  if (!ring) return;
  GameObject* target =
      focus_ >= 0 && focus_ < static_cast<int>(rows.size()) ? rows[focus_].object.get() : nullptr;
  ring->SetActive(target != nullptr);
  if (!target) return;
  ring->transform()->SetParent(target->transform(), false);
  if (auto* rect = ring->GetComponent<ui::RectTransform>()) rect->Stretch();
}

void Options_Screen::Update() {
  // The editor has the keys while it is up.
  if (TouchLayoutEditor* e = touchEditor.get(); e && e->busy()) return;
  if (capturing_ >= 0)
    CaptureStep();
  else
    Navigate();
}

// Each direction is tested on its own, so several presses in one frame all act, in this order.
// Confirm and Back exclude each other, and Confirm wins.
void Options_Screen::Navigate() {
  const bool bindingPage = [&] {
    const std::vector<int> shown = PageRows();
    return std::any_of(shown.begin(), shown.end(),
                       [&](int i) { return rows[i].kind == RowKind::Binding; });
  }();
  // Key and pad rows of an action alternate in the list, so moving down from index 2 goes to 4,
  // the same column of the next action.
  const int rowStep = bindingPage ? 2 : 1;  // the bindings stand in two columns
  if (KeyDown(KeyCode::UpArrow) || PadDown(GamepadButton::DPadUp)) MoveFocus(-rowStep);
  if (KeyDown(KeyCode::DownArrow) || PadDown(GamepadButton::DPadDown)) MoveFocus(rowStep);
  if (KeyDown(KeyCode::LeftArrow) || PadDown(GamepadButton::DPadLeft)) SideStep(-1);
  if (KeyDown(KeyCode::RightArrow) || PadDown(GamepadButton::DPadRight)) SideStep(1);
  if (KeyDown(KeyCode::Q) || PadDown(GamepadButton::LeftShoulder)) ShowPage(page_ - 1);
  if (KeyDown(KeyCode::E) || PadDown(GamepadButton::RightShoulder)) ShowPage(page_ + 1);
  if (KeyDown(KeyCode::Return) || KeyDown(KeyCode::Space) || PadDown(GamepadButton::South))
    Confirm();
  else if (KeyDown(KeyCode::Escape) || KeyDown(KeyCode::Backspace) || PadDown(GamepadButton::East))
    Back();
}

// Cancelling is tested before anything is bound, so Escape cannot become a binding. East cancels
// only a keyboard capture and Back only a gamepad one, which leaves East free to be bound on the
// gamepad.
void Options_Screen::CaptureStep() {
  // The press that started the binding (Return, a click) is not taken as the new key.
  if (++captureFrames_ < 2) return;
  const bool pad = DeviceOf(capturing_) == bindings::Device::Gamepad;
  if (KeyDown(KeyCode::Escape) || (pad && PadDown(GamepadButton::Back)) ||
      (!pad && PadDown(GamepadButton::East)))
    return Back();
  if (!pad) {
    // Tested ahead of the key loop, which would otherwise bind Delete as an ordinary key.
    if (KeyDown(KeyCode::Delete)) return Finish(kNoBind);
    // Code 0 is left out; the lowest code newly pressed in this frame wins.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
      if (KeyDown(static_cast<KeyCode>(k))) return Finish(k);
    // Mouse buttons share the keyboard column; the offset `kMouseBind` turns button 2 into
    // `kMouseBind + 2`.
    for (int b = 0; b < 3; ++b)
      if (Input::GetMouseButtonDown(b)) return Finish(kMouseBind + b);
    return;
  }
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
    if (PadDown(static_cast<GamepadButton>(b))) return Finish(b);
  // Triggers are axes with no press event, so their position is compared instead: 0.6 binds,
  // exactly 0.5 does not. Buttons were tried first and win over a trigger.
  if (Input::gamepadConnected()) {
    if (Input::GetGamepadAxis(GamepadAxis::LeftTrigger) > kTriggerPressed)
      return Finish(kLeftTriggerBind);
    if (Input::GetGamepadAxis(GamepadAxis::RightTrigger) > kTriggerPressed)
      return Finish(kRightTriggerBind);
  }
}

// The page, the focus and the capture are described through getters alone; changing them goes
// through the operations, which keep ring and rows in step.
void Options_Screen::Describe(TypeBuilder<Options_Screen>& t) {
  t.Field("focusRing", &Options_Screen::focusRing)
      .Field("status", &Options_Screen::status)
      .Field("touchEditor", &Options_Screen::touchEditor)
      .Property("page", [](const Options_Screen& s) { return s.page(); })
      .Property("focused", [](const Options_Screen& s) { return s.focused(); })
      .Property("binding", [](const Options_Screen& s) { return s.binding(); })
      .Op("Open", &Options_Screen::Open)
      .Op("Close", &Options_Screen::Close)
      .Op("ShowPage", &Options_Screen::ShowPage)
      .Op("Increase", &Options_Screen::Increase)
      .Op("Decrease", &Options_Screen::Decrease)
      .Op("StartBinding", &Options_Screen::StartBinding)
      .Op("ResetBindings", &Options_Screen::ResetBindings)
      .Op("EditTouchLayout", &Options_Screen::EditTouchLayout)
      .Op("ResetTouchLayout", &Options_Screen::ResetTouchLayout)
      .Op("MoveFocus", &Options_Screen::MoveFocus)
      .Op("Confirm", &Options_Screen::Confirm)
      .Op("Back", &Options_Screen::Back)
      .Op("Refresh", &Options_Screen::Refresh);
}

RL_REGISTER(Options_Screen);

}  // namespace rl
