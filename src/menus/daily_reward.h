#pragma once
// The daily reward of the main menu: a row of day buttons of which only the current day can be
// pressed. Pressing it once the waiting time has run out grants that day's reward, moves on to
// the next day (back to the first after the last) and starts a new wait; pressing it earlier
// shows the "not yet" dialog. While waiting, a countdown is shown, recomputed every frame from
// the device clock.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/device_clock.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

/// What a reward day grants.
enum class item_Type {
  None = 0,
  Coins = 1,
  Cash = 2,
  Gems = 3,
  Medikit = 4,
  Armors = 5,
  GernadePack3 = 6,
  DoubleCoins = 7,
};

/// The item's name as the data and addInventory spell it ("Coins", "DoubleCoins"...).
std::string_view ItemTypeName(item_Type item);
/// The item of that exact name; nothing for any other text.
std::optional<item_Type> ItemTypeFromName(std::string_view name);

/// One reward day.
struct Get_Daily_Bonus {
  RL_RECORD(Get_Daily_Bonus)
  item_Type selected_Item = item_Type::None;
  int bonus_Quantity = 0;
  Ref<ui::Button> bonus_Button;
  std::string bonus_day_string;
  Ref<ui::Text> bonus_day_Text;
  /// Button picture of a day not yet claimed in the current cycle of days.
  std::string noraml_Sprite;
  /// Button picture of a day already claimed in the current cycle of days.
  std::string claim_Sprite;
  /// Picture of the day's reward in the reward dialog.
  std::string reward_Sprite;
  static void Describe(TypeBuilder<Get_Daily_Bonus>& t);
};

/// What a day gives, as its tile and the reward dialog say it ("100 gold", "2 medikits",
/// "double gold"); empty for a day that grants nothing.
std::string DailyRewardCaption(const Get_Daily_Bonus& day);

class Daily_Reward : public Component {
  RL_COMPONENT(Daily_Reward)
 public:
  Ref<GameObject> Daily_Reward_Button;  // kept for the authored scene; no operation uses it
  /// The day-buttons dialog.
  Ref<GameObject> Daily_Bonus_Dialouge;
  /// The dialog shown after a claim attempt.
  Ref<GameObject> Reward_Dialouge;
  Ref<ui::Text> Congrats_Reward_Text_Heading;
  Ref<ui::Text> Congrats_Reward_Text_Description;
  Ref<ui::Text> Failed_Reward_Text_Heading;
  Ref<ui::Text> Failed_Reward_Text_Description;
  Ref<ui::Image> Reward_Image;
  /// Caption shown while waiting.
  Ref<ui::Text> remaining_Time;
  /// Caption shown when a claim is possible.
  Ref<ui::Text> claim_reward_text;
  /// The countdown, "hours:minutes:seconds".
  Ref<ui::Text> timer_text;
  /// Earliest moment of the next claim.
  DateTime FutureDate;
  /// The clock reading of the last frame.
  DateTime CurrentDate;
  int i_Years = 0, i_Months = 0, i_Days = 0, i_Hours = 0, i_Minutes = 0, i_Seconds = 0;
  std::string s_Years, s_Months, s_Days, s_Hours, s_Minutes, s_Seconds;
  /// The waiting time has run out.
  bool canClaimReward = false;
  /// The last claim attempt succeeded.
  bool isrewardClaimed = false;
  /// The countdown text is refreshed every frame (not while a success dialog is up).
  bool isRewardedDialougeActive = false;
  /// Index of the day button last pressed.
  int button_Clicked_Id = 0;
  /// The reward days in order.
  std::vector<Get_Daily_Bonus> ref_Get_Daily_Bonus;
  /// FutureDate as stored.
  std::string stringFutureDate;
  /// Result of parsing the stored text.
  DateTime TempFutureDate;
  /// The longest wait, in hours, one claim can start. A stored next-claim moment further ahead
  /// than this (a clock moved back, a damaged store) is brought back to now + this wait, so
  /// nobody is locked out for longer than one wait.
  int maxWaitHours = 24;

  /// The first time it runs: the stored next-claim moment, the day buttons.
  void Start() override;
  /// The countdown.
  void Update() override;

  /// Remembers which day button was pressed.
  void ButtonId(int id);
  /// The claim: with the wait over, grants the pressed day and waits `hours` hours again;
  /// otherwise the "not yet" dialog.
  void StartCounter(int hours);
  /// Click, short wait, then "Back", "OK" or "Santa"; any other name does nothing.
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);

  /// The stored index of the current day.
  int Get_Reward_Item();
  /// Stores the current day index + `step`.
  void Set_Reward_Item(int step);
  /// Only the current day's button can be pressed; captions; pictures.
  void CheckDailyBonus();
  /// Days before the current one show as claimed.
  void changeSprite();
  /// Moves to the next day (the first after the last) and shows the success dialog.
  void HandlingTheBonuses();
  /// Shows the reward dialog with the success or the "not yet" texts.
  void RewardHandler();
  /// Builds FutureDate from its parts, stores it and reads it back.
  void SetDate();
  /// Grants the pressed day's reward of that item name.
  void addInventory(std::string itemName);

  static void Describe(TypeBuilder<Daily_Reward>& t);

 private:
  void Act(const std::string& name);
  /// The current day index, brought back to the first day (and stored) when the store holds
  /// one that names no day.
  int CurrentDay();
  /// Brings a next-claim moment more than one wait ahead back to now + one wait.
  void KeepWaitInReach();
  int WaitHoursInRange(int hours) const;
};

}  // namespace rl
