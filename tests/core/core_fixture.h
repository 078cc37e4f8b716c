#pragma once
// The base of the game's test fixtures: a headless world with a fresh in-memory settings store
// for each test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/world.h"
#include "platform/prefs.h"
#include "tests/engine/engine_fixture.h"

namespace rl::test {

class CoreTest : public StoredWorldTest {
 protected:
  /// The stored integer, or nothing when the key is absent (or holds another kind).
  static std::optional<int> StoredInt(std::string_view key) {
    auto raw = Prefs::GetRaw(key);
    if (!raw || raw->kind != PrefKind::Int) return std::nullopt;
    return raw->i;
  }
};

}  // namespace rl::test
