/*
 * Tallies a finished level and pays for it. Start launches six coroutines, one per line of the
 * tally; each waits briefly, reads its figure from the level, the weapons or the player, animates
 * it through CountUp and hands it to its reward method. Each reward method stores its share in one
 * of temp1 to temp6 and starts TotalCount, which acts only when the shared counter reaches six: it
 * pays the sum, animates the total and shows the buttons. LateUpdate separately rebuilds the saved
 * time from the two texts that the tally writes.
 */
#include "level/game_complete_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core/gold.h"
#include "core/stored_counts.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/audio_source.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace rl {

namespace {

// An unset text is passed over, so a line without its label still counts, rewards and reports to
// TotalCount.
void SetText(const Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* text = t.get()) text->text = s;
}

// Looked up again after each wait rather than kept across it; callers take null as a figure of
// zero.
Scene_Controller* Level() { return CurrentLevel(); }

// Whole-number draws: lower bound included, upper bound excluded.
int Draw(int from, int to) { return Random::Range(from, to); }

}  // namespace

// The unlock does not wait for the tally, so leaving the panel while it is still counting does not
// lose the next level.
void GameCompletePanel::OnEnable() { Game_Controller::Instance()->unlockNextLevel(); }

// The six routines run side by side and finish in no fixed order. Each begins with a 0.1 s wait,
// which leaves time for ref_audio to be set on the last line before TotalCount needs it.
void GameCompletePanel::Start() {
  if (Sound_Controller* s = CurrentSounds()) {
    s->StopBGSound();
    s->playGameComplete();
  }
  if (Scene_Controller* sc = Level())
    if (GameObject* stick = sc->ref_joystic.get()) stick->SetActive(false);
  StartRoutine(EnemiesKillledCount());
  StartRoutine(HeadShotsCount());
  StartRoutine(LongestShotsCount());
  StartRoutine(SaveBulletCount());
  StartRoutine(SaveTimeCount());
  StartRoutine(HealthSavedCount());
  ref_audio = gameObject()->GetComponent<AudioSource>();
}

// Stops short of the limit, so the caller must write the final figure itself: a limit of 3 shows
// 0, 1 and 2, and a limit of 0 shows nothing. The limit is a float, so 7.5 counts up to 7. The
// skip flag is tested between steps, so a skip takes effect once the current wait is over.
Routine GameCompletePanel::CountUp(Ref<ui::Text> text, float limit, double step,
                                   std::string prefix) {
  for (int i = 0; i < limit && !skipCount_; ++i) {
    SetText(text, prefix + std::to_string(i));
    co_await WaitGameSeconds(step);
  }
}

Routine GameCompletePanel::EnemiesKillledCount() {
  co_await WaitGameSeconds(0.1);
  Scene_Controller* sc = Level();
  enemyKilled_Count = sc ? sc->total_Count : 0;
  co_await CountUp(enemiesKilled, static_cast<float>(enemyKilled_Count), 0.1);
  SetText(enemiesKilled, std::to_string(enemyKilled_Count));
  CountEnemiesKilledReward(enemyKilled_Count);
}

Routine GameCompletePanel::HeadShotsCount() {
  co_await WaitGameSeconds(0.1);
  Scene_Controller* sc = Level();
  headShot_Count = sc ? sc->headShotCounter : 0;
  co_await CountUp(headShot, static_cast<float>(headShot_Count), 0.1);
  SetText(headShot, std::to_string(headShot_Count));
  CounrHeadShotReward(headShot_Count);
}

Routine GameCompletePanel::LongestShotsCount() {
  co_await WaitGameSeconds(0.1);
  Scene_Controller* sc = Level();
  longestShot_Count = sc ? sc->longShotDistance : 0.0f;
  co_await CountUp(longestShot, longestShot_Count, 0.03);
  SetText(longestShot, std::to_string(static_cast<int>(longestShot_Count)) + " m");
  CountLongestShotsReward(longestShot_Count);
}

// Adds up the loaded and the spare rounds of the owned weapons. The sum goes into the field
// itself, which relies on starting from zero and on this routine running once.
Routine GameCompletePanel::SaveBulletCount() {
  co_await WaitGameSeconds(0.1);
  // Every owned weapon but the last two slots (grenades and the knife).
  if (PlayerWeapons* list = Game_Controls::Instance()->ref_playerWeapons.get()) {
    // With ten slots this reads slots 0 to 7; with two or fewer it reads none.
    for (int slot = 0; slot + 2 < list->slotCount(); ++slot)
      if (WeaponBehavior* w = list->Weapon(slot); w && w->haveWeapon)
        saveBullet_Count += w->ammo + w->bulletsLeft;
  }
  // The animation runs only to half the figure, which shortens it: 41 rounds count from 0 to 19,
  // then the text changes to 41.
  co_await CountUp(savedBullet, static_cast<float>(saveBullet_Count / 2), 0.02);
  SetText(savedBullet, std::to_string(saveBullet_Count));
  CountSaveBulletReward(saveBullet_Count);
}

// Splits the level's ref_total_Time into minutes and seconds and counts them one after the other.
// 125 s gives 2 and 5, ending as "0 2" and ": 0 5". The reward is worked out from the unsplit
// time.
Routine GameCompletePanel::SaveTimeCount() {
  co_await WaitGameSeconds(0.1);
  Scene_Controller* sc = Level();
  saveTime_Count = sc ? sc->ref_total_Time : 0.0f;
  // The lower bound keeps a time below zero from showing negative minutes.
  minutes = std::max(std::floor(saveTime_Count / 60.0f), 0.0f);
  seconds = std::floor(std::fmod(saveTime_Count, 60.0f));
  co_await CountUp(savedTimeInMinutes, minutes, 0.02, "0 ");
  co_await CountUp(savedTimeInSeconds, seconds, 0.02, "0 ");
  const int m = static_cast<int>(minutes), s = static_cast<int>(seconds);
  SetText(savedTimeInMinutes, m < 10 ? "0 " + std::to_string(m) : std::to_string(m));
  SetText(savedTimeInSeconds, s < 10 ? ": 0 " + std::to_string(s) : ": " + std::to_string(s));
  CountSaveTimeReward(saveTime_Count);
}

Routine GameCompletePanel::HealthSavedCount() {
  co_await WaitGameSeconds(0.1);
  ControlPanelView* panel = Game_Controls::Instance()->panelView();
  FPSPlayer* player = panel ? panel->playerBody() : nullptr;
  healthSaveed_Count = player ? player->hitPoints : 0.0f;
  co_await CountUp(healthSaved, healthSaveed_Count, 0.02);
  SetText(healthSaved, std::to_string(static_cast<int>(healthSaveed_Count)) + " %");
  CountHealthSavedReward(healthSaveed_Count);
}

// The upper bound is excluded, so ten kills pay 135 to 149 gold.
void GameCompletePanel::CountEnemiesKilledReward(int num1) {
  temp1 = Draw(15 * num1 - 15, 15 * num1);
  SetText(enemiesKilled_Reward, std::to_string(temp1));
  StartRoutine(TotalCount());
}

// Three head shots pay 40 to 59. None pays nothing, and the test also keeps the draw away from a
// negative range.
void GameCompletePanel::CounrHeadShotReward(int num2) {
  temp2 = num2 <= 0 ? 0 : Draw(20 * num2 - 20, 20 * num2);
  SetText(headShot_Reward, std::to_string(temp2));
  StartRoutine(TotalCount());
}

// The distance is cut to whole metres before the tiers are compared, so 10.9 counts as 10 and pays
// 50 to 59. Up to 25 pays 80 to 99, and anything longer 100 to 149.
void GameCompletePanel::CountLongestShotsReward(float num3) {
  const int n = static_cast<int>(num3);
  temp3 = n <= 10 ? Draw(50, 60) : n <= 25 ? Draw(80, 100) : Draw(100, 150);
  SetText(longestShot_Reward, std::to_string(temp3));
  StartRoutine(TotalCount());
}

// Pays about one gold for two rounds. From 22 rounds on, the draw takes up to ten off the half: 40
// rounds pay 10 to 19, while 21 pay exactly 10. At 22 the lowest draw is 1, so the reward stays
// above zero.
void GameCompletePanel::CountSaveBulletReward(int num4) {
  const int half = num4 / 2;
  temp4 = num4 >= 22 ? Draw(half - 10, half) : half;
  SetText(savedBullet_Reward, std::to_string(temp4));
  StartRoutine(TotalCount());
}

// The tiers are shares of the level's full time. With 180 s, 90 s or more pays 100 to 119 and 60 s
// or more pays 70 to 99. Below that temp5 and its text stay as they are, but TotalCount is still
// started, because the payout waits for this line too.
void GameCompletePanel::CountSaveTimeReward(float time) {
  Scene_Controller* sc = Level();
  const float full = sc ? sc->totalLevelTime : 0.0f;
  if (time >= full / 2.0f) {
    temp5 = Draw(100, 120);
    SetText(savedTime_Reward, std::to_string(temp5));
  } else if (time >= full / 3.0f) {
    temp5 = Draw(70, 100);
    SetText(savedTime_Reward, std::to_string(temp5));
  }
  StartRoutine(TotalCount());
}

// One gold for each whole point of health, the fraction dropped: 87.6 pays 87.
void GameCompletePanel::CountHealthSavedReward(float num5) {
  temp6 = static_cast<int>(num5);
  SetText(healthSaved_Reward, std::to_string(temp6));
  StartRoutine(TotalCount());
}

// Started once by each reward method; the first five calls only raise the counter. The counter is
// not reset, so each line must report exactly once: with one missing there is no payout and the
// buttons stay as they were.
Routine GameCompletePanel::TotalCount() {
  if (++counter < 6) co_return;
  int sum = 0;
  for (int reward : {temp1, temp2, temp3, temp4, temp5, temp6})
    sum = stored_counts::SaturatingAdd(sum, reward);
  // Paid before the total is animated, so the gold does not depend on the player waiting for the
  // count to end.
  gold::Add(sum);
  if (AudioSource* a = ref_audio.get()) a->Play();
  co_await CountUp(total_Reward, 70.0f, 0.02);  // the same 70 steps whatever the sum
  SetText(total_Reward, std::to_string(sum));
  if (AudioSource* a = ref_audio.get()) a->Stop();
  if (GameObject* b = buttons.get()) b->SetActive(true);
  // Counted out: the tap that skips has nothing left to do.
  if (auto* skip = gameObject()->GetComponent<ui::Button>()) skip->set_enabled(false);
}

// Only sets a flag that stays set. Counts under way stop at their next step, and one that starts
// later, such as the total's, shows no steps and goes straight to its final figure.
void GameCompletePanel::SkipCount() { skipCount_ = true; }

namespace {
/// The whole number in a text, its spaces and colon left out ("0 7" and ": 0 7" give 7).
int FigureIn(const Ref<ui::Text>& t) {
  // Reads on past anything that is not a digit. The cap keeps the number from overflowing and the
  // result short enough for LateUpdate's buffer. An unset or digitless text gives 0.
  const ui::Text* text = t.get();
  int n = 0;
  if (text)
    for (char c : text->text)
      if (c >= '0' && c <= '9') n = std::min(n * 10 + (c - '0'), 1'000'000);
  return n;
}
}  // namespace

// Follows the texts, not the minutes and seconds fields, so the joined time moves with the
// animation: "0 2" and ": 0 5" become "02:05".
void GameCompletePanel::LateUpdate() {
  ui::Text* shown = savedTimeShown.get();
  if (!shown) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", FigureIn(savedTimeInMinutes),
                FigureIn(savedTimeInSeconds));
  shown->text = buf;
}

// The strings repeat the members' spelling, odd ones included. The skip flag is left out, being
// state of the running tally only.
void GameCompletePanel::Describe(TypeBuilder<GameCompletePanel>& t) {
  t.Field("mainCanvas", &GameCompletePanel::mainCanvas)
      .Field("savedTimeInMinutes", &GameCompletePanel::savedTimeInMinutes)
      .Field("savedTimeInSeconds", &GameCompletePanel::savedTimeInSeconds)
      .Field("savedTimeShown", &GameCompletePanel::savedTimeShown)
      .Field("healthSaved", &GameCompletePanel::healthSaved)
      .Field("savedBullet", &GameCompletePanel::savedBullet)
      .Field("enemiesKilled", &GameCompletePanel::enemiesKilled)
      .Field("headShot", &GameCompletePanel::headShot)
      .Field("longestShot", &GameCompletePanel::longestShot)
      .Field("savedTime_Reward", &GameCompletePanel::savedTime_Reward)
      .Field("healthSaved_Reward", &GameCompletePanel::healthSaved_Reward)
      .Field("savedBullet_Reward", &GameCompletePanel::savedBullet_Reward)
      .Field("enemiesKilled_Reward", &GameCompletePanel::enemiesKilled_Reward)
      .Field("headShot_Reward", &GameCompletePanel::headShot_Reward)
      .Field("longestShot_Reward", &GameCompletePanel::longestShot_Reward)
      .Field("total_Reward", &GameCompletePanel::total_Reward)
      .Field("buttons", &GameCompletePanel::buttons)
      .Field("enemyKilled_Count", &GameCompletePanel::enemyKilled_Count)
      .Field("headShot_Count", &GameCompletePanel::headShot_Count)
      .Field("longestShot_Count", &GameCompletePanel::longestShot_Count)
      .Field("saveBullet_Count", &GameCompletePanel::saveBullet_Count)
      .Field("saveTime_Count", &GameCompletePanel::saveTime_Count)
      .Field("healthSaveed_Count", &GameCompletePanel::healthSaveed_Count)
      .Field("totalReward_Count", &GameCompletePanel::totalReward_Count)
      .Field("minutes", &GameCompletePanel::minutes)
      .Field("seconds", &GameCompletePanel::seconds)
      .Field("counter", &GameCompletePanel::counter)
      .Field("temp1", &GameCompletePanel::temp1)
      .Field("temp2", &GameCompletePanel::temp2)
      .Field("temp3", &GameCompletePanel::temp3)
      .Field("temp4", &GameCompletePanel::temp4)
      .Field("temp5", &GameCompletePanel::temp5)
      .Field("temp6", &GameCompletePanel::temp6)
      .Field("ref_audio", &GameCompletePanel::ref_audio)
      .Op("SkipCount", &GameCompletePanel::SkipCount)
      .Op("CountEnemiesKilledReward", &GameCompletePanel::CountEnemiesKilledReward)
      .Op("CounrHeadShotReward", &GameCompletePanel::CounrHeadShotReward)
      .Op("CountLongestShotsReward", &GameCompletePanel::CountLongestShotsReward)
      .Op("CountSaveBulletReward", &GameCompletePanel::CountSaveBulletReward)
      .Op("CountSaveTimeReward", &GameCompletePanel::CountSaveTimeReward)
      .Op("CountHealthSavedReward", &GameCompletePanel::CountHealthSavedReward);
}

RL_REGISTER(GameCompletePanel);

}  // namespace rl
