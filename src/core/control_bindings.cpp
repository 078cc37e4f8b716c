/*
 * Maps each desktop action to one key code and one pad code, held in Prefs under a key built from
 * device and action. Get is the single reading path: Load, Conflict and Bind go through it, so
 * they agree on defaults and on rejected codes. Bind and ResetAll call options::Touch once their
 * writes are done.
 */
#include "core/control_bindings.h"

#include "core/game_options.h"
#include "platform/input.h"
#include "platform/prefs.h"

namespace rl::bindings {

namespace {

int& Slot(DesktopBindings& b, DesktopAction a, Device d) {
  DesktopBinding& one = b[static_cast<int>(a)];
  return d == Device::Keyboard ? one.key : one.pad;
}

int Default(DesktopAction a, Device d) {
  DesktopBindings b = DefaultDesktopBindings();
  return Slot(b, a, d);
}

}  // namespace

std::string Key(DesktopAction action, Device device) {
  return std::string(options::kBindingPrefix) + (device == Device::Keyboard ? "key." : "pad.") +
         std::string(DesktopActionWord(action));
}

bool Bindable(Device device, int code) {
  // Code 0 is refused for a keyboard but accepted for a gamepad. The mouse range covers three
  // codes, from kMouseBind to kMouseBind + 2.
  if (device == Device::Keyboard)
    return (code > 0 && code < static_cast<int>(KeyCode::Count)) ||
           (code >= kMouseBind && code < kMouseBind + 3);
  return (code >= 0 && code < static_cast<int>(GamepadButton::Count)) || code == kLeftTriggerBind ||
         code == kRightTriggerBind;
}

int Get(DesktopAction action, Device device) {
  const int fallback = Default(action, device);
  const int stored = Prefs::GetInt(Key(action, device), fallback);
  // kNoBind is let through before the Bindable test, so a deliberately cleared action stays
  // cleared instead of returning to its default.
  return stored == kNoBind || Bindable(device, stored) ? stored : fallback;
}

DesktopBindings Load() {
  DesktopBindings b{};
  for (int i = 0; i < kDesktopActionCount; ++i) {
    const auto a = static_cast<DesktopAction>(i);
    b[i] = {Get(a, Device::Keyboard), Get(a, Device::Gamepad)};
  }
  return b;
}

std::optional<DesktopAction> Conflict(DesktopAction action, Device device, int code) {
  // Several actions may be unbound at once, so kNoBind never conflicts.
  if (code == kNoBind) return std::nullopt;
  for (int i = 0; i < kDesktopActionCount; ++i) {
    const auto other = static_cast<DesktopAction>(i);
    if (other != action && Get(other, device) == code) return other;
  }
  return std::nullopt;
}

std::optional<DesktopAction> Bind(DesktopAction action, Device device, int code) {
  if (code != kNoBind && !Bindable(device, code)) return std::nullopt;
  // Read before any write, as the swap needs the old code: with A on 5 and B on 7, binding A to 7
  // stores 5 for B, then 7 for A, and returns B.
  const int previous = Get(action, device);
  const std::optional<DesktopAction> other = Conflict(action, device, code);
  if (other) Prefs::SetInt(Key(*other, device), previous);
  Prefs::SetInt(Key(action, device), code);
  options::Touch();
  return other;
}

void ResetAll() {
  for (int i = 0; i < kDesktopActionCount; ++i)
    for (Device d : {Device::Keyboard, Device::Gamepad})
      Prefs::SetInt(Key(static_cast<DesktopAction>(i), d),
                    Default(static_cast<DesktopAction>(i), d));
  options::Touch();
}

}  // namespace rl::bindings
