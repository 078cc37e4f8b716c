/*
 * Runs the reward cycle from two stored values: the next-claim moment and the index of the current
 * day. Start loads the moment, and Update compares it with the device clock to decide whether a
 * claim may go through. A press needs ButtonId first, to name the day, and then StartCounter,
 * which either shows the refusal or stores a new moment, advances the day and pays the pressed
 * one. Payment goes through the scene's wallet, or straight to the stored counts without one. The
 * dialogs' own buttons go through ButtonClicked and end in Act.
 */
#include "menus/daily_reward.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "core/game_settings.h"
#include "core/gold.h"
#include "core/pref_keys.h"
#include "core/sound_controller_hooks.h"
#include "core/stored_counts.h"
#include "flow/action_handler.h"
#include "flow/button_routine.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "store/current_wallet.h"
#include "store/store_inventory.h"

namespace rl {

namespace keys = pref_keys;

namespace {

// Indexed by the numeric value of item_Type, so the order must match the enum; both name lookups
// below depend on it.
constexpr std::array<std::string_view, 8> kItemNames = {
    "None", "Coins", "Cash", "Gems", "Medikit", "Armors", "GernadePack3", "DoubleCoins"};

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}
// Switches the whole object of a UI component on or off, unlike Enable, which leaves the object
// active and switches only the component.
template <class T>
void ShowLabel(const Ref<T>& c, bool on) {
  if (T* t = c.get()) t->gameObject()->SetActive(on);
}
template <class T>
void Enable(const Ref<T>& c, bool on) {
  if (T* t = c.get()) t->set_enabled(on);
}

void Click() {
  if (SoundControllerHooks* sound = CurrentSoundHooks()) sound->_BtnSound();
}

/// Adds a non-negative amount to a stored count, as the wallet does, when no wallet is
/// registered in this scene: the reward is never lost.
void AddToStore(std::string_view key, int amount) {
  // A negative amount is dropped, so a reward can never lower a count.
  if (amount < 0) return;
  stored_counts::AddToCount(key, amount);
  ActionHandler::Update_UI();
}

// Gold without a wallet in the scene: the same rule, paid through the gold's one writer.
void PayGold(int amount) {
  if (amount < 0) return;
  gold::Add(amount);
  ActionHandler::Update_UI();
}

}  // namespace

// A negative value turns into a huge size_t in the cast, so one bounds check covers both ends and
// gives "None".
std::string_view ItemTypeName(item_Type item) {
  const auto i = static_cast<size_t>(item);
  return i < kItemNames.size() ? kItemNames[i] : "None";
}

std::optional<item_Type> ItemTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kItemNames.size(); ++i)
    if (kItemNames[i] == name) return static_cast<item_Type>(i);
  return std::nullopt;
}

void Get_Daily_Bonus::Describe(TypeBuilder<Get_Daily_Bonus>& t) {
  t.Field("selected_Item", &Get_Daily_Bonus::selected_Item)
      .Field("bonus_Quantity", &Get_Daily_Bonus::bonus_Quantity)
      .Field("bonus_Button", &Get_Daily_Bonus::bonus_Button)
      .Field("bonus_day_string", &Get_Daily_Bonus::bonus_day_string)
      .Field("bonus_day_Text", &Get_Daily_Bonus::bonus_day_Text)
      .Field("noraml_Sprite", &Get_Daily_Bonus::noraml_Sprite)
      .Field("claim_Sprite", &Get_Daily_Bonus::claim_Sprite)
      .Field("reward_Sprite", &Get_Daily_Bonus::reward_Sprite);
}

// Leaves canClaimReward alone; the first Update decides it from the moment loaded here.
void Daily_Reward::Start() {
  button_Clicked_Id = 0;
  isRewardedDialougeActive = true;
  Show(Reward_Dialouge, false);
  Enable(Reward_Image, false);
  stringFutureDate = Prefs::GetString(keys::kFutureDate, "");
  std::optional<DateTime> stored = DateTime::Parse(stringFutureDate);
  if (!stored && !stringFutureDate.empty())
    log::Warnf("Daily_Reward: stored ", keys::kFutureDate, " \"", stringFutureDate,
               "\" is not a date; the reward can be claimed now");
  // An empty or unreadable text becomes the earliest date, which lies behind the clock, so the
  // first claim needs no wait.
  FutureDate = stored.value_or(DateTime::MinValue());
  // The clock has to be read before KeepWaitInReach, which measures FutureDate against
  // CurrentDate.
  CurrentDate = DeviceClock::Now();
  KeepWaitInReach();
  CheckDailyBonus();
}

void Daily_Reward::Update() {
  CurrentDate = DeviceClock::Now();
  KeepWaitInReach();
  // The comparison is strict: at the exact moment itself the player still waits, with 0:0:0
  // showing.
  if (CurrentDate > FutureDate) {
    canClaimReward = true;
    ShowLabel(claim_reward_text, true);
    ShowLabel(remaining_Time, false);
    ShowLabel(timer_text, false);
  } else if (isRewardedDialougeActive) {
    ShowLabel(claim_reward_text, false);
    ShowLabel(remaining_Time, true);
    ShowLabel(timer_text, true);
    // Whole days of the wait are not shown: the hours run 0 to 23.
    const std::int64_t span = FutureDate.SecondsSince(CurrentDate);
    // The parts are not padded: 3725 seconds left read "1:2:5". A full 24 hours, 86400 seconds,
    // reads "0:0:0" because the hours are taken modulo 24.
    if (ui::Text* t = timer_text.get())
      t->text = std::to_string(span / 3600 % 24) + ":" + std::to_string(span / 60 % 60) + ":" +
                std::to_string(span % 60);
    canClaimReward = false;
  }
}

// Runs every frame but writes to the store only when it has to: once trimmed, the wait equals the
// limit and the early return is taken. With maxWaitHours 24, a moment three days ahead becomes now
// + 86400 seconds. The limit is at least one hour, the same floor and ceiling as in
// WaitHoursInRange, so a newly started wait is not cut short.
void Daily_Reward::KeepWaitInReach() {
  const std::int64_t limit = std::int64_t{std::max(maxWaitHours, 1)} * 3600;
  if (FutureDate.SecondsSince(CurrentDate) <= limit) return;
  const DateTime brought = CurrentDate.AddSeconds(limit);
  log::Warnf("Daily_Reward: next claim at ", FutureDate.ToText(), " is more than ",
             std::max(maxWaitHours, 1), " hours ahead of the clock; waiting until ",
             brought.ToText(), " instead");
  FutureDate = brought;
  stringFutureDate = FutureDate.ToText();
  Prefs::SetString(keys::kFutureDate, stringFutureDate);
}

// Must run before StartCounter, which pays the day remembered here; without it the previous press
// counts, or day 0 after Start.
void Daily_Reward::ButtonId(int id) { button_Clicked_Id = id; }

// With maxWaitHours 24, 0 hours becomes 1 and 48 becomes 24. Keeping the upper bound at 1 or more
// also keeps the range valid for std::clamp.
int Daily_Reward::WaitHoursInRange(int hours) const {
  const int most = std::max(maxWaitHours, 1);
  const int kept = std::clamp(hours, 1, most);
  if (kept != hours)
    log::Warnf("Daily_Reward: a wait of ", hours, " hours is outside 1..", most, "; waiting ", kept,
               " hours");
  return kept;
}

void Daily_Reward::StartCounter(int hours) {
  Click();
  // A refused press changes neither the stored moment nor the day, and the countdown goes on
  // behind the dialog.
  if (!canClaimReward) {
    isrewardClaimed = false;
    RewardHandler();
    return;
  }
  // SetDate builds a new moment only when the stored text is empty, so the old one is cleared
  // first.
  Prefs::SetString(keys::kFutureDate, "");
  const DateTime next = DeviceClock::Now().AddSeconds(std::int64_t{WaitHoursInRange(hours)} * 3600);
  s_Years = std::to_string(next.year());
  s_Months = std::to_string(next.month());
  s_Days = std::to_string(next.day());
  s_Hours = std::to_string(next.hour());
  s_Minutes = std::to_string(next.minute());
  s_Seconds = std::to_string(next.second());
  // SetDate reads the integer parts, not the texts, so they must be filled before it is called.
  i_Years = std::stoi(s_Years);
  i_Months = std::stoi(s_Months);
  i_Days = std::stoi(s_Days);
  i_Hours = std::stoi(s_Hours);
  i_Minutes = std::stoi(s_Minutes);
  i_Seconds = std::stoi(s_Seconds);
  SetDate();
  // The wait starts now: a second press before the countdown runs again is refused.
  canClaimReward = false;
  // The day moves on before the buttons are refreshed, so the next day's button becomes the
  // pressable one. The payment below goes by the pressed index and is not affected: with day 2
  // pressed, index 3 is stored and day 2 is paid.
  HandlingTheBonuses();
  CheckDailyBonus();
  // An index outside the list is passed on as "None"; addInventory checks the index again, logs it
  // and grants nothing.
  addInventory(std::string(button_Clicked_Id >= 0 &&
                                   button_Clicked_Id < static_cast<int>(ref_Get_Daily_Bonus.size())
                               ? ItemTypeName(ref_Get_Daily_Bonus[button_Clicked_Id].selected_Item)
                               : ItemTypeName(item_Type::None)));
}

// When a text is already stored, the parts are ignored and FutureDate is just read back from it.
// Reading back after writing makes the value in memory the one that the next Start will load.
void Daily_Reward::SetDate() {
  stringFutureDate = Prefs::GetString(keys::kFutureDate, "");
  if (stringFutureDate.empty()) {
    if (std::optional<DateTime> built =
            DateTime::FromParts(i_Years, i_Months, i_Days, i_Hours, i_Minutes, i_Seconds))
      FutureDate = *built;
    Prefs::SetString(keys::kFutureDate, FutureDate.ToText());
  }
  stringFutureDate = Prefs::GetString(keys::kFutureDate, "");
  if (std::optional<DateTime> parsed = DateTime::Parse(stringFutureDate)) {
    TempFutureDate = *parsed;
    FutureDate = TempFutureDate;
  } else {
    // Keeping the built moment: falling back to the earliest date would allow endless claims.
    log::Warnf("Daily_Reward: stored ", keys::kFutureDate, " \"", stringFutureDate,
               "\" does not read back as a date; keeping ", FutureDate.ToText());
  }
}

// The raw stored value, 0 when nothing is stored. It is not checked against the list; CurrentDay
// does that.
int Daily_Reward::Get_Reward_Item() { return Prefs::GetInt(keys::kCurrentItem, 0); }

// Does not wrap after the last day; HandlingTheBonuses takes care of that.
void Daily_Reward::Set_Reward_Item(int step) {
  Prefs::SetInt(keys::kCurrentItem, Get_Reward_Item() + step);
}

// With no days there is no range to check against, so the stored index is returned untouched.
// Otherwise a stored 9 with 7 days is replaced by 0, in the store too, so the warning does not
// repeat.
int Daily_Reward::CurrentDay() {
  const int c = Get_Reward_Item();
  const int days = static_cast<int>(ref_Get_Daily_Bonus.size());
  if (days == 0 || (c >= 0 && c < days)) return c;
  log::Warnf("Daily_Reward: stored ", keys::kCurrentItem, " ", c, " names no day of ", days,
             "; starting again from the first day");
  Prefs::SetInt(keys::kCurrentItem, 0);
  return 0;
}

void Daily_Reward::CheckDailyBonus() {
  const int c = CurrentDay();
  for (int i = 0; i < static_cast<int>(ref_Get_Daily_Bonus.size()); ++i) {
    const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[i];
    // The button stays pressable during the wait as well; that is how an early press reaches the
    // refusal in StartCounter.
    if (ui::Button* b = day.bonus_Button.get()) b->interactable = i == c;
    if (ui::Text* t = day.bonus_day_Text.get()) t->text = day.bonus_day_string;
  }
  changeSprite();
}

// With current day 3, days 0 to 2 get the claimed picture and the later ones the normal one. The
// reward picture is overwritten on each claimed day, so day 2's remains; with current day 0 it is
// not touched.
void Daily_Reward::changeSprite() {
  const int c = CurrentDay();
  for (int i = 0; i < static_cast<int>(ref_Get_Daily_Bonus.size()); ++i) {
    const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[i];
    ui::Image* picture = nullptr;
    if (ui::Button* b = day.bonus_Button.get())
      picture = b->gameObject()->GetComponent<ui::Image>();
    if (i < c) {
      if (picture) picture->sprite = day.claim_Sprite;
      if (ui::Image* reward = Reward_Image.get()) reward->sprite = day.reward_Sprite;
    } else if (picture) {
      picture->sprite = day.noraml_Sprite;
    }
  }
}

// Has to agree with addInventory on what is paid: Coins go to gold and Cash goes to gems, while
// the item called Gems grants nothing and so has no caption. The quantity plays no part in double
// gold.
std::string DailyRewardCaption(const Get_Daily_Bonus& day) {
  const int q = day.bonus_Quantity;
  switch (day.selected_Item) {
    case item_Type::Coins:
      return std::to_string(q) + " gold";
    case item_Type::Cash:
      return std::to_string(q) + (q == 1 ? " gem" : " gems");
    case item_Type::Medikit:
      return std::to_string(q) + (q == 1 ? " medikit" : " medikits");
    case item_Type::DoubleCoins:
      return "double gold";
    default:
      return "";  // grants nothing
  }
}

void Daily_Reward::HandlingTheBonuses() {
  const int c = CurrentDay();
  // With 7 days, index 6 goes back to 0 and index 2 goes on to 3. The size is cast to int before
  // the subtraction, since an unsigned 0 - 1 would wrap to a huge number for an empty list.
  if (c >= static_cast<int>(ref_Get_Daily_Bonus.size()) - 1)
    Prefs::SetInt(keys::kCurrentItem, 0);
  else
    Set_Reward_Item(1);
  isrewardClaimed = true;
  RewardHandler();
}

// One flag picks between the two sets of texts, so isrewardClaimed must be set before the call.
void Daily_Reward::RewardHandler() {
  Show(Reward_Dialouge, true);
  Enable(Reward_Image, isrewardClaimed);
  Enable(Congrats_Reward_Text_Heading, isrewardClaimed);
  Enable(Congrats_Reward_Text_Description, isrewardClaimed);
  Enable(Failed_Reward_Text_Heading, !isrewardClaimed);
  Enable(Failed_Reward_Text_Description, !isrewardClaimed);
  // After a success Update leaves the labels alone until "OK" sets the flag again, or until the
  // wait is over. A refusal does not stop the countdown.
  if (isrewardClaimed) isRewardedDialougeActive = false;
}

// The name chooses what is paid, but the quantity, picture and caption come from the pressed day,
// so the two should belong together as they do in StartCounter.
void Daily_Reward::addInventory(std::string itemName) {
  if (button_Clicked_Id < 0 || button_Clicked_Id >= static_cast<int>(ref_Get_Daily_Bonus.size())) {
    log::Warnf("Daily_Reward: pressed day ", button_Clicked_Id, " is not one of the ",
               ref_Get_Daily_Bonus.size(), " days; nothing granted");
    return;
  }
  const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[button_Clicked_Id];
  const int q = day.bonus_Quantity;
  // The dialog shows the reward just granted, also when the days start again from the first.
  if (ui::Image* reward = Reward_Image.get()) reward->sprite = day.reward_Sprite;
  if (ui::Text* said = Congrats_Reward_Text_Description.get()) {
    const std::string what = DailyRewardCaption(day);
    said->text = what.empty() ? "Today's reward has been added." : "You got " + what + ".";
  }
  Store_Inventroy* wallet = CurrentWallet();
  // In each branch q is the amount to add, not a new total, whether it goes through the wallet or
  // the fallback.
  if (itemName == "Coins") {
    wallet ? wallet->Set_Total_Gold(q) : PayGold(q);
  } else if (itemName == "Cash") {
    wallet ? wallet->Set_Total_Gems(q) : AddToStore(keys::kGems, q);
  } else if (itemName == "Medikit") {
    wallet ? wallet->Set_Madikit(q) : AddToStore(keys::kMadikit, q);
  } else if (itemName == "DoubleCoins") {
    // Doubling stops at the largest count the store holds; no gold stays no gold (and a
    // stored value below 0 is left as it is).
    gold::Double();
    // Doubling works on the gold directly and not through the wallet, so the update is requested
    // here.
    ActionHandler::Update_UI();
  }
  // "Gems", "Armors", "GernadePack3" and "None" grant nothing.
}

void Daily_Reward::ButtonClicked(std::string name) { StartRoutine(butttonClick(std::move(name))); }

Routine Daily_Reward::butttonClick(std::string name) {
  // The action runs after a wait, so the callback holds a Ref and checks it instead of relying on
  // this object still being there.
  Ref<Daily_Reward> self(this);
  return ButtonRoutine(std::move(name), [self](const std::string& n) {
    if (Daily_Reward* d = self.get()) d->Act(n);
  });
}

void Daily_Reward::Act(const std::string& name) {
  if (name == "Back") {
    Show(Daily_Bonus_Dialouge, false);
  } else if (name == "OK") {
    Show(Reward_Dialouge, false);
    Show(Daily_Bonus_Dialouge, false);
    // Lets Update refresh the countdown again, now for the wait that the claim started.
    isRewardedDialougeActive = true;
  } else if (name == "Santa") {
    Application::OpenURL(PromotedGameUrl());
  }
}

// butttonClick is not listed as an operation; it is started through ButtonClicked.
void Daily_Reward::Describe(TypeBuilder<Daily_Reward>& t) {
  t.Field("Daily_Reward_Button", &Daily_Reward::Daily_Reward_Button)
      .Field("Daily_Bonus_Dialouge", &Daily_Reward::Daily_Bonus_Dialouge)
      .Field("Reward_Dialouge", &Daily_Reward::Reward_Dialouge)
      .Field("Congrats_Reward_Text_Heading", &Daily_Reward::Congrats_Reward_Text_Heading)
      .Field("Congrats_Reward_Text_Description", &Daily_Reward::Congrats_Reward_Text_Description)
      .Field("Failed_Reward_Text_Heading", &Daily_Reward::Failed_Reward_Text_Heading)
      .Field("Failed_Reward_Text_Description", &Daily_Reward::Failed_Reward_Text_Description)
      .Field("Reward_Image", &Daily_Reward::Reward_Image)
      .Field("remaining_Time", &Daily_Reward::remaining_Time)
      .Field("claim_reward_text", &Daily_Reward::claim_reward_text)
      .Field("timer_text", &Daily_Reward::timer_text)
      .Field("FutureDate", &Daily_Reward::FutureDate)
      .Field("CurrentDate", &Daily_Reward::CurrentDate)
      .Field("i_Years", &Daily_Reward::i_Years)
      .Field("i_Months", &Daily_Reward::i_Months)
      .Field("i_Days", &Daily_Reward::i_Days)
      .Field("i_Hours", &Daily_Reward::i_Hours)
      .Field("i_Minutes", &Daily_Reward::i_Minutes)
      .Field("i_Seconds", &Daily_Reward::i_Seconds)
      .Field("s_Years", &Daily_Reward::s_Years)
      .Field("s_Months", &Daily_Reward::s_Months)
      .Field("s_Days", &Daily_Reward::s_Days)
      .Field("s_Hours", &Daily_Reward::s_Hours)
      .Field("s_Minutes", &Daily_Reward::s_Minutes)
      .Field("s_Seconds", &Daily_Reward::s_Seconds)
      .Field("canClaimReward", &Daily_Reward::canClaimReward)
      .Field("isrewardClaimed", &Daily_Reward::isrewardClaimed)
      .Field("isRewardedDialougeActive", &Daily_Reward::isRewardedDialougeActive)
      .Field("button_Clicked_Id", &Daily_Reward::button_Clicked_Id)
      .Field("ref_Get_Daily_Bonus", &Daily_Reward::ref_Get_Daily_Bonus)
      .Field("stringFutureDate", &Daily_Reward::stringFutureDate)
      .Field("TempFutureDate", &Daily_Reward::TempFutureDate)
      .Field("maxWaitHours", &Daily_Reward::maxWaitHours)
      .Op("ButtonId", &Daily_Reward::ButtonId)
      .Op("StartCounter", &Daily_Reward::StartCounter)
      .Op("ButtonClicked", &Daily_Reward::ButtonClicked)
      .Op("Get_Reward_Item", &Daily_Reward::Get_Reward_Item)
      .Op("Set_Reward_Item", &Daily_Reward::Set_Reward_Item)
      .Op("CheckDailyBonus", &Daily_Reward::CheckDailyBonus)
      .Op("changeSprite", &Daily_Reward::changeSprite)
      .Op("HandlingTheBonuses", &Daily_Reward::HandlingTheBonuses)
      .Op("RewardHandler", &Daily_Reward::RewardHandler)
      .Op("SetDate", &Daily_Reward::SetDate)
      .Op("addInventory", &Daily_Reward::addInventory);
}

RL_REGISTER(Daily_Reward);

}  // namespace rl
