#pragma once
// Level selection (screen 2): the levels of the selected mission, of which the open ones can be
// picked; a free-gold video; "Next" goes on to the store on the way into the level.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Text;
}  // namespace ui

/// One level's entry; level number = index + 1.
struct Levels_Meta {
  RL_RECORD(Levels_Meta)
  /// The level's button (disabled while the level is locked).
  Ref<GameObject> ref_level;
  Ref<GameObject> ref_lockImg;
  /// The selection marker; carries an image.
  Ref<GameObject> ref_SelectedImg;
  /// Shown on a level already completed (one below the highest open level).
  Ref<GameObject> ref_doneImg;
  static void Describe(TypeBuilder<Levels_Meta>& t);
};

/// What a level pays, as the level screen can describe it.
struct Level_Reward_Texts {
  RL_RECORD(Level_Reward_Texts)
  std::string Name;
  std::string L_Gold_Reward;
  std::string L_Cash_Reward;
  std::string L_Reward_Description;
  static void Describe(TypeBuilder<Level_Reward_Texts>& t);
};

class Level_SelectionUI : public Component {
  RL_COMPONENT(Level_SelectionUI)
 public:
  /// Sprite put on the chosen level's marker.
  std::string ClickedSprite;
  Ref<GameObject> LoadingScreen;
  std::vector<Levels_Meta> ref_total_levels;
  std::vector<Level_Reward_Texts> Rewarded_Texts;
  int availableLevels = 0;
  int selectedMission = 0;
  int LevelClicked = 0;
  int pre_level_Cliked = 0;
  int current_level_Cliked = 0;
  Ref<ui::Text> Level_Gold_Reward;
  Ref<ui::Text> Level_Cash_Reward;
  Ref<ui::Text> Level_Reward_Description;
  Ref<GameObject> ref_unlock_levelBtn;

  /// Preselects the highest open level of the selected mission and registers.
  void Awake() override;
  void Start() override;
  /// Pays completed videos while showing; shows the selected mission's open levels.
  void OnEnable() override;
  void OnDisable() override;

  /// The shared button routine for level `levelNO` (from 1).
  void ButtonClicked(int levelNO);
  Routine LevelButtonClicked(int levelNO);
  /// The shared button routine for the screen's other buttons: only "Next" acts.
  void BasicButtonClick(std::string name);
  Routine BasicButtonClicked(std::string name);
  /// Moves the selection marker to level `levelno` (past the end: the last level).
  void changeSprite(int levelno);
  /// Open levels of a mission as stored, default 1.
  int getAvailableLevels(int selectedMission);
  /// Enables exactly the first `availableLevels` level buttons; the others show their lock.
  void unlockedLevels();
  /// The free-gold button: asks for a rewarded video.
  void EarnCoins();
  /// Pays a completed video: 500 gold.
  void GetReward();

  static void Describe(TypeBuilder<Level_SelectionUI>& t);

 private:
  Levels_Meta* Entry(int levelno);
};

}  // namespace rl
