#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rl
