// The facade the game uses: defaults, kind mismatches and the store behind it.
#include <gtest/gtest.h>

#include "platform/prefs.h"

namespace rl {
namespace {

// The fixture owns the store and lends the facade a raw pointer. SetUp runs after store_ is
// initialized and TearDown before it is destroyed, so the facade points at a living store
// throughout each test.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::SetStore(store_.get()); }
  void TearDown() override { Prefs::SetStore(nullptr); }
  std::unique_ptr<PrefStore> store_ = OpenMemoryPrefStore();
};

TEST_F(PrefsTest, AbsentKeyReadsTheNamedDefault) {
  EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
  // With no fallback argument, an absent int reads as 0 and, below, an absent string as empty.
  EXPECT_EQ(Prefs::GetInt("missing"), 0);
  EXPECT_EQ(Prefs::GetFloat("missing", 0.75f), 0.75f);
  EXPECT_EQ(Prefs::GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(Prefs::GetString("missing"), "");
  EXPECT_FALSE(Prefs::GetRaw("missing").has_value());
}

TEST_F(PrefsTest, KeyStoredWithAnotherKindReadsTheDefault) {
  // Each kind gets its own key, and each is then read through all three getters: only the matching
  // getter may return the stored value, the other two return their fallback.
  Prefs::SetInt("an int", 3);
  Prefs::SetFloat("a float", 2.5f);
  Prefs::SetString("a text", "7");

  EXPECT_EQ(Prefs::GetInt("an int", 9), 3);
  EXPECT_EQ(Prefs::GetFloat("an int", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("an int", "d"), "d");

  EXPECT_EQ(Prefs::GetFloat("a float", 1.5f), 2.5f);
  EXPECT_EQ(Prefs::GetInt("a float", 9), 9);
  EXPECT_EQ(Prefs::GetString("a float", "d"), "d");

  EXPECT_EQ(Prefs::GetString("a text", "d"), "7");
  EXPECT_EQ(Prefs::GetInt("a text", 9), 9);  // no parsing of text as a number
  EXPECT_EQ(Prefs::GetFloat("a text", 1.5f), 1.5f);
}

TEST_F(PrefsTest, WritingAnotherKindReplacesTheValue) {
  Prefs::SetInt("level", 4);
  Prefs::SetString("level", "four");
  EXPECT_EQ(Prefs::GetInt("level", -1), -1);
  // GetRaw returns the value with its kind, so this also shows that the key now holds text.
  EXPECT_EQ(Prefs::GetRaw("level"), PrefValue::Text("four"));
}

TEST_F(PrefsTest, WritesGoToTheSetStoreAndDeleteAllEmptiesIt) {
  Prefs::SetFloat("volume", 0.15f);
  Prefs::SetString("name", "Ada");
  EXPECT_EQ(&Prefs::Store(), store_.get());
  EXPECT_EQ(store_->Get("volume"), PrefValue::Float(0.15f));
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"name", "volume"}));

  Prefs::DeleteAll();
  EXPECT_TRUE(store_->Keys().empty());
  // The fallback 1.0 differs from the deleted 0.15, so a value that survived would be noticed.
  EXPECT_EQ(Prefs::GetFloat("volume", 1.0f), 1.0f);
}

TEST(PrefsWithoutStore, UsesOneProcessMemoryStore) {
  Prefs::SetStore(nullptr);
  // With no store set, Store() still returns a usable one; the reference is kept to check that
  // later calls return the same object.
  PrefStore& lazy = Prefs::Store();
  Prefs::SetInt("lazy", 4);
  EXPECT_EQ(&Prefs::Store(), &lazy);
  EXPECT_EQ(Prefs::GetInt("lazy", 0), 4);

  // Setting a store hides the lazy one without losing it.
  auto other = OpenMemoryPrefStore();
  Prefs::SetStore(other.get());
  // `other` is empty, so the fallback 0 comes back although the hidden store still holds 4.
  EXPECT_EQ(Prefs::GetInt("lazy", 0), 0);
  // Has to come before the end of the test, where `other` is destroyed.
  Prefs::SetStore(nullptr);
  EXPECT_EQ(Prefs::GetInt("lazy", 0), 4);
  // Leaves the shared fallback store empty for whatever test runs next in this process.
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace rl
