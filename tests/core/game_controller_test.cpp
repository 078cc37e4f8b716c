// Progression rules: which missions and levels are open and what finishing a level opens.
#include <climits>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "core_fixture.h"
#include "platform/log.h"

namespace rl {

// Stands in for the menu's mission screen: only its mission list matters to the controller.
class Mission_SelectionUI : public Component {
  RL_COMPONENT(Mission_SelectionUI)
 public:
  std::vector<int> ref_total_missions;
  static void Describe(TypeBuilder<Mission_SelectionUI>& t) {
    t.Field("ref_total_missions", &Mission_SelectionUI::ref_total_missions);
  }
};

namespace test {
namespace {

constexpr int kUnset = -1000;  // "the key is absent" in the tables below

// Leaves the key absent for kUnset, so a table row can test what the game does with no stored
// value at all.
void Store(std::string_view key, int value) {
  if (value != kUnset) Prefs::SetInt(key, value);
}

class GameControllerTest : public CoreTest {
 protected:
  // Fills in the one shared controller instead of making a new one, and does not touch the store.
  // In a loop each call must therefore set all four fields again, or values from the case before
  // would carry over.
  Game_Controller* Controller(int missions, int levels, int mission, int level) {
    Game_Controller* gc = Game_Controller::Instance();
    gc->totalMissions = missions;
    gc->totalLevels = levels;
    gc->selected_Mission = mission;
    gc->selected_Level = level;
    return gc;
  }
  // Turns an absent key back into kUnset, so a row can also expect that nothing was written.
  int Stored(std::string_view key) { return StoredInt(key).value_or(kUnset); }
};

TEST_F(GameControllerTest, KeyFamiliesAreBuiltInPlainDecimal) {
  EXPECT_EQ(pref_keys::MissionLevelsKey(1), "Mission1Levels");
  EXPECT_EQ(pref_keys::MissionLevelsKey(12), "Mission12Levels");
  EXPECT_EQ(pref_keys::WeaponSubItemKey(0), "Weapon_Sub_Item0");
  EXPECT_EQ(pref_keys::WeaponSubItemKey(10), "Weapon_Sub_Item10");
}

TEST_F(GameControllerTest, FreshStoreOpensOneMissionAndOneLevelAndSelectsLevelOne) {
  Game_Controller* gc = Controller(3, 10, 1, 1);
  EXPECT_EQ(gc->getAailableMissions(), 1);
  EXPECT_EQ(gc->getAvailableLevels(), 1);
  EXPECT_EQ(gc->selected_Level, 1);
  EXPECT_EQ(gc->selected_Mission, 1);
  EXPECT_EQ(gc->total_Guns, 5);
  EXPECT_EQ(gc->default_gun, 1);
  EXPECT_FALSE(gc->showLevelScreen);
  EXPECT_TRUE(store_->Keys().empty());  // reading writes nothing
}

TEST_F(GameControllerTest, CreationSelectsTheStoredLevelRaisingValuesBelowOneByOne) {
  struct Case {
    int stored, expected;
  };
  // Values below one are raised by one step, not clamped to 1: 0 becomes 1, but -2 becomes only
  // -1.
  for (Case c : {Case{kUnset, 1}, Case{0, 1}, Case{3, 3}, Case{12, 12}, Case{-2, -1}}) {
    store_->Clear();
    // The value has to be in the store before the controller is created, because the selected
    // level is picked up at creation.
    Store("LevelSelected", c.stored);
    {
      World fresh;  // a new run: the controller is created again
      fresh.MakeCurrent();
      EXPECT_EQ(Game_Controller::Instance()->selected_Level, c.expected) << "stored " << c.stored;
    }
    // The inner world is gone once its block ends, so the fixture's world must be made current
    // again before anything else uses it.
    world.MakeCurrent();
  }
}

TEST_F(GameControllerTest, AvailableLevelsAreCappedAtTheMissionsLevelCount) {
  Prefs::SetInt("Mission2Levels", 15);
  Game_Controller* gc = Controller(3, 10, 2, 1);
  // The smaller of the two counts wins: 15 levels are stored, but the mission has only 10.
  EXPECT_EQ(gc->getAvailableLevels(), 10);
  gc->totalLevels = 0;  // the level screen has not run yet
  EXPECT_EQ(gc->getAvailableLevels(), 0);
}

// One finished level: the selection and totals it is played with, the stored counts before it, and
// the counts and selection expected after it.
struct CompletionCase {
  const char* what;
  int mission, level, missions, levels;
  int unlockedBefore, levelsBefore;  // "UnlockedMissions", "Mission<m>Levels" of that mission
  int unlockedAfter, levelsAfter, selectedAfter;
};

TEST_F(GameControllerTest, CompletionRule) {
  // An absent count works as 1, so finishing level 1 on a fresh store writes 2, while a replay
  // with 2 already open is no longer the newest level and writes nothing. Level 5 is special: if
  // the next mission is still closed, finishing it opens that mission and leaves the level count
  // at 5; only a later finish, or one in the last mission, moves the count to 6. The last level of
  // the last mission writes the total itself, so a stored 12 drops to 10. The selected level stays
  // the same in every row.
  const CompletionCase cases[] = {
      {"first level on a fresh store", 1, 1, 3, 10, kUnset, kUnset, kUnset, 2, 1},
      {"replayed level 1 changes nothing", 1, 1, 3, 10, kUnset, 2, kUnset, 2, 1},
      {"level 5 first time opens mission 2, not level 6", 1, 5, 3, 10, kUnset, 5, 2, 5, 5},
      {"level 5 again opens level 6", 1, 5, 3, 10, 2, 5, 2, 6, 5},
      {"level 5 of the last mission opens level 6", 3, 5, 3, 10, 3, 5, 3, 6, 5},
      {"last level of a middle mission opens the next mission", 2, 10, 3, 10, 2, 10, 3, 10, 10},
      {"last level of the last mission stores the level count", 3, 10, 3, 10, 3, 12, 3, 10, 10},
      {"replay of an older mission's newest level", 1, 7, 3, 10, 3, 7, 3, 8, 7},
      {"counts unknown (menus never ran): nothing", 1, 1, 0, 0, kUnset, kUnset, kUnset, kUnset, 1},
      {"level 5 with 5-level missions opens mission 2", 1, 5, 2, 5, 1, 5, 2, 5, 5},
  };
  for (const CompletionCase& c : cases) {
    store_->Clear();
    // The key is spelled out here instead of coming from pref_keys, so a mistake in that helper
    // cannot cancel itself out.
    const std::string levelsKey = "Mission" + std::to_string(c.mission) + "Levels";
    Store("UnlockedMissions", c.unlockedBefore);
    Store(levelsKey, c.levelsBefore);
    Game_Controller* gc = Controller(c.missions, c.levels, c.mission, c.level);
    gc->unlockNextLevel();
    EXPECT_EQ(Stored("UnlockedMissions"), c.unlockedAfter) << c.what;
    EXPECT_EQ(Stored(levelsKey), c.levelsAfter) << c.what;
    EXPECT_EQ(gc->selected_Level, c.selectedAfter) << c.what;
  }
}

// Unlike the table, the store is not cleared between the two calls: the second opens level 6 only
// because the first left UnlockedMissions at 2.
TEST_F(GameControllerTest, LevelFiveTwiceOpensTheMissionThenLevelSix) {
  Game_Controller* gc = Controller(3, 10, 1, 5);
  Prefs::SetInt("Mission1Levels", 5);
  gc->unlockNextLevel();
  EXPECT_EQ(StoredInt("UnlockedMissions"), 2);
  EXPECT_EQ(StoredInt("Mission1Levels"), 5);
  gc->unlockNextLevel();
  EXPECT_EQ(StoredInt("UnlockedMissions"), 2);
  EXPECT_EQ(StoredInt("Mission1Levels"), 6);
}

TEST_F(GameControllerTest, NextMissionIsCappedAtTheMissionCount) {
  struct Case {
    int before, after;
  };
  // The result never exceeds the count of 3, even when the store already does: 5 is pulled down to
  // 3. An absent value counts as 1 and becomes 2.
  for (Case c : {Case{kUnset, 2}, Case{2, 3}, Case{3, 3}, Case{5, 3}}) {
    store_->Clear();
    Store("UnlockedMissions", c.before);
    Controller(3, 10, 1, 1)->unlockNextMission();
    EXPECT_EQ(StoredInt("UnlockedMissions"), c.after) << "before " << c.before;
  }
}

TEST_F(GameControllerTest, NextMissionUsesTheRegisteredMissionScreensList) {
  auto* screen = GameObject::Create("Missions")->AddComponent<Mission_SelectionUI>();
  screen->ref_total_missions = {1, 2, 3, 4};
  // The controller's own mission count is 0 here, so the limit of 4 can only come from the
  // screen's list.
  Game_Controller* gc = Controller(0, 10, 1, 1);
  gc->ref_Mission_SelectionUI = screen;
  Prefs::SetInt("UnlockedMissions", 3);
  gc->unlockNextMission();
  EXPECT_EQ(StoredInt("UnlockedMissions"), 4);
  gc->unlockNextMission();
  EXPECT_EQ(StoredInt("UnlockedMissions"), 4);
}

TEST_F(GameControllerTest, NextMissionWithNoMissionCountKnownLeavesTheValue) {
  log::Capture capture;
  Prefs::SetInt("UnlockedMissions", 2);
  // With no count and no screen there is no limit to apply. Capping at 0 would wipe out the
  // player's 2 missions, so the value stays and a log line names the key.
  Controller(0, 10, 1, 1)->unlockNextMission();
  EXPECT_EQ(StoredInt("UnlockedMissions"), 2);
  EXPECT_TRUE(capture.Contains("UnlockedMissions"));
}

TEST_F(GameControllerTest, MissionBoughtWithGoldOpensUpToIt) {
  // The number given is the mission to open up to, so the store goes from nothing straight to 3
  // without a step through 2.
  Controller(3, 10, 1, 1)->unlockMissionNO(3);
  EXPECT_EQ(StoredInt("UnlockedMissions"), 3);
}

TEST_F(GameControllerTest, VideoUnlockAddsOneLevelUpToTwenty) {
  struct Case {
    int before, after, levels;
  };
  // The limit is a fixed 20, not the controller's level count: the last case has 10 levels and
  // still stores 11.
  for (Case c : {Case{kUnset, 2, 10}, Case{19, 20, 30}, Case{20, 20, 30}, Case{10, 11, 10}}) {
    store_->Clear();
    Store("Mission2Levels", c.before);
    Controller(3, c.levels, 2, 1)->unlock_Level_Via_video();
    EXPECT_EQ(StoredInt("Mission2Levels"), c.after) << "before " << c.before;
    // Only the selected mission's key may change, and mission 2 is selected.
    EXPECT_FALSE(StoredInt("Mission1Levels").has_value());
  }
}

TEST_F(GameControllerTest, StoredCountsBelowOneStillOpenTheFirstMissionAndLevel) {
  struct Case {
    int stored;
  };
  for (Case c : {Case{0}, Case{-3}, Case{INT_MIN}}) {
    store_->Clear();
    // Each case looks for its own warnings, so those remembered from the case before must be
    // forgotten first.
    stored_counts::ForgetWarnings();
    Prefs::SetInt("UnlockedMissions", c.stored);
    Prefs::SetInt("Mission1Levels", c.stored);
    // The capture has to be in place before the getters run, since reading the counts is what logs
    // the warnings.
    log::Capture capture;
    Game_Controller* gc = Controller(3, 10, 1, 1);
    EXPECT_EQ(gc->getAailableMissions(), 1) << "stored " << c.stored;
    EXPECT_EQ(gc->getAvailableLevels(), 1) << "stored " << c.stored;
    EXPECT_TRUE(capture.Contains("\"UnlockedMissions\" holds " + std::to_string(c.stored)));
    EXPECT_TRUE(capture.Contains("\"Mission1Levels\" holds " + std::to_string(c.stored)));
    EXPECT_EQ(StoredInt("UnlockedMissions"), c.stored) << "left alone until written";
    EXPECT_EQ(StoredInt("Mission1Levels"), c.stored) << "left alone until written";
    // Finishing level 1 then writes meaningful values.
    gc->unlockNextLevel();
    EXPECT_EQ(StoredInt("Mission1Levels"), 2) << "stored " << c.stored;
  }
}

TEST_F(GameControllerTest, UnlocksAtTheLargestStoredCountDoNotOverflow) {
  // Adding one to INT_MAX overflows a signed int, which is undefined behaviour, so the limit has
  // to apply before the addition. The results are the two limits: 3 missions, and 20 levels for
  // the video unlock.
  Prefs::SetInt("UnlockedMissions", INT_MAX);
  Prefs::SetInt("Mission1Levels", INT_MAX);
  Game_Controller* gc = Controller(3, 10, 1, 1);
  gc->unlockNextMission();
  EXPECT_EQ(StoredInt("UnlockedMissions"), 3);
  gc->unlock_Level_Via_video();
  EXPECT_EQ(StoredInt("Mission1Levels"), 20);
}

TEST_F(GameControllerTest, DescribedForTheDriver) {
  Game_Controller* gc = Controller(3, 10, 1, 1);
  const TypeInfo* type = TypeRegistry::Find("Game_Controller");
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->instance);
  EXPECT_EQ(type->instance(), gc);
  // An operation called by name must follow the same rules as a direct call: finishing level 1 on
  // a fresh store writes 2, which the call below then returns.
  ASSERT_TRUE(gc->CallOperation("unlockNextLevel"));
  EXPECT_EQ(StoredInt("Mission1Levels"), 2);
  Value available;
  ASSERT_TRUE(gc->CallOperation("getAvailableLevels", {}, &available));
  EXPECT_EQ(available.asInt(), 2);
  // The described setter takes a plain Component pointer, hence the cast; the next check shows
  // that the write reached the controller's own field.
  ASSERT_TRUE(type->FindField("selected_Mission")->set(static_cast<Component*>(gc), Value(2)));
  EXPECT_EQ(gc->selected_Mission, 2);
  EXPECT_EQ(type->FindStatic("_instance")->get(), Value("-SingletonManager"));
  // Only complete reference types are described here, in declaration order.
  std::vector<std::string> names;
  for (const FieldInfo& f : type->fields) names.push_back(f.name);
  // The whole list is compared, so adding, dropping or reordering a described field fails here
  // until the list is changed to match.
  EXPECT_EQ(names, (std::vector<std::string>{"ref_Constants", "totalMissions", "totalLevels",
                                             "selected_Mission", "selected_Level", "total_Guns",
                                             "default_gun", "active_Car_no", "active_weapon_no",
                                             "showLevelScreen"}));
}

}  // namespace
}  // namespace test
}  // namespace rl
