// The level data file: the shipped one is whole and sound; a damaged one is refused with a
// message that names the file, the entry and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/level_data.h"
#include "content/world_builder.h"

namespace rl {
namespace {

// Loads the shipped catalogue and walks it mission by mission. The size checks are ASSERTs because
// the body goes on to index the first level of a mission, which an empty list would not have.
TEST(LevelData, ShippedFileHoldsThreeMissionsOfTenSoundLevels) {
  std::string error;
  auto catalogue = LoadLevelCatalogue(error);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_EQ(catalogue->missions.size(), 3u);
  int withSlowMotion = 0, levels = 0;
  for (const MissionData& m : catalogue->missions) {
    ASSERT_EQ(m.levels.size(), 10u);
    EXPECT_GE(m.levels[0].waves.size(), 2u) << "level 1 of mission " << m.number;
    // Starts below zero so that a first level of difficulty 0 passes, and is set afresh for each
    // mission, so a mission may open easier than the one before it ended. Equal neighbours pass
    // too.
    float previous = -1.0f;
    for (const LevelData& l : m.levels) {
      ++levels;
      // The flag adds 0 or 1, which makes this a count of levels.
      withSlowMotion += l.slowMotionOnLastHit;
      EXPECT_GE(l.difficulty, previous) << "difficulty grows through mission " << m.number;
      previous = l.difficulty;
      // The ground is taken as a square centred on the origin: the larger of the two absolute
      // coordinates must stay below half its side. A placement exactly on the border fails.
      const float half = WorldHalfSize(l.environment);
      for (const WaveData& w : l.waves)
        for (glm::vec2 p : w.enemies) EXPECT_LT(std::max(std::abs(p.x), std::abs(p.y)), half);
    }
  }
  // With 3 missions of 10 levels the integer bounds are 30 / 4 = 7 and 30 / 2 = 15, so 8 to 14
  // levels may end in slow motion.
  EXPECT_GT(withSlowMotion, levels / 4);
  EXPECT_LT(withSlowMotion, levels / 2);
}

TEST(LevelData, DamagedFilesNameTheEntryAndField) {
  // A sound level with two enemies and the word TOTAL where their number belongs. It is not JSON
  // until that word is replaced.
  const std::string level =
      R"({"level":1,"environment":"land","variation":"snowy","layoutSeed":1,"ref_LevelTime":120,)"
      R"("activateSlowMotionOnLastHit":false,"effectDuration":1.5,"playerStart":[0,-40],"difficulty":0,)"
      R"("enemy":{"enemy_alert_Dist":20,"player_damage_Dist":25,"petroling_area":6,"firing_dist":14,)"
      R"("anger_Threshold":70,"basic_speed":1.5,"player_chase_speed":3.5,"fake_chase_speed":4},)"
      R"("waves":[{"WaveName":"Wave 1","enemies":[[1,2],[3,4]]}],"totalEnemies":TOTAL})";
  // The search is case-sensitive, so it lands on the placeholder and not on the key totalEnemies.
  // The 5 is the placeholder's length; the two must change together.
  auto withTotal = [&](const std::string& total) {
    std::string l = level;
    return l.replace(l.find("TOTAL"), 5, total);
  };
  // The extra text lands after the first level, inside the levels array, so a second level passed
  // here has to bring its own leading comma.
  auto file = [&](const std::string& total, const std::string& extra = "") {
    return R"({"missions":[{"mission":1,"levels":[)" + withTotal(total) + extra + "]}]}";
  };
  std::string error;
  // The undamaged text must parse first. Otherwise the refusals below could come from the template
  // and not from the damage under test.
  ASSERT_TRUE(ParseLevelCatalogue(file("2"), "levels.json", error)) << error;

  struct Case {
    std::string text, expected;
  };
  std::string noTime = file("2");
  // The 20 characters take in the key, its value and the trailing comma. Leaving the comma behind
  // would break the JSON and test the wrong error.
  noTime.replace(noTime.find(R"("ref_LevelTime":120,)"), 20, "");
  std::string badEnv = file("2");
  badEnv.replace(badEnv.find("\"land\""), 6, "\"moon\"");
  // The last row appends a second copy of the level, still numbered 1, where the second place
  // calls for 2.
  for (const Case& c :
       {Case{"{ not json", "levels.json: the file: is not valid JSON"},
        Case{file("3"), "missions[0].levels[0].totalEnemies: is 3 but the waves hold 2"},
        Case{noTime, "missions[0].levels[0].ref_LevelTime: missing"},
        Case{badEnv, "missions[0].levels[0].environment: expected one of land"},
        Case{file("2", "," + withTotal("2")), "missions[0].levels[1].level: is 1, expected 2"}}) {
    EXPECT_FALSE(ParseLevelCatalogue(c.text, "levels.json", error));
    // A substring match: the place and the start of the reason are fixed, while the rest of the
    // message may change freely.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(LevelData, ScriptedExtrasAreReadAndTheirDamageNamed) {
  std::string error;
  auto catalogue = LoadLevelCatalogue(error);
  ASSERT_TRUE(catalogue) << error;
  int hostages = 0, doors = 0;
  for (const MissionData& m : catalogue->missions) {
    // Must stop the test on failure, since the next line reads through the optional.
    ASSERT_TRUE(m.levels[0].intro) << "mission " << m.number << " opens with its briefing";
    EXPECT_FALSE(m.levels[0].intro->briefing.empty());
    for (const LevelData& l : m.levels) {
      const float half = WorldHalfSize(l.environment);
      if (l.bombDoor) {
        ++doors;
        EXPECT_EQ(l.number, 1) << "the bomb door shows between the waves of a first level";
      }
      if (l.hostage) {
        ++hostages;
        EXPECT_LT(std::max(std::abs(l.hostage->runTo.x), std::abs(l.hostage->runTo.y)), half);
      }
      if (l.ambush) {
        // The whole circle has to fit, not just its centre: one at (10, -20) with radius 3 reaches
        // 20 + 3 = 23, which must be below half.
        EXPECT_LT(std::max(std::abs(l.ambush->at.x), std::abs(l.ambush->at.y)) + l.ambush->radius,
                  half);
      }
    }
  }
  // The checks in the loop are skipped for levels without these extras, so a campaign with none
  // would pass unnoticed but for these counts.
  EXPECT_GT(hostages, 0);
  EXPECT_GT(doors, 0);

  const std::string level =
      R"({"level":1,"environment":"land","variation":"snowy","layoutSeed":1,"ref_LevelTime":120,)"
      R"("activateSlowMotionOnLastHit":false,"effectDuration":1.5,"playerStart":[0,-40],"difficulty":0,)"
      R"("enemy":{"enemy_alert_Dist":20,"player_damage_Dist":25,"petroling_area":6,"firing_dist":14,)"
      R"("anger_Threshold":70,"basic_speed":1.5,"player_chase_speed":3.5,"fake_chase_speed":4},)"
      R"("waves":[{"WaveName":"Wave 1","enemies":[[1,2]]}],"totalEnemies":1EXTRA})";
  auto file = [&](const std::string& extra) {
    std::string l = level;
    // The placeholder directly follows the total, so an extra starts with a comma, and an empty
    // one leaves a valid level.
    l.replace(l.find("EXTRA"), 5, extra);
    return R"({"missions":[{"mission":1,"levels":[)" + l + "]}]}";
  };
  auto parsed = ParseLevelCatalogue(
      file(R"(,"intro":{"briefing":"Go"},"hostage":{"at":[1,2],"runTo":[3,4],"destroyTime":5},)"
           R"("bombDoor":{"at":[5,6],"yaw":90},"ambush":{"at":[7,8],"radius":3})"),
      "levels.json", error);
  ASSERT_TRUE(parsed) << error;
  const LevelData& l = parsed->missions[0].levels[0];
  EXPECT_EQ(l.intro->briefing, "Go");
  EXPECT_EQ(l.hostage->runTo, glm::vec2(3, 4));
  EXPECT_FLOAT_EQ(l.hostage->destroyTime, 5.0f);
  EXPECT_FLOAT_EQ(l.bombDoor->yaw, 90.0f);
  EXPECT_FLOAT_EQ(l.ambush->radius, 3.0f);
  // The same level without extras parses as well: they are optional.
  ASSERT_TRUE(ParseLevelCatalogue(file(""), "levels.json", error)) << error;

  // Each extra is valid JSON with one fault, so the refusal has to come from the field's own
  // check.
  const struct {
    std::string extra, expected;
  } cases[] = {
      {R"(,"intro":{"briefing":3})", "levels[0].intro.briefing: expected a text"},
      {R"(,"hostage":{"at":[1,2],"destroyTime":5})", "levels[0].hostage.runTo: missing"},
      {R"(,"hostage":{"at":[1],"runTo":[3,4],"destroyTime":5})",
       "levels[0].hostage.at: expected a placement"},
      {R"(,"bombDoor":{"at":[5,6],"yaw":900})", "levels[0].bombDoor.yaw: must be between"},
      {R"(,"ambush":{"at":[7,8],"radius":0})", "levels[0].ambush.radius: must be between"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseLevelCatalogue(file(c.extra), "levels.json", error)) << c.extra;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(LevelData, ShippedCampaignUsesEveryEnemyKindAndTaskInTwoLevelsAtLeast) {
  std::string error;
  auto catalogue = LoadLevelCatalogue(error);
  ASSERT_TRUE(catalogue) << error;
  // Sets of level ids, so a level holding five swimmers counts once for "swimmer".
  std::map<std::string, std::set<int>> levelsWith;
  for (const MissionData& m : catalogue->missions) {
    int previousEnemies = 0;
    for (const LevelData& l : m.levels) {
      // Mission 2, level 10 becomes 210, and dividing by 100 gives the mission back. This holds
      // while level numbers stay below 100.
      const int id = m.number * 100 + l.number;
      for (const WaveData& w : l.waves) {
        ASSERT_EQ(w.kinds.size(), w.enemies.size());
        for (EnemyKind k : w.kinds) levelsWith[EnemyKindName(k)].insert(id);
      }
      // A sentry on a tower counts as "tower" and not as "sentry", so both forms have to appear in
      // the campaign.
      for (const SentryData& s : l.sentries) levelsWith[s.tower ? "tower" : "sentry"].insert(id);
      if (!l.guards.empty()) levelsWith["guard"].insert(id);
      if (l.helper) levelsWith["helper"].insert(id);
      if (l.aimAssist > 0.0f) levelsWith["aimAssist"].insert(id);
      if (l.hostage) levelsWith["hostage"].insert(id);
      if (l.bombDoor) levelsWith["bombDoor"].insert(id);
      if (l.ambush) levelsWith["ambush"].insert(id);
      if (l.number == 10) {
        EXPECT_GT(l.totalEnemies, previousEnemies) << "the last level of a mission is its biggest";
      }
      if (l.number == 1) previousEnemies = l.totalEnemies;
    }
  }
  // A name the campaign lacks gets an empty set from operator[] and fails here with size 0.
  for (const char* what :
       {"soldier", "soldier1", "soldier2", "ragdoll", "creature", "swimmer", "sentry", "tower",
        "guard", "helper", "aimAssist", "hostage", "bombDoor", "ambush"})
    EXPECT_GE(levelsWith[what].size(), 2u) << what;
  // Mission 1 teaches with the plain soldier: one hostage level, one bomb-door level.
  for (const auto& [what, ids] : levelsWith) {
    const int inFirst = static_cast<int>(
        std::count_if(ids.begin(), ids.end(), [](int id) { return id / 100 == 1; }));
    // "soldier" and "ambush" are left free in mission 1. Any other name collected above falls
    // under the last rule, including a kind added later.
    if (what == "hostage" || what == "bombDoor") {
      EXPECT_EQ(inFirst, 1) << what;
    } else if (what != "soldier" && what != "ambush") {
      EXPECT_EQ(inFirst, 0) << what << " waits for a later mission";
    }
  }
}

TEST(LevelData, EnemyKindsAndExtrasAreReadAndDamagedOnesNamed) {
  const std::string level =
      R"({"level":1,"environment":"land","variation":"snowy","layoutSeed":1,"ref_LevelTime":120,)"
      R"("activateSlowMotionOnLastHit":false,"effectDuration":1.5,"playerStart":[0,-40],"difficulty":0,)"
      R"("enemy":{"enemy_alert_Dist":20,"player_damage_Dist":25,"petroling_area":6,"firing_dist":14,)"
      R"("anger_Threshold":70,"basic_speed":1.5,"player_chase_speed":3.5,"fake_chase_speed":4},)"
      R"("waves":[{"WaveName":"Wave 1","enemies":[[1,2],WAVE]}],"totalEnemies":2EXTRA})";
  // WAVE stands for the second of two enemies, and the total is fixed at 2, so the wave text must
  // be exactly one placement, bare or as an object.
  auto file = [&](const std::string& wave, const std::string& extra) {
    std::string l = level;
    l.replace(l.find("WAVE"), 4, wave);
    l.replace(l.find("EXTRA"), 5, extra);
    return R"({"missions":[{"mission":1,"levels":[)" + l + "]}]}";
  };
  std::string error;
  auto parsed = ParseLevelCatalogue(
      file(
          R"({"at":[3,4],"kind":"swimmer"})",
          R"(,"sentries":[{"at":[1,1],"yaw":90,"tower":true}],"guards":[{"waypoints":[[0,0],[2,2]]}],)"
          R"("helper":{"at":[5,5],"runTo":[6,6],"destroyTime":4},"aimAssist":2.5)"),
      "levels.json", error);
  ASSERT_TRUE(parsed) << error;
  const LevelData& l = parsed->missions[0].levels[0];
  ASSERT_EQ(l.waves[0].kinds.size(), 2u);
  EXPECT_EQ(l.waves[0].kinds[0], EnemyKind::Soldier) << "a bare placement is a soldier";
  EXPECT_EQ(l.waves[0].kinds[1], EnemyKind::Swimmer);
  // The object form puts its place in enemies and its kind in kinds under the same index, so the
  // two lists stay parallel.
  EXPECT_EQ(l.waves[0].enemies[1], glm::vec2(3, 4));
  ASSERT_EQ(l.sentries.size(), 1u);
  EXPECT_TRUE(l.sentries[0].tower);
  ASSERT_EQ(l.guards.size(), 1u);
  EXPECT_EQ(l.guards[0].waypoints.size(), 2u);
  ASSERT_TRUE(l.helper);
  EXPECT_FLOAT_EQ(l.helper->destroyTime, 4.0f);
  EXPECT_FLOAT_EQ(l.aimAssist, 2.5f);

  // Rows that damage an extra keep the sound placement [3,4], and rows that damage the wave pass
  // no extra, so one thing is wrong at a time. Empty sentries and waypoints lists are refused: a
  // level without sentries leaves the field out.
  const struct {
    std::string wave, extra, expected;
  } cases[] = {
      {R"({"at":[3,4],"kind":"dragon"})", "", "waves[0].enemies[1].kind: expected one of"},
      {R"({"kind":"ragdoll"})", "", "waves[0].enemies[1].at: missing"},
      {R"({"at":[3],"kind":"ragdoll"})", "", "waves[0].enemies[1].at: expected a placement"},
      {"[3,4]", R"(,"sentries":[{"at":[1,1],"yaw":90}])", "levels[0].sentries[0].tower: missing"},
      {"[3,4]", R"(,"sentries":[])", "levels[0].sentries"},
      {"[3,4]", R"(,"guards":[{"waypoints":[]}])", "levels[0].guards[0].waypoints"},
      {"[3,4]", R"(,"helper":{"at":[5,5],"destroyTime":4})", "levels[0].helper.runTo: missing"},
      {"[3,4]", R"(,"aimAssist":50)", "levels[0].aimAssist: must be between"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseLevelCatalogue(file(c.wave, c.extra), "levels.json", error))
        << c.wave << c.extra;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rl
