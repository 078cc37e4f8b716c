/*
 * Runs each button press through the shared ButtonRoutine and, for "BACK", hides the dialog and
 * its popup.
 */
#include "store/video_screen.h"

#include "flow/button_routine.h"

namespace rl {

void Video_Screen::ButtonClicked(std::string name) { StartRoutine(butttonClick(std::move(name))); }

// The handler captures this, so the component must still exist when ButtonRoutine calls it.
Routine Video_Screen::butttonClick(std::string name) {
  return ButtonRoutine(std::move(name), [this](const std::string& n) {
    // Other names get the routine but close nothing.
    if (n != "BACK") return;
    gameObject()->SetActive(false);
    if (GameObject* popups = buy_PopUps.get()) popups->SetActive(false);
  });
}

void Video_Screen::Describe(TypeBuilder<Video_Screen>& t) {
  t.Field("Congrats_Text", &Video_Screen::Congrats_Text)
      .Field("Failed_Text", &Video_Screen::Failed_Text)
      .Field("buy_PopUps", &Video_Screen::buy_PopUps)
      .Field("placementId", &Video_Screen::placementId)
      .Op("ButtonClicked", &Video_Screen::ButtonClicked);
}

RL_REGISTER(Video_Screen);

}  // namespace rl
