#pragma once
// The level-complete tally: opens the next level, counts six lines up on screen, pays each a
// partly random gold reward, adds their sum to the wallet once and shows the panel's buttons.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Canvas;
class Text;
}  // namespace ui
class AudioSource;

class GameCompletePanel : public Component {
  RL_COMPONENT(GameCompletePanel)
 public:
  Ref<ui::Canvas> mainCanvas;
  Ref<ui::Text> savedTimeInMinutes;
  Ref<ui::Text> savedTimeInSeconds;
  Ref<ui::Text> healthSaved;
  Ref<ui::Text> savedBullet;
  Ref<ui::Text> enemiesKilled;
  Ref<ui::Text> headShot;
  Ref<ui::Text> longestShot;
  Ref<ui::Text> savedTime_Reward;
  Ref<ui::Text> healthSaved_Reward;
  Ref<ui::Text> savedBullet_Reward;
  Ref<ui::Text> enemiesKilled_Reward;
  Ref<ui::Text> headShot_Reward;
  Ref<ui::Text> longestShot_Reward;
  Ref<ui::Text> total_Reward;
  Ref<GameObject> buttons;
  /// The saved time as the player reads it, MM:SS, following the two halves above (which keep
  /// their own texts).
  Ref<ui::Text> savedTimeShown;
  int enemyKilled_Count = 0;
  int headShot_Count = 0;
  float longestShot_Count = 0.0f;
  int saveBullet_Count = 0;
  float saveTime_Count = 0.0f;
  float healthSaveed_Count = 0.0f;
  int totalReward_Count = 0;
  float minutes = 0.0f;
  float seconds = 0.0f;
  /// Lines finished so far (0..6); the payout happens at the sixth.
  int counter = 0;
  int temp1 = 0, temp2 = 0, temp3 = 0, temp4 = 0, temp5 = 0, temp6 = 0;
  Ref<AudioSource> ref_audio;

  /// Opens the next level, every time the panel is shown.
  void OnEnable() override;
  /// The first time it is shown: the completion sound and the six lines.
  void Start() override;

  Routine EnemiesKillledCount();
  Routine HeadShotsCount();
  Routine LongestShotsCount();
  Routine SaveBulletCount();
  Routine SaveTimeCount();
  Routine HealthSavedCount();
  void CountEnemiesKilledReward(int num1);
  void CounrHeadShotReward(int num2);
  void CountLongestShotsReward(float num3);
  void CountSaveBulletReward(int num4);
  void CountSaveTimeReward(float time);
  void CountHealthSavedReward(float num5);
  Routine TotalCount();
  /// A tap on the panel: every count jumps to its end; rewards and payout are as ever.
  void SkipCount();
  void LateUpdate() override;

  static void Describe(TypeBuilder<GameCompletePanel>& t);

 private:
  /// Shows prefix + 0, 1, ... while below `limit`, one number every `step` seconds.
  Routine CountUp(Ref<ui::Text> text, float limit, double step, std::string prefix = "");
  bool skipCount_ = false;
};

}  // namespace rl
