#pragma once
// The bases of every test fixture, one per layer: the engine's tests start from a headless world,
// the kit's (KitTest) and the game's (CoreTest) from a headless world with a fresh in-memory
// preference store.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "platform/prefs.h"

namespace rl::test {

/// A headless world, current for the test (the manual clock: step it with world.Frame).
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { world.MakeCurrent(); }

  World world;
};

/// A headless world and a fresh in-memory preference store, set for the test and unset after
/// everything the derived fixture holds is gone.
class StoredWorldTest : public WorldTest {
 protected:
  StoredWorldTest() { Prefs::SetStore(store_.get()); }
  ~StoredWorldTest() override { Prefs::SetStore(nullptr); }

  std::unique_ptr<PrefStore> store_ = OpenMemoryPrefStore();
};

}  // namespace rl::test
