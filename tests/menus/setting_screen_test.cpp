// The settings dialog: ticks follow the stored switches, every button writes its key, sound and
// music take effect at once, and the sensitivity slider keeps to its range.
#include "menus_fixture.h"
#include "platform/log.h"

namespace rl::test {
namespace {

// Each test builds the menus with the dialog's root inactive, and Open then activates the root and
// runs one frame, so the dialog has read the stored values before anything is checked. Taps go by
// object path and results are read from the Tick objects, the stored keys and the recorded audio
// calls. The switch keys are inverted: 0 or an absent key means on, 1 means off. A test that needs
// a particular stored value must write it before Open.
class SettingScreenTest : public MenuPanelsTest {
 protected:
  void Open() {
    settingsRoot->SetActive(true);
    world.Frame(kFrame);
  }
  // Reads the tick's own active flag, so the answer does not depend on whether the dialog around
  // it is showing.
  bool TickShown(const std::string& button) const {
    return At("Setting_Screen/Window/" + button + "/Tick")->activeSelf();
  }
  int Clicks() const {
    int n = 0;
    // The comparison adds 0 or 1 per sound. The list covers the whole test so far, so callers
    // compare running totals, not the clicks of the latest tap.
    for (const std::string& c : Heard(AudioPlayKind::OneShot)) n += c == "click";
    return n;
  }
};

TEST_F(SettingScreenTest, FreshInstallShowsEveryTickAndTheDefaultSensitivity) {
  Build();
  EXPECT_FALSE(settingsRoot->activeSelf());
  EXPECT_EQ(Prefs::GetString("GernadePack3", ""), "");  // not before the dialog runs
  Open();
  for (const char* b : {"Sound", "Music", "AutoFire", "AutoReload", "PlayWithCompanion"})
    EXPECT_TRUE(TickShown(b)) << b;
  EXPECT_FLOAT_EQ(settings->sensitivity_Slider->value(), 0.15f);
  EXPECT_EQ(Prefs::GetString("GernadePack3", ""), "active");
}

TEST_F(SettingScreenTest, EachTickBoxFlipsItsKeyBothWaysAndTheDialogShowsItWhenReopened) {
  struct Case {
    const char* button;
    const char* key;
  };
  Build();
  Open();
  for (Case c : {Case{"Sound", "SoundValue"}, Case{"Music", "MusicValue"},
                 Case{"AutoFire", "AutoFireStatus"}, Case{"AutoReload", "AutoReloadStatus"},
                 Case{"PlayWithCompanion", "SupportingSoldier"}}) {
    // The key is absent or 0 here, which counts as on, so the first tap must store 1 and hide the
    // tick.
    Tap(std::string("Setting_Screen/Window/") + c.button);
    EXPECT_EQ(StoredInt(c.key), 1) << c.button;
    EXPECT_FALSE(TickShown(c.button)) << c.button;

    // Closing and reopening makes the dialog set its ticks up again, so a stored 1 must keep the
    // tick hidden rather than bring back the fresh-install look.
    Tap("Setting_Screen/Window/OK");
    EXPECT_FALSE(settingsRoot->activeSelf());
    Open();
    EXPECT_FALSE(TickShown(c.button)) << c.button << " after reopening";

    // The second tap goes back to 0 and also leaves the dialog open, which the next case relies
    // on.
    Tap(std::string("Setting_Screen/Window/") + c.button);
    EXPECT_EQ(StoredInt(c.key), 0) << c.button;
    EXPECT_TRUE(TickShown(c.button)) << c.button;
  }
}

TEST_F(SettingScreenTest, MusicStopsAndStartsAtOnce) {
  Build();
  ASSERT_TRUE(music->isPlaying());
  Open();
  Tap("Setting_Screen/Window/Music");
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Heard(AudioPlayKind::Stop).size(), 1u);
  Tap("Setting_Screen/Window/Music");
  EXPECT_TRUE(music->isPlaying());
  // The first entry is the menu's own start during Build, the second comes from switching music
  // back on.
  EXPECT_EQ(Heard(AudioPlayKind::Play), (std::vector<std::string>{"menu_music", "menu_music"}));
}

TEST_F(SettingScreenTest, SoundClicksOnceBeforeGoingOffAndOnceAfterComingOn) {
  Build();
  Open();
  Tap("Setting_Screen/Window/Sound");  // heard while still on, then silent
  EXPECT_EQ(Clicks(), 1);
  Tap("Setting_Screen/Window/AutoFire");  // any click while sound is off is not heard
  EXPECT_EQ(Clicks(), 1);
  Tap("Setting_Screen/Window/Sound");  // silent press, then the click once sound is back
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(SettingScreenTest, ASwitchValueTheGameNeverWritesIsLeftAlone) {
  for (const char* key : {"AutoFireStatus", "AutoReloadStatus", "SupportingSoldier"})
    Prefs::SetInt(key, 2);
  Build();
  // Hide the ticks first: a value of 2 must neither show nor hide them.
  for (const char* b : {"AutoFire", "AutoReload", "PlayWithCompanion"})
    At(std::string("Setting_Screen/Window/") + b + "/Tick")->SetActive(false);
  Open();
  for (const char* b : {"AutoFire", "AutoReload", "PlayWithCompanion"}) {
    EXPECT_FALSE(TickShown(b)) << b;
    Tap(std::string("Setting_Screen/Window/") + b);
    EXPECT_FALSE(TickShown(b)) << b;
  }
  for (const char* key : {"AutoFireStatus", "AutoReloadStatus", "SupportingSoldier"})
    EXPECT_EQ(StoredInt(key), 2) << key;
}

TEST_F(SettingScreenTest, NegativeSwitchCountsAsOnAndItsButtonTurnsItOff) {
  // Only 1 means off here: -4 shows the tick, and the tap then stores a plain 1 rather than
  // changing -4 by arithmetic.
  Prefs::SetInt("SupportingSoldier", -4);
  Build();
  Open();
  EXPECT_TRUE(TickShown("PlayWithCompanion"));
  Tap("Setting_Screen/Window/PlayWithCompanion");
  EXPECT_EQ(StoredInt("SupportingSoldier"), 1);
}

TEST_F(SettingScreenTest, SliderStoresTheSensitivityWithinItsRange) {
  Build();
  Open();
  ui::Slider* slider = settings->sensitivity_Slider.get();
  // 0.6 lies inside the range and is stored as it is. The 7 and -1 below must be stored as the
  // slider's limits, not as the raw figures.
  slider->set_value(0.6f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Rotation_Sensitivity", -1), 0.6f);
  slider->set_value(7.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Rotation_Sensitivity", -1), slider->maxValue);
  slider->set_value(-1.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Rotation_Sensitivity", -1), slider->minValue);
}

TEST_F(SettingScreenTest, StoredSensitivityOutsideTheRangeIsClampedWithAWarning) {
  struct Case {
    float stored;
    float shown;
  };
  Build();
  // The limits come from the built slider, so the cases still hold if its range changes, as long
  // as 0.4 stays inside and 5 and -3 outside.
  const float lo = settings->sensitivity_Slider->minValue;
  const float hi = settings->sensitivity_Slider->maxValue;
  for (Case c : {Case{5.0f, hi}, Case{-3.0f, lo}, Case{0.4f, 0.4f}}) {
    Prefs::SetFloat("Rotation_Sensitivity", c.stored);
    // Capturing starts before Open, because the warning comes while the dialog reads the value. A
    // new capture each round starts the count from zero.
    log::Capture captured;
    Open();
    EXPECT_FLOAT_EQ(settings->sensitivity_Slider->value(), c.shown) << c.stored;
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Rotation_Sensitivity", -1), c.shown) << c.stored;
    EXPECT_EQ(captured.Count(log::Level::Warning), c.stored == c.shown ? 0 : 1) << c.stored;
    // Without hiding the root, the next Open would activate an already active object and the new
    // stored value would not be read.
    settingsRoot->SetActive(false);
  }
}

TEST_F(SettingScreenTest, AnUnknownButtonNameChangesNothing) {
  Build();
  Open();
  // Differs from the real OK button only in case, so this pins that names are matched exactly.
  settings->ButtonClicked("ok");
  settings->ButtonClicked("Unknown");
  // Gives a delayed close time to happen before the dialog is checked.
  Seconds(0.2);
  EXPECT_TRUE(settingsRoot->activeSelf());
  // Nothing was stored beforehand, so -99 stands for a key that is still absent.
  for (const char* key :
       {"SoundValue", "MusicValue", "AutoFireStatus", "AutoReloadStatus", "SupportingSoldier"})
    EXPECT_EQ(StoredInt(key), -99) << key;
}

}  // namespace
}  // namespace rl::test
