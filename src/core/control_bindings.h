#pragma once
// The player's bindings of the desktop actions, kept in the preference store: one key per
// action and device, "rl.bind.key.<action>" (a keyboard key or mouse button) and
// "rl.bind.pad.<action>" (a gamepad button or trigger), absent for the default. Values use the
// kit's binding codes (kit/desktop/desktop_controls.h).
#include <optional>
#include <string>

#include "kit/desktop/desktop_controls.h"

namespace rl::bindings {

enum class Device { Keyboard, Gamepad };

std::string Key(DesktopAction action, Device device);
/// The stored bindings over the defaults; a stored code that is no key or button is ignored.
DesktopBindings Load();
/// The binding code of one action (stored or default).
int Get(DesktopAction action, Device device);
/// The action other than `action` that already uses `code` on that device, if any.
std::optional<DesktopAction> Conflict(DesktopAction action, Device device, int code);
/// Binds `code` to `action`. An action that had it takes `action`'s previous code instead (a
/// swap), so no two actions share a key and none is left without one; that action is returned.
std::optional<DesktopAction> Bind(DesktopAction action, Device device, int code);
/// Every action back on its default key and button.
void ResetAll();
/// True for a code that can be bound on that device.
bool Bindable(Device device, int code);

}  // namespace rl::bindings
