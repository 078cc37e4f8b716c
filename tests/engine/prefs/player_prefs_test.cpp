// The facade the game uses: defaults, kind mismatches and the store behind it.
#include <gtest/gtest.h>

#include "platform/prefs.h"

namespace rl {
namespace {

// store_ is built by its member initializer before SetUp runs, and the fixture keeps ownership:
// the facade is handed only the raw pointer. TearDown runs before the members are destroyed, so
// the facade lets go of the store while it is still alive.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::SetStore(store_.get()); }
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }
  std::unique_ptr<PrefStore> store_ = OpenMemoryPrefStore();
};

TEST_F(PlayerPrefsTest, AbsentKeyReadsTheNamedDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing", 0.75f), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_FALSE(PlayerPrefs::GetRaw("missing").has_value());
}

TEST_F(PlayerPrefsTest, KeyStoredWithAnotherKindReadsTheDefault) {
  // One key for each kind. The fallbacks used below (9, 1.5 and "d") differ from the stored
  // values, so each result shows whether the value or the fallback came back.
  PlayerPrefs::SetInt("an int", 3);
  PlayerPrefs::SetFloat("a float", 2.5f);
  PlayerPrefs::SetString("a text", "7");

  EXPECT_EQ(PlayerPrefs::GetInt("an int", 9), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("an int", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("an int", "d"), "d");

  EXPECT_EQ(PlayerPrefs::GetFloat("a float", 1.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("a float", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetString("a float", "d"), "d");

  EXPECT_EQ(PlayerPrefs::GetString("a text", "d"), "7");
  EXPECT_EQ(PlayerPrefs::GetInt("a text", 9), 9);  // no parsing of text as a number
  EXPECT_EQ(PlayerPrefs::GetFloat("a text", 1.5f), 1.5f);
}

TEST_F(PlayerPrefsTest, WritingAnotherKindReplacesTheValue) {
  PlayerPrefs::SetInt("level", 4);
  PlayerPrefs::SetString("level", "four");
  // Only the last write counts: the int 4 is gone, so the int read falls back to -1, a value never
  // stored under this key.
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetRaw("level"), PrefValue::Text("four"));
}

TEST_F(PlayerPrefsTest, WritesGoToTheSetStoreAndDeleteAllEmptiesIt) {
  PlayerPrefs::SetFloat("volume", 0.15f);
  PlayerPrefs::SetString("name", "Ada");
  EXPECT_EQ(&PlayerPrefs::Store(), store_.get());
  // Reading through store_ bypasses the facade, which proves that the write reached this store and
  // kept its float kind.
  EXPECT_EQ(store_->Get("volume"), PrefValue::Float(0.15f));
  // "volume" was written first but is listed second: Keys() is expected in sorted order, not in
  // order of writing.
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"name", "volume"}));

  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(store_->Keys().empty());
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 1.0f), 1.0f);
}

TEST(PlayerPrefsWithoutStore, UsesOneProcessMemoryStore) {
  PlayerPrefs::SetStore(nullptr);
  PrefStore& lazy = PlayerPrefs::Store();
  PlayerPrefs::SetInt("lazy", 4);
  // Addresses are compared, since a second empty store would otherwise look the same until a value
  // went missing.
  EXPECT_EQ(&PlayerPrefs::Store(), &lazy);
  EXPECT_EQ(PlayerPrefs::GetInt("lazy", 0), 4);

  // Setting a store hides the lazy one without losing it.
  auto other = OpenMemoryPrefStore();
  PlayerPrefs::SetStore(other.get());
  EXPECT_EQ(PlayerPrefs::GetInt("lazy", 0), 0);
  // The facade must drop `other` before that store dies at the end of the test.
  PlayerPrefs::SetStore(nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("lazy", 0), 4);
  // The fallback store outlives this test, so "lazy" is removed to keep it from reaching later
  // tests in the same process.
  PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace rl
