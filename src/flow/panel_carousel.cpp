/*
 * Steps a caller-owned index through a list and switches only the panels that the step touches.
 * ShowFirst does not hide the other panels, and Next and Back trust the index to name the visible
 * one, so callers must not change it separately.
 */
#include "flow/panel_carousel.h"

#include "core/sound_controller_hooks.h"

namespace rl::panel_carousel {

namespace {

void Click() {
  if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->_BtnSound();
}

void Show(const Panels& panels, int i, bool on) {
  if (i < 0 || i >= static_cast<int>(panels.size())) return;
  if (GameObject* panel = panels[i].get()) panel->SetActive(on);
}

}  // namespace

void ShowFirst(const Panels& panels, int& index) {
  index = 0;
  Show(panels, 0, true);
}

void Next(const Panels& panels, int& index) {
  Click();
  const int n = static_cast<int>(panels.size());
  if (n == 0) return;
  // With three panels, index 2 becomes 3, wraps to 0, hides panel 2 and shows panel 0.
  if (++index > n - 1) {
    index = 0;
    Show(panels, n - 1,
         false);  // with one panel this hides panel 0 and the next line shows it again
    Show(panels, 0, true);
  } else {
    Show(panels, index, true);
    Show(panels, index - 1, false);
  }
}

void Back(const Panels& panels, int& index) {
  Click();
  const int n = static_cast<int>(panels.size());
  if (n == 0) return;
  if (--index < 0) index = n - 1;
  // With one panel, index 0 becomes -1 and then 0 again; hiding before showing leaves that panel
  // visible.
  if (index == n - 1) {
    Show(panels, 0, false);
    Show(panels, n - 1, true);
  } else {
    Show(panels, index + 1, false);
    Show(panels, index, true);
  }
}

}  // namespace rl::panel_carousel
