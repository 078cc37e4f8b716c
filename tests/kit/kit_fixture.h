#pragma once
// A headless world with physics, a fresh in-memory settings store and an empty hook table,
// plus small builders for level geometry and targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "kit/fps/kit_effects.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "tests/engine/engine_fixture.h"

namespace rl::test {

constexpr double kFrame = 1.0 / 60.0;

/// One hit the game received through a hit hook.
struct HookHit {
  std::string object;
  float amount;
};

class KitTest : public StoredWorldTest {
 protected:
  KitTest() {
    KitHooks::Reset();
    WeaponBehavior::showVideoScreen = false;
    kit::SetFlashStrength(1.0f);
  }
  ~KitTest() override {
    KitHooks::Reset();
    WeaponBehavior::showVideoScreen = false;
    kit::SetFlashStrength(1.0f);
  }

  /// Steps frames of 1/60 s of real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  void Seconds(double s) { world.RunFor(s, kFrame); }

  /// A static box of level geometry.
  GameObject* Box(const std::string& name, const glm::vec3& centre, const glm::vec3& size,
                  int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(centre);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

  /// Records every call of the four hit hooks.
  void RecordHits() {
    KitHooks& h = KitHooks::Get();
    auto rec = [this](std::vector<HookHit>& into) {
      return [this, &into](GameObject& zone, float amount) {
        into.push_back({zone.name(), amount});
        hookOrder.push_back("hit " + zone.name());
        return true;
      };
    };
    h.zoneStruck.Bind([this](GameObject& zone, const glm::vec3& point, const glm::vec3& dir) {
      strikes.push_back({zone.name(), point, dir});
      hookOrder.push_back("struck " + zone.name());
    });
    h.weaponHit.Bind(rec(weaponHits));
    h.arrowHit.Bind(rec(arrowHits));
    h.explosionHit.Bind(rec(explosionHits));
    h.npcHit.Bind(rec(npcHits));
  }

  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
  std::vector<HookHit> weaponHits, arrowHits, explosionHits, npcHits;
  /// Where the blows struck, and every hook call in order ("struck Zone", "hit Zone").
  struct Strike {
    std::string object;
    glm::vec3 point;
    glm::vec3 direction;
  };
  std::vector<Strike> strikes;
  std::vector<std::string> hookOrder;
};

}  // namespace rl::test
