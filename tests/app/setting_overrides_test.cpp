#include "app/setting_overrides.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/game_settings.h"
#include "kit/ads/mediation_settings.h"

namespace rl {
namespace {

// Settings are process-wide: every test puts back what it changed.
class SettingOverridesTest : public ::testing::Test {
 protected:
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
      {"rewardedAdUnitId", "", "cannot be empty"},
      {"hotgameurl", "https://a.test", "unknown setting 'hotgameurl'"},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool applied = ApplySetting(c.name, c.value, error);
    EXPECT_EQ(applied, *c.error == 0) << c.name << " = " << c.value;
    if (!applied) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  EXPECT_EQ(HotGameUrl(), "https://games.test/hot");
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
  ASSERT_TRUE(ApplySettingsFile(path, error)) << error;
  EXPECT_EQ(HotGameUrl(), "https://staging.test/hot");
  EXPECT_EQ(CrossPromotionServer(), server_);  // its line was refused
  EXPECT_EQ(MediationSettings::rewardedAdUnitId, "staging/rewarded");
  std::remove(path.c_str());

  EXPECT_FALSE(ApplySettingsFile(path, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace rl
