#pragma once
// The way every menu, store and in-level panel reacts to a button: a click sound, a short wait
// of game time, then the action for the button's name. Each press runs its own routine, so two
// quick presses both act; while the time scale is 0 the action waits for time to run again.
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace rl {

/// Runs `act(name)` after `wait` seconds of scaled time, with the click sound first when
/// `click` is set and a sound controller is registered.
Routine ButtonRoutine(std::string name, std::function<void(const std::string&)> act,
                      double wait = 0.1, bool click = true);

/// The plainest carrier of the routine: its panels only click and wait.
class BaseUI : public Component {
  RL_COMPONENT(BaseUI)
 public:
  /// Starts butttonClick with that name and returns at once.
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);
  static void Describe(TypeBuilder<BaseUI>& t);
};

}  // namespace rl
