/*
 * Checks that settings can be changed by name, one at a time through ApplySetting or many at once
 * through ApplySettingsFile. Both write process-wide values, which the tests read back through the
 * accessors and MediationSettings. A refusal must leave the earlier value standing and explain
 * itself in `error`. Because the values outlive a test, the fixture records two of them before the
 * body runs and puts them back afterwards.
 */
#include "app/setting_overrides.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/game_settings.h"
#include "kit/ads/mediation_settings.h"

namespace rl {
namespace {

// Settings are process-wide: every test puts back what it changed.
class SettingOverridesTest : public ::testing::Test {
 protected:
  // A destructor also runs after an ASSERT has ended the body early. The ad settings go back to
  // their defaults, not to recorded values.
  ~SettingOverridesTest() override {
    SetHotGameUrl(hot_);
    SetCrossPromotionServer(server_);
    MediationSettings::ResetToDefaults();
  }
  std::string hot_ = HotGameUrl(), server_ = CrossPromotionServer();
};

TEST_F(SettingOverridesTest, AppliesKnownSettingsAndRefusesUnsafeOrUnknownOnes) {
  struct Case {
    const char* name;
    const char* value;
    const char* error;  // empty: applied
  } cases[] = {
      {"HotGameUrl", "https://games.test/hot", ""},
      {"CrossPromotionServer", "http://10.0.0.5:8080", ""},
      {"rewardedAdUnitId", "unit/42", ""},
      {"testDeviceIDForAdmob", "", ""},
      {"HotGameUrl", "file:///etc/passwd", "expected an http or https address"},
      {"HotGameUrl", "https://a.test/\nx", "control characters"},
      {"HotGameUrl", "HTTPS://Games.test/Hot", ""},  // the scheme in any case, as when opened
      {"HotGameUrl", "https://a.test/ # the staging one", "holds a space"},
      {"HotGameUrl", "https://a.test/\xff", "not valid UTF-8"},
      {"CrossPromotionServer", "https://", "expected an http or https address"},
      {"rewardedAdUnitId", "unit/\x01", "control characters"},
      {"rewardedAdUnitId", "", "cannot be empty"},
      {"hotgameurl", "https://a.test", "unknown setting 'hotgameurl'"},
  };
  // The rows build on each other: a refused one must not disturb what an accepted one set.
  // HotGameUrl is therefore expected to end with the capitalised address, the last accepted for
  // it, despite the two refusals that follow. Setting names, unlike the address scheme, are
  // matched by case.
  for (const Case& c : cases) {
    std::string error;
    const bool applied = ApplySetting(c.name, c.value, error);
    EXPECT_EQ(applied, *c.error == 0) << c.name << " = " << c.value;
    if (!applied) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  std::string error;
  // The address is 15 + 5000 = 5015 characters, past the limit of 4096.
  EXPECT_FALSE(ApplySetting("HotGameUrl", "https://a.test/" + std::string(5000, 'x'), error));
  EXPECT_NE(error.find("at most 4096"), std::string::npos) << error;
  EXPECT_LT(error.size(), 300u);  // the message shows an excerpt, not the value
  EXPECT_FALSE(ApplySetting("rewardedAdUnitId", std::string(5000, 'u'), error));
  EXPECT_EQ(HotGameUrl(), "HTTPS://Games.test/Hot");
  EXPECT_EQ(CrossPromotionServer(), "http://10.0.0.5:8080");
  EXPECT_EQ(MediationSettings::rewardedAdUnitId, "unit/42");
}

TEST_F(SettingOverridesTest, AFileSkipsOnlyItsBadLines) {
  const std::string path = ::testing::TempDir() + "ridgeline-settings.conf";
  {
    std::ofstream out(path);
    out << "# addresses for the staging server\n"
           "\n"
           "HotGameUrl = https://staging.test/hot\n"
           "this line has no equals sign\n"
           "CrossPromotionServer = ftp://staging.test\n"
           "  rewardedAdUnitId=staging/rewarded  \n";
  }
  std::string error;
  // The call succeeds although two lines were refused: bad lines do not fail the file.
  ASSERT_TRUE(ApplySettingsFile(path, error)) << error;
  EXPECT_EQ(HotGameUrl(), "https://staging.test/hot");
  EXPECT_EQ(CrossPromotionServer(), server_);  // its line was refused
  // Blanks at both ends of the line are trimmed from the name and the value.
  EXPECT_EQ(MediationSettings::rewardedAdUnitId, "staging/rewarded");
  std::remove(path.c_str());

  bool absent = false;
  // The flag sets a missing file apart from one that exists but cannot be used, since both return
  // false.
  EXPECT_FALSE(ApplySettingsFile(path, error, &absent));
  EXPECT_TRUE(absent);
  EXPECT_NE(error.find(path + ": does not exist"), std::string::npos) << error;
}

// A settings file that is not a small regular file is refused at once, naming the file and the
// cause, and no setting changes: a pipe no longer blocks start-up, /dev/zero no longer fills
// memory.
TEST_F(SettingOverridesTest, OnlyASmallRegularFileIsRead) {
  const std::string dir = ::testing::TempDir() + "ridgeline-odd-settings";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/folder.conf");
  ASSERT_EQ(::mkfifo((dir + "/pipe.conf").c_str(), 0600), 0);
  {
    std::ofstream big(dir + "/big.conf");
    big << "HotGameUrl = https://big.test/\n";
    // The filler alone reaches the limit, so the first line pushes the file over it. That line is
    // valid, which lets the check on HotGameUrl show that nothing from an oversized file is
    // applied.
    big << std::string(kMaxSettingsFileBytes, '#');
  }
  struct Case {
    std::string path;
    const char* cause;
  } cases[] = {
      {dir + "/folder.conf", "is a folder"},
      {dir + "/pipe.conf", "is a pipe"},
      {"/dev/zero", "is a device"},
      {dir + "/big.conf", "more than the 65536 allowed"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Starts as true, so the call itself has to clear it.
    bool absent = true;
    EXPECT_FALSE(ApplySettingsFile(c.path, error, &absent)) << c.path;
    EXPECT_FALSE(absent) << c.path;
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    EXPECT_EQ(HotGameUrl(), hot_) << c.path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rl
