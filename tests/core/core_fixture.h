#pragma once
// A headless world with a fresh in-memory settings store for each test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/world.h"
#include "platform/prefs.h"

namespace rl::test {

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() { PlayerPrefs::SetStore(store_.get()); }
  ~CoreTest() override { PlayerPrefs::SetStore(nullptr); }

  /// The stored integer, or nothing when the key is absent (or holds another kind).
  static std::optional<int> StoredInt(std::string_view key) {
    auto raw = PlayerPrefs::GetRaw(key);
    if (!raw || raw->kind != PrefKind::Int) return std::nullopt;
    return raw->i;
  }

  std::unique_ptr<PrefStore> store_ = OpenMemoryPrefStore();
  World world;
};

}  // namespace rl::test
