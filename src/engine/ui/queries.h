#pragma once
// What the scenario driver asks the interface: the buttons on screen, the
// control behind an action, the string a text shows, the look areas.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace rl::ui {

/// One pressable control as the driver lists it.
struct ControlInfo {
  std::string path;    ///< the control's object path
  std::string action;  ///< see ListedAction
  bool interactable = false;
  Selectable* control = nullptr;
};

/// Every shown button and toggle (enabled, on an active object under an
/// active canvas), top-most first.
std::vector<ControlInfo> ListButtons();

/// The action a control is listed under: its first click binding, else its
/// first pointer-down binding (a toggle: its first value-changed binding);
/// empty when it calls no game operation.
std::string ListedAction(const Selectable& control);

/// Actions compared the way they are written: spaces outside quotes do not count.
std::string NormalizeAction(std::string_view action);

/// Whether one of the control's pointer-down or click bindings (a toggle's
/// value-changed ones) is this action.
bool ControlCalls(const Selectable& control, std::string_view action);

/// The first shown control, top-most first, whose pointer-down or click
/// binding is the action; with requireInteractable, the first interactable one.
Selectable* FindControlByAction(std::string_view action, bool requireInteractable = true);

/// What a pointer on this object would press: the nearest pointer handler on
/// it or above it, or null.
Component* ControlOf(GameObject* object);

/// The string the first Text on the object (else the first active one under
/// it) shows, tags of a rich text dropped; nullopt when there is none.
std::optional<std::string> ShownText(const GameObject* object);

/// Touch areas taking fingers now (enabled, on active objects), oldest first.
std::vector<TouchArea*> ActiveTouchAreas();

}  // namespace rl::ui
