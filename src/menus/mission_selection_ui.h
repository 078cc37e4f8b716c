#pragma once
// The mission list: open missions lead to level selection, a locked one can be opened for
// gold, and a popup tells how it went.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Text;
}  // namespace ui

/// One mission's entry; mission number = index + 1.
struct Missions_Meta {
  RL_RECORD(Missions_Meta)
  /// The mission's button.
  Ref<GameObject> ref_mission;
  /// Shown over a locked mission.
  Ref<GameObject> ref_lockImg;
  /// Shown instead of the lock once the mission is open.
  Ref<GameObject> ref_openImg;
  bool is_Available = false;
  /// Gold that opens the mission.
  int price = 0;
  static void Describe(TypeBuilder<Missions_Meta>& t);
};

class Mission_SelectionUI : public Component {
  RL_COMPONENT(Mission_SelectionUI)
 public:
  int availableMissions = 0;
  Ref<GameObject> ref_popUP;
  Ref<ui::Text> ref_heading;
  Ref<ui::Text> ref_msg;
  std::vector<Missions_Meta> ref_total_missions;

  /// Reads the number of open missions, never more than there are.
  void Awake() override;
  /// Registers, tells the controller the mission count and applies the open missions.
  void Start() override;
  void OnEnable() override;

  /// The shared button routine for mission `missionNO` (from 1).
  void ButtonClicked(int missionNO);
  Routine BasicButtonClicked(int missionNO);
  /// Clicks at once and closes the popup.
  void Disable_POPUP();
  /// Opens exactly the first `availableMissions` missions; the others show their lock.
  void unlockedMisssions();

  static void Describe(TypeBuilder<Mission_SelectionUI>& t);

 private:
  void MissionPressed(int missionNO);
  void Popup(const char* heading, const char* message);
};

}  // namespace rl
