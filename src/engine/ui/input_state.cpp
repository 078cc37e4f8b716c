/*
 * Turns raw input events, queued whenever a backend sends them, into a state that holds still for
 * one frame. The Inject methods check ids and append to one queue; BeginFrame clears the last
 * frame's edges and deltas, then offers each event to Apply in order and keeps the refused ones
 * for the next frame. The static rl::Input functions read whichever InputState was last made
 * current, so BeginFrame must run on that object before the frame's readers do. The end of the
 * file maps key codes to names and back.
 */
#include "engine/ui/input_state.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <string>

namespace rl {
namespace {

// Not owned. The destructor clears it, so a state that dies while current leaves rl::Input reading
// the empty one and not a dangling pointer.
InputState* g_current = nullptr;

// Never made current: what rl::Input reads when no backend runs.
InputState& EmptyState() {
  static InputState empty;
  return empty;
}

bool Contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

InputState::InputState() = default;

InputState::~InputState() {
  if (g_current == this) g_current = nullptr;
}

InputState& InputState::Current() { return g_current ? *g_current : EmptyState(); }

void InputState::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- feed

void InputState::InjectTouch(int fingerId, TouchAction action, glm::vec2 position) {
  // Touch events are the ones that use the action; the other kinds fill that field with Move,
  // which Apply ignores for them.
  queue_.push_back({Kind::Touch, fingerId, false, action, position});
}
void InputState::InjectKey(KeyCode key, bool down) {
  // The range checks belong here, because Apply uses the id as an array index without looking at
  // it again.
  if (key == KeyCode::None || key >= KeyCode::Count) return;
  queue_.push_back({Kind::Key, static_cast<int>(key), down, TouchAction::Move, {}});
}
void InputState::InjectMouseMove(glm::vec2 position) {
  queue_.push_back({Kind::MouseMove, 0, false, TouchAction::Move, position});
}
void InputState::InjectMouseButton(int button, bool down) {
  if (!ValidButton(button)) return;
  queue_.push_back({Kind::MouseButton, button, down, TouchAction::Move, {}});
}
void InputState::InjectMouseWheel(glm::vec2 delta) {
  queue_.push_back({Kind::Wheel, 0, false, TouchAction::Move, delta});
}
void InputState::InjectGamepadAxis(GamepadAxis axis, float value) {
  if (axis >= GamepadAxis::Count) return;
  // The value travels in the x of the event's vector and is clamped when applied.
  queue_.push_back({Kind::PadAxis, static_cast<int>(axis), false, TouchAction::Move, {value, 0}});
}
void InputState::InjectGamepadButton(GamepadButton button, bool down) {
  if (button >= GamepadButton::Count) return;
  queue_.push_back({Kind::PadButton, static_cast<int>(button), down, TouchAction::Move, {}});
}

// Releases go through the queue instead of clearing the held bits, so that readers still get the
// up edges and the Ended phases in the next frame. Touches that have already ended are skipped,
// since BeginFrame is about to drop them.
void InputState::ReleaseAll() {
  for (size_t k = 0; k < kKeys; ++k)
    if (keyHeld_[k]) InjectKey(static_cast<KeyCode>(k), false);
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouseHeld_[b]) InjectMouseButton(b, false);
  for (size_t b = 0; b < kPadButtons; ++b)
    if (padHeld_[b]) InjectGamepadButton(static_cast<GamepadButton>(b), false);
  for (const Touch& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      InjectTouch(t.fingerId, TouchAction::Up, t.position);
}

void InputState::InjectFocus(bool focused) {
  queue_.push_back({Kind::Focus, 0, focused, TouchAction::Move, {}});
}

// ---------------------------------------------------------------- frame

void InputState::BeginFrame() {
  // Only the edges are cleared. The held bits carry over, and change when an event says so.
  keyDown_.reset(), keyUp_.reset(), keyEdged_.reset();
  mouseDown_.reset(), mouseUp_.reset(), mouseEdged_.reset();
  padDown_.reset(), padUp_.reset(), padEdged_.reset();
  wheel_ = {0.0f, 0.0f};
  focusLost_ = focusEdged_ = false;
  // Taken before any event is applied, so that mouseDelta covers all of the frame's moves: from x
  // 10 by way of 15 to 25 gives 15.
  mouseBefore_ = mouse_;
  // An ended touch stays in the list for the one frame that reports it and is removed here, before
  // its finger id can go down again.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.deltaPosition = {0.0f, 0.0f};
    t.phase = TouchPhase::Stationary;
  }
  // Both lists must be emptied before the queue is replayed, or fingers held back last frame would
  // be held back again.
  touchTouched_.clear();
  touchBlocked_.clear();

  // Refused events keep their order and end up ahead of whatever is injected after this call.
  std::vector<Event> later;
  for (const Event& e : queue_)
    if (!Apply(e)) later.push_back(e);
  queue_.swap(later);

  // Runs after all events, so moves that cancel out leave the touch Stationary. Began and Ended
  // are not overwritten.
  for (Touch& t : touches_)
    if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f))
      t.phase = TouchPhase::Moved;
}

template <size_t N>
bool InputState::ApplyEdge(size_t i, bool down, std::bitset<N>& held, std::bitset<N>& pressed,
                           std::bitset<N>& released, std::bitset<N>& edged) {
  // This test comes before the repeat test, so that events of one key stay in order. Press,
  // release, press in one batch gives down, up and down edges in three successive frames.
  if (edged[i]) return false;        // one edge per frame: the rest waits
  if (down == held[i]) return true;  // key repeat, or a release of something not held
  held[i] = down;
  (down ? pressed : released)[i] = true;
  edged[i] = true;
  return true;
}

bool InputState::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::Touch:
      return ApplyTouch(e);
    case Kind::Key:
      return ApplyEdge(static_cast<size_t>(e.id), e.down, keyHeld_, keyDown_, keyUp_, keyEdged_);
    case Kind::MouseButton:
      return ApplyEdge(static_cast<size_t>(e.id), e.down, mouseHeld_, mouseDown_, mouseUp_,
                       mouseEdged_);
    case Kind::PadButton:
      return ApplyEdge(static_cast<size_t>(e.id), e.down, padHeld_, padDown_, padUp_, padEdged_);
    case Kind::Focus:
      // One change per frame, so that a loss and a regain fed together are
      // both seen.
      if (e.down == focused_) return true;
      if (focusEdged_) return false;
      focused_ = e.down;
      focusLost_ = !e.down;
      focusEdged_ = true;
      return true;
    case Kind::MouseMove:
      // The last position of the frame wins, whereas wheel steps add up: two of (0, 1) read as (0,
      // 2).
      mouse_ = e.v;
      mouseSeen_ = true;
      return true;
    case Kind::Wheel:
      wheel_ += e.v;
      return true;
    case Kind::PadAxis:
      padAxes_[e.id] = std::clamp(e.v.x, -1.0f, 1.0f);
      return true;
  }
  return true;
}

bool InputState::ApplyTouch(const Event& e) {
  // Once one event of a finger waits, its later ones must wait too, or they would overtake it.
  // Down, move and up fed together show as Began, then Moved if the position changed, then Ended,
  // in three frames.
  if (Contains(touchBlocked_, e.id)) return false;
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == e.id; });
  if (e.action == TouchAction::Down && it == touches_.end()) {
    Touch t;
    t.fingerId = e.id;
    t.position = t.startPosition = e.v;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
    // Blocking right after the press gives Began a frame of its own.
    touchBlocked_.push_back(e.id);
    return true;
  }
  if (it == touches_.end()) return true;  // a move or release of a finger we never saw go down
  if (e.action == TouchAction::Up) {
    // A release after a move in the same frame waits, so that the move is
    // seen in a frame of its own while the finger is still down.
    if (Contains(touchTouched_, e.id)) {
      // Also holds back a new press with the same finger id queued behind this release.
      touchBlocked_.push_back(e.id);
      return false;
    }
    // The delta is summed from the old position, so it must be updated before the position is
    // overwritten.
    it->deltaPosition += e.v - it->position;
    it->position = e.v;
    it->phase = TouchPhase::Ended;
    touchBlocked_.push_back(e.id);
    return true;
  }
  // Move (or a repeated down, which is the same).
  it->deltaPosition += e.v - it->position;
  it->position = e.v;
  if (!Contains(touchTouched_, e.id)) touchTouched_.push_back(e.id);
  return true;
}

float InputState::gamepadAxis(GamepadAxis a) const {
  return a < GamepadAxis::Count ? padAxes_[static_cast<size_t>(a)] : 0.0f;
}

// ---------------------------------------------------------------- rl::Input

bool Input::GetKey(KeyCode key) { return InputState::Current().key(key); }
bool Input::GetKeyDown(KeyCode key) { return InputState::Current().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return InputState::Current().keyUp(key); }
bool Input::anyKey() { return InputState::Current().anyKey(); }
bool Input::anyKeyDown() { return InputState::Current().anyKeyDown(); }
bool Input::GetMouseButton(int b) { return InputState::Current().mouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return InputState::Current().mouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return InputState::Current().mouseButtonUp(b); }
glm::vec2 Input::mousePosition() { return InputState::Current().mousePosition(); }
glm::vec2 Input::mouseDelta() { return InputState::Current().mouseDelta(); }
glm::vec2 Input::mouseScrollDelta() { return InputState::Current().mouseScrollDelta(); }
int Input::touchCount() { return static_cast<int>(InputState::Current().touches().size()); }
// Returns a copy, which stays as it is when the next BeginFrame changes the list.
Touch Input::GetTouch(int index) {
  const auto& t = InputState::Current().touches();
  assert(index >= 0 && index < static_cast<int>(t.size()) &&
         "Input::GetTouch: index out of range; check Input::touchCount() first");
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return InputState::Current().touches(); }
bool Input::gamepadConnected() { return InputState::Current().gamepadConnected(); }
bool Input::hasFocus() { return InputState::Current().focused(); }
bool Input::focusLost() { return InputState::Current().focusLost(); }
float Input::GetGamepadAxis(GamepadAxis a) { return InputState::Current().gamepadAxis(a); }
bool Input::GetGamepadButton(GamepadButton b) { return InputState::Current().gamepadButton(b); }
bool Input::GetGamepadButtonDown(GamepadButton b) {
  return InputState::Current().gamepadButtonDown(b);
}
bool Input::GetGamepadButtonUp(GamepadButton b) { return InputState::Current().gamepadButtonUp(b); }

// ---------------------------------------------------------------- key names

namespace {

// Built once, on first use, and indexed by key code. The loops rely on the letters, the digits and
// F1 to F12 each being consecutive in KeyCode.
const std::array<std::string, static_cast<size_t>(KeyCode::Count)>& KeyNames() {
  static const auto names = [] {
    std::array<std::string, static_cast<size_t>(KeyCode::Count)> n;
    n[0] = "None";
    for (int i = 0; i < 26; ++i)
      n[static_cast<size_t>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i)
      n[static_cast<size_t>(KeyCode::Alpha0) + i] = std::string("Alpha").append(std::to_string(i));
    const char* rest[] = {"Escape",      "Return",       "Space",     "Tab",
                          "Backspace",   "Delete",       "UpArrow",   "DownArrow",
                          "LeftArrow",   "RightArrow",   "LeftShift", "RightShift",
                          "LeftControl", "RightControl", "LeftAlt",   "RightAlt"};
    // The names above must stand in the enum's order from Escape on, as they are assigned by
    // position alone.
    size_t k = static_cast<size_t>(KeyCode::Escape);
    for (const char* r : rest) n[k++] = r;
    for (int i = 1; i <= 12; ++i)
      n[static_cast<size_t>(KeyCode::F1) + i - 1] = std::string("F").append(std::to_string(i));
    return n;
  }();
  return names;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// The view points into the static table, so it stays valid after the call. A code out of range
// reads as "None".
std::string_view KeyName(KeyCode key) {
  size_t i = static_cast<size_t>(key);
  return i < KeyNames().size() ? std::string_view(KeyNames()[i]) : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto& names = KeyNames();
  // Starts at 1, so the name "None" gives no key and not KeyCode::None.
  for (size_t i = 1; i < names.size(); ++i)
    if (SameLetters(names[i], name)) return static_cast<KeyCode>(i);
  if (SameLetters(name, "Back")) return KeyCode::Escape;  // the phone's back key
  if (SameLetters(name, "Enter")) return KeyCode::Return;
  // A bare digit stands for its Alpha key: "7" gives Alpha7.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<size_t>(KeyCode::Alpha0) + (name[0] - '0'));
  return std::nullopt;
}

}  // namespace rl
