#pragma once
// The game controller: the selected mission and level, the mission and level counts, one
// reference per major component of the current scene, and the progression rules.
#include <string_view>
#include <vector>

#include "core/singleton.h"

namespace rl {

// Components of later subsystems (and of the FPS kit) that register themselves here.
class WeaponsHandler;
class UIController;
class RotatingExample;
class Tutorial_Act;
class Scene_Controller;
class NPCRegistry;
class Sound_Controller;
class Constants;
class UIScreens;
class Mission_SelectionUI;
class Camera_CrossAlerter;
class Level_SelectionUI;
class Store_Inventroy;
class Store_ScreenUI;
class MainMenuUI;
class TopBarUI;
class UI_helpingHand;
class UI_Controller;
class GamePlayCanvasPanel;

/// The process-wide game controller. Components store themselves into their ref_ field when
/// they are created or start; the controller never creates them. A reference to a component of
/// an unloaded scene tests false, so callers test for presence.
class Game_Controller : public Singleton<Game_Controller> {
  RL_COMPONENT(Game_Controller)
 public:
  // Only the fields whose types are complete here are described below; the component that owns
  // each other type describes its field from its own .cpp (DescribeLateField).
  Ref<WeaponsHandler> ref_weaponsHandler;
  Ref<UIController> ref_UIController;
  Ref<RotatingExample> ref_RotatingExample;
  Ref<Tutorial_Act> ref_gameFailedVideo;
  Ref<Scene_Controller> ref_Scene_Controller;
  Ref<NPCRegistry> ref_NPCRegistry;
  Ref<Sound_Controller> ref_soundController;
  Ref<Constants> ref_Constants;
  Ref<UIScreens> ref_UIScreens;
  Ref<Mission_SelectionUI> ref_Mission_SelectionUI;
  Ref<Camera_CrossAlerter> ref_Camera_CrossAlerter;
  Ref<Level_SelectionUI> ref_Level_SelectionUI;
  Ref<Store_Inventroy> ref_Store_Inventory;
  Ref<Store_ScreenUI> ref_Store_ScreenUI;
  Ref<MainMenuUI> ref_MainMenuUI;
  Ref<TopBarUI> ref_TopBarUI;
  Ref<UI_helpingHand> ref_UIHelpingHand;
  int totalMissions = 0;
  int totalLevels = 0;
  int selected_Mission = 1;
  int selected_Level = 1;
  Ref<UI_Controller> ref_UI_Controller;  // never set: the control panel registers in Game_Controls
  int total_Guns = 5;
  int default_gun = 1;
  int active_Car_no = 0;
  int active_weapon_no = 0;
  bool showLevelScreen = false;
  Ref<GamePlayCanvasPanel> ref_GamePlayCanvas;

  /// Selects the stored "LevelSelected" level.
  void Awake() override;

  /// Open missions: stored "UnlockedMissions", default 1.
  int getAailableMissions();
  /// `totalMissions`.
  int getTotalMissions();
  /// Open levels of the selected mission (default 1), capped at `totalLevels`.
  int getAvailableLevels();
  /// `totalLevels`.
  int getTotalLevels();
  /// Opens one more mission, never more than there are missions.
  void unlockNextMission();
  /// Opens missions 1 to `missionNumber` (a mission bought with gold).
  void unlockMissionNO(int missionNumber);
  /// Opens one more level of the selected mission, at most 20, whatever the mission's size.
  void unlock_Level_Via_video();
  /// The completion rule: what finishing the selected level of the selected mission opens.
  void unlockNextLevel();

  /// Every field name in declaration order (for fields described late).
  static const std::vector<std::string_view>& FieldOrder();
  static void Describe(TypeBuilder<Game_Controller>& t);

 private:
  /// The cap of unlockNextMission: how many missions there are, or -1 when unknown.
  int missionCount() const;
};

}  // namespace rl
