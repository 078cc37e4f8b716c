#include "flow/button_routine.h"

#include "core/sound_controller_hooks.h"

namespace rl {

Routine ButtonRoutine(std::string name, std::function<void(const std::string&)> act, double wait,
                      bool click) {
  if (click)
    if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->_BtnSound();
  co_await WaitGameSeconds(wait);
  if (act) act(name);
}

void BaseUI::ButtonClicked(std::string name) { StartRoutine(butttonClick(std::move(name))); }

Routine BaseUI::butttonClick(std::string name) {
  // No name has an action here; the panels that derive from this one only click and wait.
  return ButtonRoutine(std::move(name), nullptr);
}

void BaseUI::Describe(TypeBuilder<BaseUI>& t) { t.Op("ButtonClicked", &BaseUI::ButtonClicked); }

RL_REGISTER(BaseUI);

}  // namespace rl
