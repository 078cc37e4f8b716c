#pragma once
// The base of the tests that play the game's own scenes: a headless world with a fresh settings
// store (CoreTest), physics and navigation installed, an empty hook table, a seeded random
// stream and every scene of the build registered. A fixture that presses on-screen controls
// installs the UI itself (it goes before the navigation and the physics).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "content/scenes.h"
#include "engine/audio_source/audio_backend.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "kit/kit_hooks.h"
#include "tests/core/core_fixture.h"

namespace rl::test {

class GameSceneTest : public CoreTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit GameSceneTest(std::uint64_t seed) {
    KitHooks::Reset();
    world.Seed(seed);
    RegisterScenes(world);
  }
  ~GameSceneTest() override {
    navigation_.reset();
    physics_.reset();
    KitHooks::Reset();
    if (recording_) SetAudioBackend(nullptr);
  }

  /// Sends every sound to `heard_` for the test.
  void RecordAudio() {
    SetAudioBackend(&heard_);
    recording_ = true;
  }
  /// Steps frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  /// The object at "Root/child/grandchild", or null.
  GameObject* Find(const std::string& path) const {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  /// The object at `path` is there and shown in the scene.
  bool Shown(const std::string& path) const {
    GameObject* go = Find(path);
    return go && go->shownInScene();
  }

  RecordingAudioBackend heard_;
  std::unique_ptr<PhysicsService> physics_ = InstallPhysics(world);
  std::unique_ptr<NavigationService> navigation_ = InstallNavigation(world);

 private:
  bool recording_ = false;
};

}  // namespace rl::test
