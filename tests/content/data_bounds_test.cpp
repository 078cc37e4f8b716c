// Every data table is bounded: texts, counts and placements beyond their stated limits are
// refused with "file: entry.field: what"; text that is not JSON names the line and column
// where reading stopped; every table names its file by the path it was read from, and its
// complaint in the log names the scene that read it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "content/daily_reward_data.h"
#include "content/data_reader.h"
#include "content/level_data.h"
#include "content/menu_data.h"
#include "content/more_games_builder.h"
#include "content/scenes.h"
#include "content/store_catalogue.h"
#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// Feeds sound and damaged JSON to the table parsers and loaders and compares the errors they write
// through a string reference. The first tests pass text straight to DataReader and the parsers,
// with helper functions that build a sound table around one replaceable part. The tests on
// DamagedAssetsTest go through real files instead: the fixture points RIDGELINE_ASSETS at a
// temporary copy of the assets, a test replaces files there, and then a scene or a loader reads
// them.
struct Case {
  std::string text, expected;
};

TEST(DataBounds, TextThatIsNotJsonNamesTheLineAndColumn) {
  const Case cases[] = {
      {"{ not json", "f.json: the file: is not valid JSON (line 1, column 3)"},
      {"{\n  \"missions\": [\n    1 2\n  ]\n}", "(line 3, column 7)"},
      {"{\"missions\": [1,]}", "(line 1, column 17)"},
      {"{\"name\": \"\xc3\xa9t\xc3\xa9\" x}", "(line 1, column 16)"},  // columns count characters
      {"", "(line 1, column 1)"},
      {"{\"a\": 1}\n\n  junk", "(line 3, column 3)"},
  };
  for (const Case& c : cases) {
    std::string error;
    DataReader r("f.json", error);
    EXPECT_FALSE(r.Parse(c.text)) << c.text;
    // The position is searched for anywhere in the message, since just the first case spells out
    // the file name and the wording before it.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// One level whose parts the cases below replace.
std::string LevelFile(const std::string& start = "[0,-30]",
                      const std::string& enemies = "[[1,2],[3,4]]", const std::string& total = "2",
                      const std::string& extra = "", const std::string& wave = "Wave 1") {
  // start, enemies and total are spliced in as raw JSON, while wave lands between quotes. extra
  // follows the totalEnemies value inside the level object, so it must be empty or begin with a
  // comma. The callers keep total equal to the number of enemies they pass, so that the placement
  // or count under test is the one thing out of order.
  return R"({"missions":[{"mission":1,"levels":[{"level":1,"environment":"cave",)"
         R"("variation":"snowy","layoutSeed":1,"ref_LevelTime":120,)"
         R"("activateSlowMotionOnLastHit":false,"effectDuration":1.5,"playerStart":)" +
         start +
         R"(,"difficulty":0,)"
         R"("enemy":{"enemy_alert_Dist":20,"player_damage_Dist":25,"petroling_area":6,)"
         R"("firing_dist":14,"anger_Threshold":70,"basic_speed":1.5,"player_chase_speed":3.5,)"
         R"("fake_chase_speed":4},"waves":[{"WaveName":")" +
         wave + R"(","enemies":)" + enemies + R"(}],"totalEnemies":)" + total + extra + "}]}]}";
}

// Enemies(2) gives [[0,5],[1,5]]. x wraps round after 29, which keeps even 2000 placements inside
// the cave's world, so a refusal can come from the count alone.
std::string Enemies(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += std::string(i ? ",[" : "[") + std::to_string(i % 30) + ",5]";
  return s + "]";
}

TEST(DataBounds, LevelPlacementsAreFiniteAndInsideTheWorldAndCountsBounded) {
  std::string error;
  // These sound levels come first: the defaults, a start just inside two edges, and a wave of
  // exactly 30 enemies. They show that the refusals below are due to the changed part and not to
  // the surrounding text.
  ASSERT_TRUE(ParseLevelCatalogue(LevelFile(), "levels.json", error)) << error;
  ASSERT_TRUE(ParseLevelCatalogue(LevelFile("[39.9,-39.9]"), "levels.json", error)) << error;
  ASSERT_TRUE(ParseLevelCatalogue(LevelFile("[0,0]", Enemies(30), "30"), "levels.json", error))
      << error;
  const std::string at = "levels.json: missions[0].levels[0].";
  // 1e999 is beyond what a floating-point number can hold and is refused as not finite, while 1e30
  // is finite and gets as far as the world check. The edge itself is outside: 39.9 passes above,
  // 40 does not. Coordinates are printed with six significant digits, so 12345678 appears as
  // 1.23457e+07. The text cases are one byte over their limits, 601 against 600 and 41 against 40.
  const Case cases[] = {
      // The cave's world reaches 40 m from its centre each way.
      {LevelFile("[1e999,0]"), at + "playerStart: expected a placement of finite numbers"},
      {LevelFile("[1e30,0]"), at + "playerStart: [1e+30, 0] is outside the level's world"},
      {LevelFile("[0,40]"), at + "playerStart: [0, 40] is outside the level's world (x and z "
                                 "must lie between -40 and 40)"},
      {LevelFile("[0,0]", "[[12345678,0],[1,1]]"),
       at + "waves[0].enemies[0]: [1.23457e+07, 0] is outside the level's world"},
      {LevelFile("[0,0]", "[[1,2],[-1e999,1]]"),
       at + "waves[0].enemies[1]: expected a placement of finite numbers"},
      {LevelFile("[0,0]", Enemies(31), "31"),
       at + "waves[0].enemies: needs 1 to 30 entries, has 31"},
      {LevelFile("[0,0]", Enemies(2000), "2000"),
       at + "waves[0].enemies: needs 1 to 30 entries, has 2000"},
      {LevelFile("[0,0]", "[[1,2],[3,4]]", "2",
                 R"(,"hostage":{"at":[1,2],"runTo":[0,-41],)"
                 R"("destroyTime":5})"),
       at + "hostage.runTo: [0, -41] is outside the level's world"},
      {LevelFile("[0,0]", "[[1,2],[3,4]]", "2", R"(,"bombDoor":{"at":[1e999,2],"yaw":0})"),
       at + "bombDoor.at: expected a placement of finite numbers"},
      {LevelFile("[0,0]", "[[1,2],[3,4]]", "2", R"(,"ambush":{"at":[50,2],"radius":3})"),
       at + "ambush.at: [50, 2] is outside the level's world"},
      {LevelFile("[0,0]", "[[1,2],[3,4]]", "2",
                 R"(,"intro":{"briefing":")" + std::string(601, 'b') + "\"}"),
       at + "intro.briefing: is 601 bytes long, at most 600 fit"},
      {LevelFile("[0,0]", "[[1,2],[3,4]]", "2", "", std::string(41, 'w')),
       at + "waves[0].WaveName: is 41 bytes long, at most 40 fit"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseLevelCatalogue(c.text, "levels.json", error)) << c.expected;
    // Cuts the error to the length of the expected text, so a case may leave out the range that
    // follows "outside the level's world".
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
  }
  // A number too large for a float (or infinite) is no number a level can hold.
  std::string huge = LevelFile();
  // 19 is the length of the quoted key, the colon and 120 together; a wrong length would leave
  // broken JSON and a different complaint.
  huge.replace(huge.find("\"ref_LevelTime\":120"), 19, "\"ref_LevelTime\":1e999");
  EXPECT_FALSE(ParseLevelCatalogue(huge, "levels.json", error));
  EXPECT_EQ(error, at + "ref_LevelTime: expected a finite number");
}

TEST(DataBounds, EveryTableBoundsItsTextsAndCounts) {
  using Parse = std::function<bool(const std::string&, std::string&)>;
  // The parsers return different table types, so each wrapper reduces its result to whether there
  // is one. That lets a single list of cases drive all four. The file name given here is the one
  // that must lead the expected message.
  const Parse menu = [](const std::string& t, std::string& e) {
    return ParseMenuData(t, "menu.json", e).has_value();
  };
  const Parse store = [](const std::string& t, std::string& e) {
    return ParseStoreCatalogue(t, "store.json", e).has_value();
  };
  const Parse daily = [](const std::string& t, std::string& e) {
    return ParseDailyRewards(t, "daily_rewards.json", e).has_value();
  };
  const Parse games = [](const std::string& t, std::string& e) {
    return ParseMoreGames(t, "more_games.json", e).has_value();
  };
  auto mission = [](const std::string& name) {
    return R"({"mission":1,"name":")" + name + R"(","price":0})";
  };
  // Missions are numbered from 1 without gaps and differ in nothing else, so missions(10) and
  // missions(11) differ just in their count.
  auto missions = [&](int n) {
    std::string s = R"({"missions":[)";
    for (int i = 1; i <= n; ++i)
      s += std::string(i > 1 ? "," : "") + R"({"mission":)" + std::to_string(i) +
           R"(,"name":"M","price":0})";
    return s + "]}";
  };
  auto medikit = [](const std::string& name, const std::string& sprite) {
    return R"({"name":")" + name + R"(","price":1,"quantity":1,"sprite":")" + sprite + "\"}";
  };
  // Makes seven weapons, where the first takes the given key and the rest are W1 to W6. Passing
  // "W0" therefore gives seven distinct keys.
  auto weapons = [](const std::string& firstKey) {
    std::string s = R"("weapons":[)";
    for (int i = 0; i < 7; ++i)
      s += std::string(i ? "," : "") + R"({"key":")" + (i ? "W" + std::to_string(i) : firstKey) +
           R"(","price":1,"sprite":"x"})";
    return s + "]";
  };
  auto day = [](const std::string& caption) {
    return R"({"waitHours":24,"days":[{"bonus_day_string":")" + caption +
           R"(","selected_Item":"Coins","bonus_Quantity":1,"noraml_Sprite":"a",)"
           R"("claim_Sprite":"b","reward_Sprite":"c"}]})";
  };
  // id goes in without quotes, as a JSON number, which lets a case use one too large for a 32-bit
  // integer.
  auto game = [](const std::string& name, const std::string& id, const std::string& link) {
    return R"({"hot_games":[{"item_Name":")" + name + R"(","iD":)" + id + R"(,"game_Link":")" +
           link + R"("}],"exit_games":[]})";
  };
  // 10 * 1024 * 1024 is the 10485760 in the expected messages. This is more than
  // kMostDataFileBytes, yet the parsers still reach the field's own limit, because that file bound
  // is checked on loading and not on text passed in directly.
  const std::string tenMegabytes(10 * 1024 * 1024, 'k');
  // good sits at or within the limit and bad breaks it in one field. The link prefix is 15 bytes
  // long, so 2000 more make 2015, which fits, and 2048 more make 2063, which does not. The two iD
  // cases with good values 1000000 and 0 show that both ends of the range are allowed.
  const struct {
    const Parse& parse;
    std::string good, bad, expected;
  } cases[] = {
      {menu, "{\"missions\":[" + mission(std::string(40, 'n')) + "]}",
       "{\"missions\":[" + mission(tenMegabytes) + "]}",
       "menu.json: missions[0].name: is 10485760 bytes long, at most 40 fit"},
      {menu, missions(10), missions(11), "menu.json: missions: needs 1 to 10 entries, has 11"},
      {store, "{\"medikits\":[" + medikit("M", "m") + "]," + weapons("W0") + "}",
       "{\"medikits\":[" + medikit("M", "m") + "]," + weapons(tenMegabytes) + "}",
       "store.json: weapons[0].key: is 10485760 bytes long, at most 64 fit"},
      {store, "{\"medikits\":[" + medikit(std::string(40, 'n'), "m") + "]," + weapons("W0") + "}",
       "{\"medikits\":[" + medikit(std::string(41, 'n'), "m") + "]," + weapons("W0") + "}",
       "store.json: medikits[0].name: is 41 bytes long, at most 40 fit"},
      {store, "{\"medikits\":[" + medikit("M", std::string(64, 's')) + "]," + weapons("W0") + "}",
       "{\"medikits\":[" + medikit("M", std::string(65, 's')) + "]," + weapons("W0") + "}",
       "store.json: medikits[0].sprite: is 65 bytes long, at most 64 fit"},
      {daily, day(std::string(40, 'd')), day(std::string(41, 'd')),
       "daily_rewards.json: days[0].bonus_day_string: is 41 bytes long, at most 40 fit"},
      {games, game("G", "1000000", "https://a.test/" + std::string(2000, 'p')),
       game("G", "1000000", "https://a.test/" + std::string(2048, 'p')),
       "more_games.json: hot_games[0].game_Link: is 2063 bytes long, at most 2048 fit"},
      {games, game(std::string(40, 'g'), "1", "https://a.test"),
       game(std::string(41, 'g'), "1", "https://a.test"),
       "more_games.json: hot_games[0].item_Name: is 41 bytes long, at most 40 fit"},
      {games, game("G", "0", "https://a.test"), game("G", "99999999999", "https://a.test"),
       "more_games.json: hot_games[0].iD: must be between 0 and 1000000, is 99999999999"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(c.parse(c.good, error)) << error;
    EXPECT_FALSE(c.parse(c.bad, error)) << c.expected;
    // The whole message is compared here, so it must give the length of an oversized text without
    // quoting the text itself.
    EXPECT_EQ(error, c.expected);
  }
}

// A copy of the assets folder (by links) whose data files the test may replace.
class DamagedAssetsTest : public ::testing::Test {
 protected:
  // The order matters: the old setting and the real assets path are taken while the environment is
  // still unchanged, then the copy is built, and the variable is switched last. GoogleTest makes a
  // new fixture object for each test, so damage done in one does not carry over to the next.
  DamagedAssetsTest() {
    const char* env = std::getenv("RIDGELINE_ASSETS");
    // Copied into a string because the later setenv may invalidate the pointer from getenv.
    // hadEnv_ is kept apart so that an unset variable can be told from an empty one.
    if (env) saved_ = env;
    hadEnv_ = env != nullptr;
    // The path has to be absolute, since a relative symlink target is resolved from the folder
    // that holds the link, not from the working directory.
    const fs::path real = fs::absolute(AssetPath(""));
    root_ =
        fs::temp_directory_path() /
        ("ridgeline_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // data is made as a real folder and its files are linked one by one, so a test can swap a
    // single file. Had the folder itself been linked, removing a file in it would remove the
    // shipped one.
    fs::create_directories(root_ / "data");
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "data")
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "data"))
      fs::create_symlink(entry.path(), root_ / "data" / entry.path().filename());
    setenv("RIDGELINE_ASSETS", root_.c_str(), 1);
    // Hands over a raw pointer while the fixture keeps ownership. prefs_ is already set here,
    // because member initialisers run before the constructor body.
    Prefs::SetStore(prefs_.get());
  }
  ~DamagedAssetsTest() override {
    // Must happen in the destructor body: prefs_ is destroyed after it, and the store pointer
    // would then dangle.
    Prefs::SetStore(nullptr);
    if (hadEnv_)
      setenv("RIDGELINE_ASSETS", saved_.c_str(), 1);
    else
      unsetenv("RIDGELINE_ASSETS");
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the program. It deletes symlinks without following them, so the real assets stay.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void Damage(const std::string& file, const std::string& text) {
    // The link has to go first, because opening it for writing would follow it and overwrite the
    // shipped file. The stream below is a temporary, so it is flushed and closed before Damage
    // returns.
    fs::remove(root_ / "data" / file);
    std::ofstream(root_ / "data" / file) << text;
  }

  fs::path root_;
  std::string saved_;
  bool hadEnv_ = false;
  std::unique_ptr<PrefStore> prefs_ = OpenMemoryPrefStore();
};

TEST_F(DamagedAssetsTest, ComplaintsNameTheFileByItsPathAndTheSceneThatReadIt) {
  Damage("menu.json", "{\"missions\": [\n  {\"mission\": 1, \"name\": \"A\", \"price\": -1}]}");
  Damage("daily_rewards.json", "{\n\"waitHours\": 24 24}");
  Damage("more_games.json", R"({"hot_games": [], "exit_games": 3})");
  World world;
  world.MakeCurrent();
  RegisterScenes(world);
  // Has to exist before the scene is loaded, as the complaints are logged during that load.
  log::Capture capture;
  // The splash opens "Main_MenuS" (not "Main_MenuS2"): its name leads each complaint.
  world.LoadSceneNow(world.SceneIndex("Main_MenuS"));
  const std::string data = AssetPath("data/");
  // Confirms that AssetPath follows the changed variable, so the paths expected below lie in the
  // temporary copy.
  ASSERT_EQ(data.rfind(root_.string(), 0), 0u);
  // After the semicolon comes what the game does without the table: missions stay locked, the
  // built-in week is used, or no games are offered.
  for (const std::string& expected :
       {"Main_MenuS: " + data +
            "menu.json: missions[0].price: must be between 0 and 1000000000, "
            "is -1; locked missions cannot be bought",
        "Main_MenuS: " + data +
            "daily_rewards.json: the file: is not valid JSON (line 2, column "
            "17); using the built-in week of rewards",
        "Main_MenuS: " + data +
            "more_games.json: exit_games: expected a list; no games are "
            "offered"})
    EXPECT_TRUE(capture.Contains(expected)) << expected;
  EXPECT_FALSE(capture.Contains("Main_MenuS2"));

  // Read outside any scene, a table still names its file by its path.
  std::string error;
  EXPECT_FALSE(LoadMenuData(error));
  // The path stands at position 0, so no scene name comes before it here.
  EXPECT_EQ(error.rfind(data + "menu.json: ", 0), 0u) << error;
}

TEST_F(DamagedAssetsTest, OnlyRegularFilesOfABoundedSizeAreRead) {
  const std::string path = AssetPath("data/menu.json");
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string expected;  // empty: read
  };
  // The make functions run later, inside the loop, once the path has been cleared. A plain open of
  // a pipe for reading waits for a writer, so the loader has to find out the file type without
  // blocking. The table at the bound is padded with trailing spaces, which JSON allows, to exactly
  // kMostDataFileBytes; the case above it is one byte larger.
  const Case cases[] = {
      {"a folder", [&] { fs::create_directory(path); }, path + ": is not a regular file"},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       path + ": is not a regular file"},
      {"too large", [&] { std::ofstream(path) << std::string(kMostDataFileBytes + 1, ' '); },
       path + ": is larger than 4194304 bytes, more than any table needs"},
      {"at the bound",
       [&] {
         const std::string table = R"({"missions":[{"mission":1,"name":"A","price":0}]})";
         std::ofstream(path) << table << std::string(kMostDataFileBytes - table.size(), ' ');
       },
       ""},
      {"missing", [] {}, path + ": cannot be read"},
  };
  for (const Case& c : cases) {
    // Clears whatever the previous case left, be it a folder, pipe or file, and on the first pass
    // the fixture's link. The "missing" case relies on this alone, as its make does nothing.
    fs::remove_all(path);
    c.make();
    std::string error;
    EXPECT_EQ(LoadMenuData(error).has_value(), c.expected.empty()) << c.what;
    // For the case that loads, expected is empty, so this also checks that a successful read
    // leaves error empty.
    EXPECT_EQ(error, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace rl
