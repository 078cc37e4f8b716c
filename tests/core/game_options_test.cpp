/*
 * Checks the game's options from the stored integer up to the value the game uses. Two tests walk
 * the whole table from options::All(), so an option added there is covered without a new case; the
 * others pin down stepping, conversion to real units and labels for chosen keys. Each test starts
 * with an empty store, so a first read shows the default. Where a damaged value is needed it is
 * written through Prefs, and the options functions must then bring it back into range on reading.
 */
#include "core/game_options.h"

#include <string>

#include "core/pref_keys.h"
#include "core_fixture.h"

namespace rl::test {
namespace {

using options::Kind;

class OptionsTest : public CoreTest {};

TEST_F(OptionsTest, EveryOptionReadsItsDefaultThenRoundTripsAndIsKeptInRange) {
  for (const options::Spec& s : options::All()) {
    const std::string key(s.key);
    EXPECT_EQ(options::Get(key), s.fallback) << key;
    // A choice is stored as an index into its list, so its top value is the list's size less one;
    // other kinds carry their own maximum.
    const int hi = s.kind == Kind::Choice ? static_cast<int>(s.choices.size()) - 1 : s.max;
    const std::uint64_t before = options::Version();
    options::Set(key, hi);
    // The version must rise on each Set, even one that writes the value already in effect: the
    // master volume's default of 100 is also its top.
    EXPECT_GT(options::Version(), before) << key;
    EXPECT_EQ(options::Get(key), hi) << key;
    EXPECT_EQ(StoredInt(key), hi) << key;
    options::Set(key, s.min);
    EXPECT_EQ(options::Get(key), s.min) << key;
    if (s.kind == Kind::SwitchZero) continue;  // the phone game's switches take 0 and 1 only
    // A damaged stored value reads as the nearest end of the range.
    Prefs::SetInt(key, hi + 1000);
    EXPECT_EQ(options::Get(key), hi) << key;
    Prefs::SetInt(key, s.min - 1000);
    EXPECT_EQ(options::Get(key), s.min) << key;
  }
}

TEST_F(OptionsTest, OurKeysAreInTheKeyTableAndTheirNamesStayApartFromThePhoneGames) {
  for (const options::Spec& s : options::All()) {
    EXPECT_TRUE(pref_keys::IsTableKey(s.key)) << s.key;
    const bool ours = s.key.starts_with("rl.");
    // Every option outside the SwitchZero kind has the "rl." prefix; kPauseOnFocusLoss is the one
    // key let through whatever its kind.
    EXPECT_EQ(ours, s.kind != Kind::SwitchZero || s.key == pref_keys::kPauseOnFocusLoss) << s.key;
  }
  EXPECT_TRUE(pref_keys::IsTableKey("rl.bind.key.jump"));
  EXPECT_TRUE(pref_keys::IsTableKey("rl.bind.pad.fire"));
  // The prefix alone is not enough to make a key belong to the table.
  EXPECT_FALSE(pref_keys::IsTableKey("rl.something.else"));
  EXPECT_FALSE(pref_keys::IsTableKey("Rifle"));
}

TEST_F(OptionsTest, StepsMoveRangesToTheirEndsWrapChoicesAndFlipSwitches) {
  struct Case {
    std::string_view key;
    int start, delta, expected;
  };
  // Volume and field of view move by 5 a step, so 100 goes to 95 and 60 to 65. The frame cap steps
  // through indexes 0 to 4 and wraps at both ends.
  const Case cases[] = {
      {options::kMasterVolume, 100, +1, 100},  // stops at the top
      {options::kMasterVolume, 100, -1, 95},
      {options::kMasterVolume, 0, -1, 0},
      {options::kFieldOfView, 60, +1, 65},
      {options::kFpsCap, 4, +1, 0},  // wraps
      {options::kFpsCap, 0, -1, 4},
      {options::kInvertMouseY, 0, +1, 1},
      {options::kInvertMouseY, 1, -1, 0},
      {pref_keys::kAutoFireStatus, 0, +1, 1},
      {pref_keys::kAutoFireStatus, 1, +1, 0},
      {pref_keys::kAutoReloadStatus, 2, +1, 2},  // never written by the game: left alone
      {pref_keys::kPauseOnFocusLoss, -3, +1, 1},
  };
  for (const Case& c : cases) {
    Prefs::SetInt(c.key, c.start);
    options::Step(c.key, c.delta);
    // The fallback of -99 matches no expected value, so a key that went missing cannot pass.
    EXPECT_EQ(Prefs::GetInt(c.key, -99), c.expected) << c.key << " from " << c.start;
  }
}

TEST_F(OptionsTest, ValuesMeanWhatTheGameNeeds) {
  EXPECT_TRUE(options::On(pref_keys::kAutoFireStatus));  // absent: on
  EXPECT_TRUE(options::On(options::kSubtitlesBriefing));
  EXPECT_FALSE(options::On(options::kSubtitlesVoice));
  EXPECT_EQ(options::FrameRateCap(), -1);  // the display's rate
  EXPECT_EQ(options::Shown(options::kMasterVolume), "100%");
  options::Set(options::kFpsCap, 3);
  options::Set(options::kMusicVolume, 40);
  options::Set(options::kMasterVolume, 50);
  options::Set(options::kFieldOfView, 90);
  options::Set(options::kWindowSize, 1);
  EXPECT_EQ(options::FrameRateCap(), 120);
  // Percentages become factors that multiply: 0.5 for the master and 0.4 for the music give 0.2.
  EXPECT_FLOAT_EQ(options::MasterGain() * options::MusicGain(), 0.2f);
  EXPECT_FLOAT_EQ(options::BaseFieldOfView(), 90.0f);
  EXPECT_EQ(options::WindowSize().width, 800);
  EXPECT_EQ(options::Shown(options::kFpsCap), "120");
  EXPECT_EQ(options::CrosshairSprite(), "crosshair");
  EXPECT_EQ(options::CrosshairColour(true), glm::vec4(1, 0, 0, 1));
  options::Set(options::kCrosshairColour, 1);
  EXPECT_NE(options::CrosshairColour(true), glm::vec4(1, 0, 0, 1));
}

TEST_F(OptionsTest, RenderScaleChoiceReadsSafelyFromTheStore) {
  options::RenderScale scale = options::RenderScaleChoice();
  EXPECT_EQ(scale.fixed, 0.0f);  // automatic
  EXPECT_FLOAT_EQ(scale.lowest, 0.5f);
  EXPECT_EQ(scale.target_fps, 60);
  // These are list indexes, not values: 5 stands for a scale of 0.85 and 3 for 120 frames a
  // second.
  options::Set(options::kRenderScale, 5);
  options::Set(options::kRenderScaleTarget, 3);
  scale = options::RenderScaleChoice();
  EXPECT_FLOAT_EQ(scale.fixed, 0.85f);
  EXPECT_EQ(scale.target_fps, 120);
  EXPECT_EQ(options::Shown(options::kRenderScale), "85%");
  // Damaged values read as the nearest end of their range.
  Prefs::SetInt(options::kRenderScale, 99);
  Prefs::SetInt(options::kRenderScaleLowest, 3);
  Prefs::SetInt(options::kRenderScaleTarget, -7);
  scale = options::RenderScaleChoice();
  // Index 99 falls back to the last scale, 1.0, and -7 to the first target, 30.
  EXPECT_FLOAT_EQ(scale.fixed, 1.0f);
  EXPECT_FLOAT_EQ(scale.lowest, 0.4f);
  EXPECT_EQ(scale.target_fps, 30);
}

}  // namespace
}  // namespace rl::test
