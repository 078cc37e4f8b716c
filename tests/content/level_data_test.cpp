// The level data file: the shipped one is whole and sound; a damaged one is refused with a
// message that names the file, the entry and the field.
#include <gtest/gtest.h>

#include <string>

#include "content/level_data.h"
#include "content/world_builder.h"

namespace rl {
namespace {

TEST(LevelData, ShippedFileHoldsThreeMissionsOfTenSoundLevels) {
  std::string error;
  auto catalogue = LoadLevelCatalogue(error);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_EQ(catalogue->missions.size(), 3u);
  int withSlowMotion = 0, levels = 0;
  for (const MissionData& m : catalogue->missions) {
    ASSERT_EQ(m.levels.size(), 10u);
    EXPECT_GE(m.levels[0].waves.size(), 2u) << "level 1 of mission " << m.number;
    float previous = -1.0f;
    for (const LevelData& l : m.levels) {
      ++levels;
      withSlowMotion += l.slowMotionOnLastHit;
      EXPECT_GE(l.difficulty, previous) << "difficulty grows through mission " << m.number;
      previous = l.difficulty;
      const float half = WorldHalfSize(l.environment);
      for (const WaveData& w : l.waves)
        for (glm::vec2 p : w.enemies) EXPECT_LT(std::max(std::abs(p.x), std::abs(p.y)), half);
    }
  }
  EXPECT_GT(withSlowMotion, levels / 4);
  EXPECT_LT(withSlowMotion, levels / 2);
}

TEST(LevelData, DamagedFilesNameTheEntryAndField) {
  const std::string level =
      R"({"level":1,"environment":"land","variation":"snowy","layoutSeed":1,"ref_LevelTime":120,)"
      R"("activateSlowMotionOnLastHit":false,"effectDuration":1.5,"playerStart":[0,-40],"difficulty":0,)"
      R"("enemy":{"enemy_alert_Dist":20,"player_damage_Dist":25,"petroling_area":6,"firing_dist":14,)"
      R"("anger_Threshold":70,"basic_speed":1.5,"player_chase_speed":3.5,"fake_chase_speed":4},)"
      R"("waves":[{"WaveName":"Wave 1","enemies":[[1,2],[3,4]]}],"totalEnemies":TOTAL})";
  auto withTotal = [&](const std::string& total) {
    std::string l = level;
    return l.replace(l.find("TOTAL"), 5, total);
  };
  auto file = [&](const std::string& total, const std::string& extra = "") {
    return R"({"missions":[{"mission":1,"levels":[)" + withTotal(total) + extra + "]}]}";
  };
  std::string error;
  ASSERT_TRUE(ParseLevelCatalogue(file("2"), "levels.json", error)) << error;

  struct Case {
    std::string text, expected;
  };
  std::string noTime = file("2");
  noTime.replace(noTime.find(R"("ref_LevelTime":120,)"), 20, "");
  std::string badEnv = file("2");
  badEnv.replace(badEnv.find("\"land\""), 6, "\"moon\"");
  for (const Case& c :
       {Case{"{ not json", "levels.json: the file: is not valid JSON"},
        Case{file("3"), "missions[0].levels[0].totalEnemies: is 3 but the waves hold 2"},
        Case{noTime, "missions[0].levels[0].ref_LevelTime: missing"},
        Case{badEnv, "missions[0].levels[0].environment: expected one of land"},
        Case{file("2", "," + withTotal("2")), "missions[0].levels[1].level: is 1, expected 2"}}) {
    EXPECT_FALSE(ParseLevelCatalogue(c.text, "levels.json", error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rl
