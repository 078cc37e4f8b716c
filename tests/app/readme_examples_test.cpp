// The README's scenario examples, run against the real game so that they stay true.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rl {
namespace {

// The two lists are not linked: nothing records which script line an answer belongs to. Answers
// are compared by position over the whole run, so a command that prints nothing simply adds no
// entry.
struct Example {
  std::vector<std::string> script;
  std::vector<std::string> answers;  // in order; "..." at the end matches any rest
};

/// The ```scenario block of the README: script lines, and "=> " answers.
Example ReadExample(const std::string& readme) {
  std::ifstream in(readme);
  EXPECT_TRUE(in) << readme;
  Example ex;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // Lines are skipped up to and including the opening fence, which must match exactly, with no
    // trailing blanks.
    if (!inside) {
      inside = line == "```scenario";
      continue;
    }
    // Reading ends at the first closing fence, so a later scenario block would not be run.
    if (line == "```") break;
    // The three characters of the marker are cut off: "=> abc" is stored as "abc". Other lines,
    // blank ones included, go to the script unchanged.
    if (line.rfind("=> ", 0) == 0)
      ex.answers.push_back(line.substr(3));
    else
      ex.script.push_back(line);
  }
  return ex;
}

// Writes the script to a file, runs the game on it through the shell and returns what it printed,
// split into lines; `status` receives the exit code. The folder carries the process id, so test
// processes running side by side keep apart, and it serves as the game's data folder too. It is
// removed at the end, so a second call in the same process starts with no saved state.
std::vector<std::string> RunGame(const std::vector<std::string>& script, int& status) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rl_readme_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "examples.txt";
  {
    // The stream's block ends before the game starts, which closes the file and puts its whole
    // text on disk.
    std::ofstream out(file);
    for (const std::string& l : script) out << l << '\n';
  }
  // The single quotes keep a path with blanks as one shell word. Standard error is dropped, so the
  // lines counted later are answers alone.
  const std::string command = std::string("'") + RIDGELINE_BINARY +
                              "' --headless --keep-going --data-dir '" + dir.string() +
                              "' --script '" + file.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<std::string> lines;
  std::string current;
  // `c` is an int so that EOF stays distinct from every byte value. A line is stored when its
  // newline arrives.
  for (int c; pipe && (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(c);
    }
  }
  const int raw = pipe ? pclose(pipe) : -1;
  // pclose gives a wait status, not an exit code. The -1 used when the pipe could not be opened
  // does not count as a normal exit, so it comes out as -1 again, as does a run ended by a signal.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::filesystem::remove_all(dir);
  return lines;
}

// With "abc..." the last three characters are cut and `got` must begin with "abc"; without the
// dots the two must be equal. The size test comes first because the subtraction is unsigned and
// would wrap for texts shorter than three.
bool Matches(const std::string& expected, const std::string& got) {
  const std::string more = "...";
  if (expected.size() >= more.size() &&
      expected.compare(expected.size() - more.size(), more.size(), more) == 0)
    return got.rfind(expected.substr(0, expected.size() - more.size()), 0) == 0;
  return expected == got;
}

TEST(ReadmeExamples, EveryScenarioExampleAnswersAsWritten) {
  const Example ex = ReadExample(RIDGELINE_SOURCE_DIR "/README.md");
  ASSERT_GT(ex.script.size(), 40u) << "the README's ```scenario block was not found";
  int status = -1;
  const std::vector<std::string> got = RunGame(ex.script, status);
  // The loop below indexes both lists with one counter, so unequal lengths must stop the test
  // here. The lambda is run just when the check fails.
  ASSERT_EQ(got.size(), ex.answers.size()) << "the game answered:\n"
                                           << [&] {
                                                std::string all;
                                                for (const std::string& l : got) all += l + "\n";
                                                return all;
                                              }();
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(Matches(ex.answers[i], got[i]))
        << "answer " << i + 1 << "\n  README: " << ex.answers[i] << "\n  game:   " << got[i];
  EXPECT_EQ(status, 2) << "the example holds malformed lines, which end a kept-going run with 2";
}

TEST(ReadmeExamples, EveryEnemyKindCanBeSpawnedOnTheOpenGroundFixture) {
  struct Kind {
    const char* spawn;  // what `spawn` takes
    const char* made;   // the name its object starts with
  };
  const Kind kinds[] = {{"AILook", "AILook"},
                        {"Enemy_AI", "Enemy_AI"},
                        {"Enemy_AI_Human", "Enemy_AI_Human"},
                        {"Enemy_AI_Human1", "Enemy_AI_Human1"},
                        {"Enemy_AI_Human2", "Enemy_AI_Human2"},
                        {"Enemy_Behaviour", "Enemy_Behaviour"},
                        {"Movement_Test", "Movement_Test"},
                        {"guard", "guard"},
                        {"wave:soldier", "soldier"},
                        {"wave:soldier1", "soldier1"},
                        {"wave:soldier2", "soldier2"},
                        {"wave:ragdoll", "ragdoll"},
                        {"wave:creature", "creature"},
                        {"wave:swimmer", "swimmer"}};
  std::vector<std::string> script = {"fixture open-ground", "spawn"};
  int n = 0;
  for (const Kind& k : kinds) {
    // Fourteen kinds stand in a row eight units apart, from x = -48 to x = 56.
    script.push_back("spawn " + std::string(k.spawn) + " at " + std::to_string(-48 + 8 * n) +
                     " 0 15");
    ++n;
  }
  script.push_back("spawn effect:explosion at 0 1 8");
  script.push_back("frames 60");
  // The number in a name counts spawns over the whole run, not per kind: guard is the eighth entry
  // and becomes guard_8.
  for (int i = 0; i < n; ++i)
    script.push_back("exists " + std::string(kinds[i].made) + "_" + std::to_string(i + 1));
  script.push_back("find-type NavMeshAgent");
  script.push_back("exists Player_Controller");
  int status = -1;
  const std::vector<std::string> got = RunGame(script, status);
  // With n = 14 this is 32 answers: the kind list at 0, the spawns at 1 to 14, the explosion at
  // 15, the exists answers at 16 to 29, the agents at 30 and the player at 31. The fixture and
  // frames lines print nothing.
  ASSERT_EQ(got.size(), 1u + n + 1u + n + 2u);
  EXPECT_EQ(
      got[0],
      R"({"spawn":["AILook","Enemy_AI","Enemy_AI_Human","Enemy_AI_Human1","Enemy_AI_Human2",)"
      R"("Enemy_Behaviour","Movement_Test","guard","wave:soldier","wave:soldier1","wave:soldier2",)"
      R"("wave:ragdoll","wave:creature","wave:swimmer","effect:blood","effect:explosion",)"
      R"("effect:impact","effect:muzzle-flash","effect:shell","effect:tracer"]})");
  for (int i = 0; i < n; ++i) {
    const std::string name = std::string(kinds[i].made) + "_" + std::to_string(i + 1);
    EXPECT_EQ(got[1 + i].find("\"value\":\"" + name + "\""), got[1 + i].rfind("\"value\""))
        << got[1 + i];
    EXPECT_EQ(got[2 + n + i], "{\"exists\":\"" + name + "\",\"value\":true}")
        << "gone after a second";
  }
  EXPECT_EQ(got[1 + n], R"({"spawn":"effect:explosion at 0 1 8","value":null})");
  // The soldiers and the state-machine guard walk the baked mesh.
  for (const char* walker : {"Enemy_AI_Human_3", "Enemy_AI_Human1_4", "Enemy_AI_Human2_5",
                             "Enemy_Behaviour_6", "guard_8", "soldier_9", "ragdoll_12"})
    EXPECT_NE(got[2 + 2 * n].find(std::string("\"") + walker + "\""), std::string::npos)
        << got[2 + 2 * n];
  EXPECT_EQ(got.back(), R"({"exists":"Player_Controller","value":true})");
  EXPECT_EQ(status, 0);
}

TEST(ReadmeExamples, SpawnedSoldiersWearTheirKitInThePlayedLevelsUniform) {
  // A desert level: the vest tells the kit (the variation's tan for a rifleman, red-brown for a
  // leader, black armour for a heavy), the tunic the variation.
  const std::string vest = "/Hips/Spine/Chest/Vest/VestMesh MeshRenderer";
  const std::string tunic = "/Hips/Spine/Chest/ChestMesh MeshRenderer";
  const std::vector<std::string> script = {
      "set -SingletonManager Game_Controller selected_Mission 2",
      "set -SingletonManager Game_Controller selected_Level 1",
      "load GameePlay",
      "frames 5",
      "tap UIController.ButtonClicked(Skip)",
      "frames 30",
      "spawn wave:soldier1 as heavy at 0 0 -30",
      "spawn wave:soldier as leader at 2 0 -30",
      "spawn wave:soldier2 at 4 0 -30",
      "fields soldier1_1" + vest,
      "fields soldier1_1" + tunic,
      "fields soldier_2" + vest,
      "fields soldier2_3" + vest,
      "fields soldier2_3" + tunic,
      "spawn wave:soldier as chief"};
  int status = -1;
  const std::vector<std::string> got = RunGame(script, status);
  // Three spawns, five fields and the refused spawn answer; the set, load, frames and tap lines
  // are silent.
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[0], R"({"spawn":"wave:soldier1 as heavy at 0 0 -30","value":"soldier1_1"})");
  // Cuts out the bracketed list after the key, which is eight characters long; the length runs up
  // to and including the "]". A line without the key is returned whole, so a failed comparison
  // shows it.
  auto colour = [](const std::string& line) {
    const size_t at = line.find("\"color\":");
    return at == std::string::npos ? line : line.substr(at + 8, line.find(']', at) - at - 7);
  };
  EXPECT_EQ(colour(got[3]), "[0.1,0.1,0.11,1]") << "a heavy's black armour";
  EXPECT_EQ(colour(got[4]), "[0.62,0.52,0.36,1]") << "the desert tunic";
  EXPECT_EQ(colour(got[5]), "[0.45,0.14,0.1,1]") << "a leader's red-brown";
  // This soldier was spawned without "as", which gives the rifleman kit.
  EXPECT_EQ(colour(got[6]), "[0.42,0.36,0.25,1]") << "a rifleman's desert webbing";
  EXPECT_EQ(colour(got[7]), colour(got[4])) << "every kit over the same tunic";
  EXPECT_EQ(got[8], R"({"error":"line 15 (spawn): spawn's KIT is rifleman, leader or heavy"})");
}

}  // namespace
}  // namespace rl
