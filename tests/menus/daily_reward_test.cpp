// The daily reward: one claim per wait, day by day, back to the first day after the last, the
// countdown text, and odd stored values that neither lock the player out nor pay twice.
#include <cctype>
#include <climits>

#include "content/daily_reward_data.h"
#include "menus_fixture.h"
#include "platform/application.h"
#include "platform/log.h"

namespace rl::test {
namespace {

// Drives the daily reward panel through its own buttons and a clock the test owns, then compares
// the stored prefs with what the panel shows. A test may seed the prefs first, then calls Build,
// which creates the scene and the panel, and then Open, because the days dialog starts hidden.
// Time passes by changing `now`, which the device clock reads, so a day's wait costs one frame.
// "CurrentItem" (the zero-based day to claim next) and "FutureDate" (the end of the wait) carry
// the state between claims.
constexpr const char* kDays = "Daily_Reward/Daily_Bonus_Dialouge/Window/";

class DailyRewardTest : public MenuPanelsTest {
 protected:
  DailyRewardTest() { Application::ResetForTests(); }

  // Activates the dialog directly instead of through a menu button; the frame lets the panel
  // refresh before anything is read.
  void Open() {
    reward->Daily_Bonus_Dialouge->SetActive(true);
    world.Frame(kFrame);
  }
  // Days are zero-based in the tests but one-based in the scene: 0 gives ".../Day_1". Child names
  // such as "/Amount" can be appended.
  std::string DayPath(int i) const { return kDays + std::string("Day_") + std::to_string(i + 1); }
  /// Presses day i's button (it reacts at once: no click routine in between).
  void PressDay(int i) {
    ui::Button* b = ButtonAt(DayPath(i));
    // A failed ASSERT leaves only this helper: the test is marked failed, but the calling test
    // runs on.
    ASSERT_NE(b, nullptr);
    b->Click();
    world.Frame(kFrame);
  }
  // Pressable is not the same as claimable: after a claim the next day's button is already
  // interactable while its wait still runs.
  std::vector<int> PressableDays() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(reward->ref_Get_Daily_Bonus.size()); ++i)
      if (ButtonAt(DayPath(i))->interactable) out.push_back(i);
    return out;
  }
  std::string DayPicture(int i) const { return At(DayPath(i))->GetComponent<ui::Image>()->sprite; }
  bool Shown(const char* path) const { return At(std::string(kDays) + path)->activeSelf(); }
  std::string Timer() const { return reward->timer_text->text; }
  // Only the device clock jumps, and a negative value turns it back; game time advances by a
  // single frame.
  void Later(std::int64_t seconds) {
    now = now.AddSeconds(seconds);
    world.Frame(kFrame);
  }
  /// Claims the current day and closes the reward dialog; a day and a second later it is
  /// claimable again.
  void ClaimAndClose(int day) {
    PressDay(day);
    Tap("Daily_Reward/Reward_Dialouge/Window/OK");
    Later(24 * 3600 + 1);
  }
  int Gold() const { return Prefs::GetInt("Gold", 0); }
};

// The tests below hard-code these amounts, so a change to the shipped data shows up here as a data
// change rather than as a fault in the panel.
TEST_F(DailyRewardTest, TheShippedWeekIsTheOneUnderTest) {
  const DailyRewardTable t = LoadDailyRewards();
  // Has to be an ASSERT, since days[0] and days[6] are indexed next.
  ASSERT_EQ(t.days.size(), 7u);
  EXPECT_EQ(t.waitHours, 24);
  EXPECT_EQ(t.days[0].selected_Item, item_Type::Coins);
  EXPECT_EQ(t.days[0].bonus_Quantity, 100);
  EXPECT_EQ(t.days[6].selected_Item, item_Type::DoubleCoins);
}

TEST_F(DailyRewardTest, FreshInstallClaimsTheFirstDayAndStartsTheCountdown) {
  Build();
  EXPECT_TRUE(rewardRoot->activeSelf());
  EXPECT_FALSE(reward->Daily_Bonus_Dialouge->activeSelf());
  EXPECT_FALSE(reward->Reward_Dialouge->activeSelf());
  Open();
  EXPECT_EQ(PressableDays(), std::vector<int>{0});
  EXPECT_TRUE(reward->canClaimReward);
  EXPECT_TRUE(Shown("Claim_Reward_Text"));
  EXPECT_FALSE(Shown("Timer_Text"));
  EXPECT_EQ(At(DayPath(0) + "/Text")->GetComponent<ui::Text>()->text, "Day 1");

  PressDay(0);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(StoredInt("CurrentItem"), 1);
  // The clock still stands at 2026-12-23 08:00:00, so a wait of 24 hours ends at the same time the
  // next day.
  EXPECT_EQ(Prefs::GetString("FutureDate", ""), "2026-12-24 08:00:00");
  EXPECT_EQ(PressableDays(), std::vector<int>{1});
  EXPECT_EQ(DayPicture(0), "checkbox");
  EXPECT_EQ(DayPicture(1), "rounded_rect");
  EXPECT_TRUE(reward->Reward_Dialouge->activeSelf());
  // One dialog serves both outcomes: its congratulation and failure parts are switched by enabling
  // components, not by swapping objects.
  EXPECT_TRUE(reward->Congrats_Reward_Text_Heading->enabled());
  EXPECT_TRUE(reward->Reward_Image->enabled());
  EXPECT_FALSE(reward->Failed_Reward_Text_Heading->enabled());
  EXPECT_EQ(reward->Reward_Image->sprite, "coin");
  EXPECT_EQ(reward->Congrats_Reward_Text_Description->text, "You got 100 gold.");

  Tap("Daily_Reward/Reward_Dialouge/Window/OK");
  EXPECT_FALSE(reward->Reward_Dialouge->activeSelf());
  EXPECT_FALSE(reward->Daily_Bonus_Dialouge->activeSelf());
  Open();
  // One second into the wait leaves 86400 - 1 = 86399 seconds, shown as 23:59:59.
  Later(1);
  EXPECT_TRUE(Shown("Timer_Text"));
  EXPECT_TRUE(Shown("Remaining_Time"));
  EXPECT_FALSE(Shown("Claim_Reward_Text"));
  EXPECT_EQ(Timer(), "23:59:59");
}

TEST_F(DailyRewardTest, PressingDuringTheCountdownShowsNotYetAndKeepsTheDay) {
  Build();
  Open();
  PressDay(0);
  Tap("Daily_Reward/Reward_Dialouge/Window/OK");
  Open();
  Later(3600);
  // Day index 1 is pressable here but 23 hours early, so the press must leave the gold, the day
  // and the date as they were.
  PressDay(1);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(StoredInt("CurrentItem"), 1);
  EXPECT_EQ(Prefs::GetString("FutureDate", ""), "2026-12-24 08:00:00");
  EXPECT_TRUE(reward->Reward_Dialouge->activeSelf());
  EXPECT_TRUE(reward->Failed_Reward_Text_Heading->enabled());
  EXPECT_TRUE(reward->Failed_Reward_Text_Description->enabled());
  EXPECT_FALSE(reward->Congrats_Reward_Text_Heading->enabled());
  EXPECT_FALSE(reward->Reward_Image->enabled());
  EXPECT_EQ(Timer(), "23:0:0");  // the countdown keeps running under the "not yet" dialog
}

TEST_F(DailyRewardTest, ASecondPressRightAfterAClaimIsRefused) {
  Build();
  Open();
  PressDay(0);
  EXPECT_FALSE(reward->canClaimReward);
  // Click is called on the button itself, so the reward dialog still being open does not get in
  // the way.
  PressDay(1);  // the next day is pressable at once, but its wait has only started
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(StoredInt("CurrentItem"), 1);
  EXPECT_FALSE(reward->isrewardClaimed);
}

TEST_F(DailyRewardTest, AWeekDayByDayThenBackToTheFirstDay) {
  // A starting balance shows that day 7 doubles the whole purse and not just the week's rewards.
  Prefs::SetInt("Gold", 10);
  Build();
  Open();
  const int start = Prefs::GetInt("Madikit", 0);  // the wallet's free first medikit
  // Each tile says what it gives, and the dialog says what was just given.
  const char* gives[] = {"100 gold", "200 gold",   "1 medikit",  "300 gold",
                         "5 gems",   "2 medikits", "double gold"};
  for (int day = 0; day < 7; ++day) {
    // OK closes the days dialog as well, so each round has to open it again.
    Open();
    ASSERT_EQ(PressableDays(), std::vector<int>{day});
    for (int i = 0; i < day; ++i) EXPECT_EQ(DayPicture(i), "checkbox") << day << " " << i;
    std::string tile = gives[day];
    // Tiles start with a capital while the dialog uses the text mid-sentence: "double gold"
    // becomes "Double gold", and "100 gold" is unchanged because its first character is a digit.
    tile[0] = static_cast<char>(std::toupper(tile[0]));
    EXPECT_EQ(At(DayPath(day) + "/Amount")->GetComponent<ui::Text>()->text, tile);
    PressDay(day);
    EXPECT_EQ(reward->Congrats_Reward_Text_Description->text,
              "You got " + std::string(gives[day]) + ".");
    Tap("Daily_Reward/Reward_Dialouge/Window/OK");
    // The extra second matters: a reward is not yet claimable at the exact end of the wait.
    Later(24 * 3600 + 1);
  }
  // 10 + 100 + 200 + 300 coins, then doubled on day 7; medikits 1 + 2; 5 gems.
  EXPECT_EQ(Gold(), 1220);
  EXPECT_EQ(Prefs::GetInt("Madikit", 0), start + 3);
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 5);
  // Claiming index 6 wraps the stored day to 0, which also clears the week's checkboxes.
  EXPECT_EQ(StoredInt("CurrentItem"), 0);
  Open();
  EXPECT_EQ(PressableDays(), std::vector<int>{0});
  for (int i = 0; i < 7; ++i) EXPECT_EQ(DayPicture(i), "rounded_rect") << i;
}

TEST_F(DailyRewardTest, TheRewardPictureIsTheDayJustClaimedAlsoOnTheWrap) {
  Prefs::SetInt("CurrentItem", 5);
  Build();
  Open();
  PressDay(5);
  // The claim has already moved the stored day to 6, whose picture is the coin, so "medikit" shows
  // that the picture comes from the day claimed and not from the next one.
  EXPECT_EQ(reward->Reward_Image->sprite, "medikit");
  Tap("Daily_Reward/Reward_Dialouge/Window/OK");
  Later(24 * 3600 + 1);
  Open();
  PressDay(6);
  EXPECT_EQ(reward->Reward_Image->sprite, "coin");
}

TEST_F(DailyRewardTest, DoubleCoinsDoublesTheGoldWithinTheStoresLimits) {
  struct Case {
    int before, after;
  };
  // INT_MAX / 2 + 10 is 1073741833; twice that is 2147483666, past INT_MAX, so the result stops at
  // INT_MAX. The negative balance is left as stored.
  for (Case c : {Case{0, 0}, Case{150, 300}, Case{INT_MAX / 2 + 10, INT_MAX}, Case{-40, -40}}) {
    log::Capture quiet;  // a stored debt is read as no gold, with a warning
    Prefs::SetInt("Gold", c.before);
    Prefs::SetInt("CurrentItem", 6);
    // The previous pass's claim stored a date one day ahead; left in place, it would refuse this
    // pass's press.
    Prefs::SetString("FutureDate", "");
    Build();
    Open();
    PressDay(6);
    EXPECT_EQ(Gold(), c.after) << c.before;
  }
}

TEST_F(DailyRewardTest, CountdownShowsHoursMinutesAndSecondsWithoutLeadingZerosOrDays) {
  struct Case {
    std::int64_t ahead;
    const char* shown;
  };
  Build();
  // A date further ahead than the maximum wait is pulled back, so the 25-hour case needs a limit
  // above the usual 24.
  reward->maxWaitHours = 48;
  // Whole days are dropped: 25 hours, 3 minutes and 9 seconds read "1:3:9".
  for (Case c : {Case{5 * 3600 + 3 * 60 + 9, "5:3:9"}, Case{25 * 3600 + 3 * 60 + 9, "1:3:9"},
                 Case{59, "0:0:59"}, Case{10 * 3600, "10:0:0"}}) {
    reward->FutureDate = now.AddSeconds(c.ahead);
    world.Frame(kFrame);
    EXPECT_EQ(Timer(), c.shown) << c.ahead;
    EXPECT_FALSE(reward->canClaimReward);
  }
}

TEST_F(DailyRewardTest, MovingTheClockPastTheDateMakesItClaimableAndBackLengthensTheWait) {
  Build();
  Open();
  PressDay(0);
  Tap("Daily_Reward/Reward_Dialouge/Window/OK");
  Open();
  Later(24 * 3600);  // exactly at the moment: not yet
  EXPECT_FALSE(reward->canClaimReward);
  Later(1);
  EXPECT_TRUE(reward->canClaimReward);
  EXPECT_TRUE(Shown("Claim_Reward_Text"));
  // The clock now stands 19 hours and 1 second after the claim, which leaves 4:59:59 of the wait.
  // Becoming claimable did not alter the stored date.
  Later(-5 * 3600);
  EXPECT_FALSE(reward->canClaimReward);
  EXPECT_EQ(Timer(), "4:59:59");
}

TEST_F(DailyRewardTest, AClockMovedFarBackWaitsAtMostOneFullWait) {
  Build();
  Open();
  PressDay(0);
  Tap("Daily_Reward/Reward_Dialouge/Window/OK");
  Open();
  // Starts after the claim, so the count below covers the clock change alone.
  log::Capture captured;
  // The stored date is now 31 days ahead. Being more than one wait away, it is replaced by now
  // plus 24 hours, both in the field and in the prefs.
  Later(-30 * 24 * 3600);
  EXPECT_EQ(captured.Count(log::Level::Warning), 1);
  EXPECT_EQ(reward->FutureDate, now.AddSeconds(24 * 3600));
  EXPECT_EQ(Prefs::GetString("FutureDate", ""), now.AddSeconds(24 * 3600).ToText());
  Later(24 * 3600 + 1);
  EXPECT_TRUE(reward->canClaimReward);
}

TEST_F(DailyRewardTest, OddStoredValuesAreBroughtBackWithAWarning) {
  struct Case {
    const char* futureDate;
    int currentItem;
    bool claimable;
    int day;
  };
  for (Case c :
       {Case{"not a date", 2, true, 2}, Case{"23/12/2026 09:00:00", 0, true, 0},
        Case{"9999-12-31 23:59:59", 3, false, 3}, Case{"", 9, true, 0}, Case{"", -3, true, 0}}) {
    Prefs::SetString("FutureDate", c.futureDate);
    Prefs::SetInt("CurrentItem", c.currentItem);
    // Must exist before Build, because the stored values are read and corrected once the panel
    // comes up.
    log::Capture captured;
    Build();
    Open();
    EXPECT_EQ(reward->canClaimReward, c.claimable) << c.futureDate << " " << c.currentItem;
    EXPECT_EQ(PressableDays(), std::vector<int>{c.day}) << c.futureDate << " " << c.currentItem;
    EXPECT_EQ(StoredInt("CurrentItem"), c.day);
    EXPECT_GE(captured.Count(log::Level::Warning), 1) << c.futureDate << " " << c.currentItem;
    if (!c.claimable) {
      EXPECT_EQ(Prefs::GetString("FutureDate", ""), "2026-12-24 08:00:00");
    }
  }
}

TEST_F(DailyRewardTest, WithoutAWalletTheRewardStillReachesTheStore) {
  Build(/*withWallet=*/false);
  Open();
  PressDay(0);
  // Gold is read straight from the prefs, so the check does not depend on a wallet object.
  EXPECT_EQ(Gold(), 100);
}

TEST_F(DailyRewardTest, BackClosesTheDaysAndSantaOpensThePromotedGame) {
  Build();
  Open();
  Tap(std::string(kDays) + "Santa");
  ASSERT_EQ(Application::openedUrls().size(), 1u);
  // rfind with position 0 matches only at the very start, which makes this a starts-with test.
  EXPECT_EQ(Application::openedUrls()[0].rfind("https://", 0), 0u);
  Tap(std::string(kDays) + "Back");
  EXPECT_FALSE(reward->Daily_Bonus_Dialouge->activeSelf());
  EXPECT_TRUE(rewardRoot->activeSelf());
}

}  // namespace
}  // namespace rl::test
