/*
 * Runs the mission list: it shows each entry as locked or open and answers a press by going on to
 * level selection or by selling the mission for gold. Awake has to set `availableMissions` before
 * Start applies it to the entries. From then on an entry's `is_Available` decides which way a
 * press goes. A press passes through the shared button routine to MissionPressed, and a purchase
 * attempt ends in the popup.
 */
#include "menus/mission_selection_ui.h"

#include <algorithm>
#include <string>

#include "core/game_controller.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "core/sound_controller_hooks.h"
#include "core/stored_counts.h"
#include "flow/button_routine.h"
#include "menus/current_screens.h"
#include "menus/ui_screens.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/current_wallet.h"
#include "store/store_inventory.h"

namespace rl {

void Missions_Meta::Describe(TypeBuilder<Missions_Meta>& t) {
  t.Field("ref_mission", &Missions_Meta::ref_mission)
      .Field("ref_lockImg", &Missions_Meta::ref_lockImg)
      .Field("ref_openImg", &Missions_Meta::ref_openImg)
      .Field("is_Available", &Missions_Meta::is_Available)
      .Field("price", &Missions_Meta::price);
}

// The list size is the upper limit: with 5 entries a stored 8 gives 5, and an empty list gives 0
// although the read itself yields at least 1.
void Mission_SelectionUI::Awake() {
  // Mission 1 is always open: a stored count below 1 reads as 1.
  availableMissions = std::min(stored_counts::ReadAtLeast(pref_keys::kUnlockedMissions, 1, 1),
                               static_cast<int>(ref_total_missions.size()));
}

void Mission_SelectionUI::Start() {
  Game_Controller* gc = Game_Controller::Instance();
  gc->ref_Mission_SelectionUI = this;
  gc->totalMissions = static_cast<int>(ref_total_missions.size());
  unlockedMisssions();
}

// A popup left open when the screen was hidden does not come back with it.
void Mission_SelectionUI::OnEnable() {
  if (GameObject* popup = ref_popUP.get()) popup->SetActive(false);
}

// With `availableMissions` at 2, indexes 0 and 1 (missions 1 and 2) open and index 2 onward show
// the lock. The buttons themselves are left alone, because a locked mission is bought by pressing
// it.
void Mission_SelectionUI::unlockedMisssions() {
  for (size_t i = 0; i < ref_total_missions.size(); ++i) {
    Missions_Meta& m = ref_total_missions[i];
    m.is_Available = static_cast<int>(i) < availableMissions;
    if (GameObject* lock = m.ref_lockImg.get()) lock->SetActive(!m.is_Available);
    if (GameObject* open = m.ref_openImg.get()) open->SetActive(m.is_Available);
  }
}

void Mission_SelectionUI::ButtonClicked(int missionNO) {
  StartRoutine(BasicButtonClicked(missionNO));
}

Routine Mission_SelectionUI::BasicButtonClicked(int missionNO) {
  return ButtonRoutine(std::to_string(missionNO),
                       [this, missionNO](const std::string&) { MissionPressed(missionNO); });
}

void Mission_SelectionUI::MissionPressed(int missionNO) {
  // Checked before the list is indexed: with 4 entries, 0 and 5 are turned away, while 4 uses
  // index 3.
  if (missionNO < 1 || missionNO > static_cast<int>(ref_total_missions.size())) {
    log::Warnf("Mission_SelectionUI on '", gameObject()->path(), "': there is no mission ",
               missionNO, " (missions are 1 to ", ref_total_missions.size(), ")");
    return;
  }
  Missions_Meta& mission = ref_total_missions[missionNO - 1];
  Game_Controller* gc = Game_Controller::Instance();
  if (mission.is_Available) {
    // Stored before the screen changes, because level selection reads the selected mission when it
    // is enabled.
    gc->selected_Mission = missionNO;
    if (UIScreens* screens = CurrentScreens()) screens->setScreen(2);
    return;
  }
  Store_Inventroy* wallet = CurrentWallet();
  if (!wallet) {
    log::Warnf("Mission_SelectionUI on '", gameObject()->path(),
               "': no wallet registered, mission ", missionNO, " stays locked");
    return;
  }
  // On a refusal the entry stays locked, and neither the gold nor the unlock call is made.
  if (wallet->isValidPurchase(mission.price)) {
    // With the flag set, the next press takes the open branch above and does not charge again.
    mission.is_Available = true;
    if (GameObject* lock = mission.ref_lockImg.get()) lock->SetActive(false);
    if (GameObject* open = mission.ref_openImg.get()) open->SetActive(true);
    wallet->Consume_Total_Gold(mission.price);
    gc->unlockMissionNO(missionNO);
    Popup("Congratulation", "You have successfully unlocked the next Mission.");
  } else {
    Popup("Not enough Coins", "Go to sotre and purchase some Coins.");
  }
}

// Each part is optional. The texts are set before the popup is shown, so it does not appear with
// the previous message.
void Mission_SelectionUI::Popup(const char* heading, const char* message) {
  if (ui::Text* h = ref_heading.get()) h->text = heading;
  if (ui::Text* m = ref_msg.get()) m->text = message;
  if (GameObject* popup = ref_popUP.get()) popup->SetActive(true);
}

void Mission_SelectionUI::Disable_POPUP() {
  if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->_BtnSound();
  if (GameObject* popup = ref_popUP.get()) popup->SetActive(false);
}

void Mission_SelectionUI::Describe(TypeBuilder<Mission_SelectionUI>& t) {
  t.Field("availableMissions", &Mission_SelectionUI::availableMissions)
      .Field("ref_popUP", &Mission_SelectionUI::ref_popUP)
      .Field("ref_heading", &Mission_SelectionUI::ref_heading)
      .Field("ref_msg", &Mission_SelectionUI::ref_msg)
      .Field("ref_total_missions", &Mission_SelectionUI::ref_total_missions)
      .Op("ButtonClicked", &Mission_SelectionUI::ButtonClicked)
      .Op("Disable_POPUP", &Mission_SelectionUI::Disable_POPUP)
      .Op("unlockedMisssions", &Mission_SelectionUI::unlockedMisssions);
}

RL_REGISTER(Mission_SelectionUI);
static const bool kMissionScreenFieldDescribed =
    DescribeLateField("ref_Mission_SelectionUI", &Game_Controller::ref_Mission_SelectionUI);

}  // namespace rl
