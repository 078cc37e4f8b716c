#pragma once
// The carousel behind the mission pictures and the store's weapon buttons: one panel of a list
// shows at a time, next and back step through it with a click, wrapping at both ends.
#include <vector>

#include "platform/game_object.h"

namespace rl::panel_carousel {

using Panels = std::vector<Ref<GameObject>>;

/// Shows the first panel and makes it the current one.
void ShowFirst(const Panels& panels, int& index);
/// Clicks, then shows the panel after `index` (after the last: the first).
void Next(const Panels& panels, int& index);
/// Clicks, then shows the panel before `index` (before the first: the last).
void Back(const Panels& panels, int& index);

}  // namespace rl::panel_carousel
