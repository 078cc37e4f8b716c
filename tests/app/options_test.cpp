/*
 * Checks the command line in two stages. ParseOptions turns words into an Options value or leaves
 * a message in `error`, and it judges numbers and missing values without looking at the disk.
 * OptionPathProblem then takes a filled Options and answers with the problem found in its paths,
 * or with an empty string when the start may go on. The small builders below fill one field each,
 * so the second stage is tested without going through the first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/options.h"

namespace rl {
namespace {

TEST(Options, ParsesTheHeadlessSet) {
  std::string error;
  auto o = ParseOptions({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--scene",
                         "GameePlay", "--script", "-", "--frames", "10", "--keep-going"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_EQ(o->scene, "GameePlay");
  EXPECT_EQ(o->script, "-");
  EXPECT_EQ(*o->frames, 10);
  EXPECT_TRUE(o->keepGoing);
}

TEST(Options, NetIsOffUnlessAskedFor) {
  std::string error;
  auto plain = ParseOptions({"--headless"}, error);
  auto net = ParseOptions({"--headless", "--net"}, error);
  ASSERT_TRUE(plain && net) << error;
  EXPECT_FALSE(plain->net);
  EXPECT_TRUE(net->net);
}

// The name ends at the first equals sign and the blanks around that sign are dropped, so the value
// keeps its own "=" in "x=1". An empty value is accepted, and pairs stay in the order given.
TEST(Options, SettingOverridesKeepTheirOrder) {
  std::string error;
  auto o = ParseOptions({"--settings", "/tmp/s.conf", "--set", "HotGameUrl = https://a.test/x=1",
                         "--set", "testDeviceIDForAdmob="},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->settingsFile, "/tmp/s.conf");
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(o->settings, (std::vector<Pair>{{"HotGameUrl", "https://a.test/x=1"},
                                            {"testDeviceIDForAdmob", ""}}));
}

TEST(Options, BadOptionsNameThemselves) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},      {{"--frames"}, "--frames"},
      {{"--frames", "ten"}, "ten"},  {{"--seed", "-1"}, "--seed"},
      {{"--level", "0"}, "--level"}, {{"--set", "HotGameUrl"}, "HotGameUrl"},
      {{"--set", "=x"}, "--set"},
      // Numbers are digits only: no spaces, no plus sign, nothing after them.
      {{"--width", " 800"}, "--width"},  {{"--width", "+800"}, "--width"},
      {{"--width", "800 "}, "--width"},  {{"--height", "600px"}, "--height"},
      {{"--frames", ""}, "--frames"},    {{"--seed", "0x10"}, "--seed"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      // Options that name something cannot name nothing.
      {{"--script", ""}, "--script"},    {{"--data-dir", ""}, "--data-dir"},
      {{"--settings", ""}, "--settings"}, {{"--scene", ""}, "--scene"},
  };
  // `error` is new for each case, so a message left by an earlier one cannot satisfy the search.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// Zero is a valid seed and frame count, although the table above refuses it for --level.
TEST(Options, StrictNumbersStillReadPlainOnes) {
  std::string error;
  auto o =
      ParseOptions({"--width", "800", "--height", "600", "--seed", "0", "--frames", "0"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
}

Options Script(std::string path) {
  Options o;
  o.script = std::move(path);
  return o;
}
Options SettingsFile(std::string path) {
  Options o;
  o.settingsFile = std::move(path);
  return o;
}
Options DataDir(std::string path) {
  Options o;
  o.dataDir = std::move(path);
  return o;
}

// What a file or folder option names is checked before the game starts.
TEST(Options, FileOptionsMustNameWhatTheyNeed) {
  const std::string dir = ::testing::TempDir() + "ridgeline-option-paths";
  // A folder left by an interrupted run would still hold the pipe, and mkfifo fails on a name that
  // exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  { std::ofstream(dir + "/play.script") << "frames 1\n"; }
  // Nothing ever writes to this pipe. A check that opened it for reading in the ordinary way would
  // wait for ever, so the answer has to come without that.
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  struct Case {
    Options options;
    const char* mentions;  // empty: accepted
  } cases[] = {
      {Script(dir), "option --script: '"},
      {Script(dir + "/missing.script"), "option --script: '"},
      {SettingsFile(dir), "option --settings: '"},
      {SettingsFile("/dev/null"), "is a device"},
      {DataDir(dir + "/play.script"), "option --data-dir: '"},
      {Script(dir + "/play.script"), ""},
      {Script("-"), ""},
      {Script(dir + "/pipe"), ""},  // as from a shell's <(command)
      {Script("/dev/zero"), "is a device"},
      {SettingsFile(dir + "/pipe"), "is a pipe"},
      {DataDir(dir + "/not-yet-made"), ""},
      // /proc/self/mem looks like a file; reading it fails, which the script runner reports.
      {Script("/proc/self/mem"), ""},
  };
  for (const Case& c : cases) {
    const std::string problem = OptionPathProblem(c.options);
    // Acceptance needs its own comparison: searching for an empty string succeeds in whatever text
    // is given, so a refusal would pass unnoticed.
    if (*c.mentions == 0) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rl
