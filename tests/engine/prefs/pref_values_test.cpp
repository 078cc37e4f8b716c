// Every kind of value is kept exactly, in memory and across reopening a file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/prefs/sqlite_pref_store.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "prefs_test_support.h"

namespace rl {
namespace {

// One key with the exact value expected back; the key is also printed when a check fails.
struct ValueCase {
  std::string key;
  PrefValue value;
};

// Built once, on the first call. Keys must stay distinct, because ExpectAllCases compares the
// number of stored keys with the number of cases.
const std::vector<ValueCase>& Cases() {
  static const std::vector<ValueCase> cases = {
      {"zero", PrefValue::Int(0)},
      {"negative", PrefValue::Int(-42)},
      {"int min", PrefValue::Int(std::numeric_limits<int32_t>::min())},
      {"int max", PrefValue::Int(std::numeric_limits<int32_t>::max())},
      {"volume", PrefValue::Float(0.15f)},
      {"negative float", PrefValue::Float(-2.5f)},
      {"whole float", PrefValue::Float(16777216.0f)},  // SQLite packs whole reals as integers
      {"largest float", PrefValue::Float(std::numeric_limits<float>::max())},
      {"subnormal float", PrefValue::Float(std::numeric_limits<float>::denorm_min())},
      {"infinity", PrefValue::Float(std::numeric_limits<float>::infinity())},
      {"empty text", PrefValue::Text("")},
      {"quotes", PrefValue::Text("it's \"quoted\"'); DROP TABLE prefs; --")},
      {"unicode", PrefValue::Text("Größe ✓ 日本語 🎮")},
      {"embedded nul", PrefValue::Text(std::string("a\0b", 3))},
      {"", PrefValue::Int(7)},
      {"key with 'quotes\" and ✓", PrefValue::Text("x")},
  };
  return cases;
}

// Each key first holds a value of another kind, so the final write must
// replace the kind and every field of the old value.
void WriteAllCases(PrefStore& store) {
  for (const auto& c : Cases()) {
    // Text cases start as the float 9.5 and all others start as the text "first", so the kind
    // changes on the second Set in each case.
    const PrefValue first =
        c.value.kind == PrefKind::Text ? PrefValue::Float(9.5f) : PrefValue::Text("first");
    ASSERT_TRUE(store.Set(c.key, first)) << c.key;
    ASSERT_TRUE(store.Set(c.key, c.value)) << c.key;
  }
}

// Expects a store that holds exactly the cases and nothing else, so it must run after
// WriteAllCases and before any other key is added.
void ExpectAllCases(const PrefStore& store) {
  for (const auto& c : Cases()) {
    const std::optional<PrefValue> got = store.Get(c.key);
    // Stops here when the key is absent, since dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(got.has_value()) << "missing '" << c.key << "'";
    EXPECT_EQ(*got, c.value) << "key '" << c.key << "'";
  }
  // Each key was written twice, so the counts agree only if the second Set replaced the first
  // entry instead of adding another. Stray keys would show up here too.
  EXPECT_EQ(store.Keys().size(), Cases().size());
}

TEST(MemoryPrefStore, KeepsEveryKindExactly) {
  auto store = OpenMemoryPrefStore();
  WriteAllCases(*store);
  ExpectAllCases(*store);
}

class FilePrefStoreValues : public ::testing::Test {
 protected:
  // The capture lives only for the duration of this call, so a line logged while opening fails the
  // test, but later ones are not looked at. The streamed front() is evaluated only when the check
  // fails, which means there is a line to print.
  std::unique_ptr<PrefStore> Open() {
    log::Capture capture;
    auto store = OpenFilePrefStore(path_);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    return store;
  }
  // Must be declared before path_, whose initializer uses it. Members die in reverse order, so the
  // folder is removed last.
  prefs_test::TempFolder folder_;
  std::string path_ = folder_ / "prefs.db";
};

TEST_F(FilePrefStoreValues, EveryKindSurvivesReopening) {
  {
    // The inner block destroys this store before the file is opened again, so the second round of
    // checks cannot be answered from the first store's memory.
    auto store = Open();
    WriteAllCases(*store);
    ExpectAllCases(*store);
  }
  ExpectAllCases(*Open());
}

TEST_F(FilePrefStoreValues, OnlyTheFieldOfTheKindIsKept) {
  // An int that also carries a float and a text. Comparing with a plain Int(5) fails if either
  // leftover comes back, both from the open store and after reopening.
  PrefValue messy = PrefValue::Int(5);
  messy.f = 2.0f;
  messy.s = "left over";
  {
    auto store = Open();
    ASSERT_TRUE(store->Set("lives", messy));
    EXPECT_EQ(store->Get("lives"), PrefValue::Int(5));
  }
  EXPECT_EQ(Open()->Get("lives"), PrefValue::Int(5));
}

TEST_F(FilePrefStoreValues, NotANumberReadsBackWithoutDamagingTheFile) {
  // The temporary store dies at the end of the statement, so the file is closed before the next
  // line opens it again.
  ASSERT_TRUE(Open()->Set("odd", PrefValue::Float(std::numeric_limits<float>::quiet_NaN())));
  const std::optional<PrefValue> got = Open()->Get("odd");  // Open() fails on any warning
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->kind, PrefKind::Float);
  // NaN is unequal even to itself, so comparing whole values would fail; the kind and the number
  // are checked separately.
  EXPECT_TRUE(std::isnan(got->f));
}

TEST_F(FilePrefStoreValues, ClearEmptiesTheFileAndKeysListsWhatIsLeft) {
  {
    auto store = Open();
    ASSERT_TRUE(store->Set("b", PrefValue::Int(2)));
    ASSERT_TRUE(store->Set("a", PrefValue::Int(1)));
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(store->Clear());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->Get("a").has_value());
    // Writing after Clear shows that the store still accepts values. After reopening only "c" may
    // be listed, so the clearing must have reached the file as well.
    ASSERT_TRUE(store->Set("c", PrefValue::Int(3)));
  }
  EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"c"}));
}

TEST(PrefStoreRefusals, ValueOfUnknownKindIsRefused) {
  auto store = OpenMemoryPrefStore();
  PrefValue bad = PrefValue::Int(1);
  // A kind outside the named ones can only be made with a cast. The rest of the value is an
  // ordinary int, so the kind alone must cause the refusal.
  bad.kind = static_cast<PrefKind>(7);
  // Starts before Set so that it catches the single error the refusal has to log.
  log::Capture capture;
  EXPECT_FALSE(store->Set("bad", bad));
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_FALSE(store->Get("bad").has_value());
}

}  // namespace
}  // namespace rl
