#pragma once
// Level worlds built from mesh renderers, as the scene builders make them, in a headless
// World with the navigation service installed and a manual 60 Hz clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/navigation/navigation_service.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "tests/engine/engine_fixture.h"

namespace rl::navtest {

/// The room's inside spans [kRoomLo, kRoomHi] in x and z around the world's origin.
inline constexpr float kRoomLo = 8.0f, kRoomHi = 14.0f, kRoomWall = 0.4f;

class NavScene : public ::rl::test::WorldTest {
 protected:
  std::unique_ptr<NavigationService> nav = InstallNavigation(world);  // goes before the world
  log::Capture logs;  // bake lines and the warnings tests provoke

  static GameObject* Child(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
  }

  /// A mesh under parent, centred at local `at`, scaled to `size`.
  static MeshRenderer* Mesh(GameObject* parent, const std::string& name, MeshKind kind,
                            glm::vec3 at, glm::vec3 size, float yawDegrees = 0) {
    auto* go = Child(parent, name);
    go->transform()->localPosition = at;
    go->transform()->localScale = size;
    go->transform()->localRotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = kind;
    return r;
  }

  /// A box standing on the ground (top of the ground at y = 0).
  static MeshRenderer* Standing(GameObject* parent, const std::string& name, float x, float z,
                                float sizeX, float sizeZ, float height, float yaw = 0) {
    return Mesh(parent, name, MeshKind::Box, {x, height / 2, z}, {sizeX, height, sizeZ}, yaw);
  }

  /// A level world at origin: 40 x 40 ground slab, a 3 m pillar at (5, 0), a crate at
  /// (-6, 4), and a closed room whose floor cannot be reached.
  GameObject* MakeWorld(const std::string& name, glm::vec3 origin = {0, 0, 0}, bool shown = true) {
    auto* root = Child(nullptr, name);
    root->transform()->localPosition = origin;
    if (!shown) root->SetActive(false);
    root->AddComponent<NavMeshSurface>();
    Mesh(root, "Ground", MeshKind::Box, {0, -0.5f, 0}, {40, 1, 40});
    Standing(root, "Pillar", 5, 0, 3, 3, 3);
    Standing(root, "Crate", -6, 4, 2, 2, 1);
    const float mid = (kRoomLo + kRoomHi) / 2, span = kRoomHi - kRoomLo + 2 * kRoomWall;
    Standing(root, "RoomS", mid, kRoomLo - kRoomWall / 2, span, kRoomWall, 3);
    Standing(root, "RoomN", mid, kRoomHi + kRoomWall / 2, span, kRoomWall, 3);
    Standing(root, "RoomW", kRoomLo - kRoomWall / 2, mid, kRoomWall, span, 3);
    Standing(root, "RoomE", kRoomHi + kRoomWall / 2, mid, kRoomWall, span, 3);
    return root;
  }

  /// A figure with an agent at `at`, optionally under parent.
  NavMeshAgent* Figure(const std::string& name, glm::vec3 at, GameObject* parent = nullptr) {
    auto* go = Child(parent, name);
    go->transform()->set_position(at);
    // Its body is meshes too; the bake must leave them out.
    Mesh(go, "Body", MeshKind::Capsule, {0, 1, 0}, {0.6f, 0.9f, 0.6f});
    return go->AddComponent<NavMeshAgent>();
  }

  /// Runs 60 Hz frames for the given seconds, calling each(frame) before every frame.
  void Run(float seconds, const std::function<void(int)>& each = nullptr) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int f = 0; f < frames; ++f) {
      if (each) each(f);
      world.Frame(1.0 / 60);
    }
  }

  static float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }
  static glm::vec3 At(const NavMeshAgent* a) { return a->transform()->position(); }
  static bool InRoom(const glm::vec3& p, glm::vec3 origin = {0, 0, 0}) {
    const glm::vec3 l = p - origin;
    return l.x > kRoomLo - kRoomWall && l.x < kRoomHi + kRoomWall && l.z > kRoomLo - kRoomWall &&
           l.z < kRoomHi + kRoomWall;
  }
  int BakeLines(const std::string& worldName) const {
    int n = 0;
    for (const auto& line : logs.lines())
      if (line.find("navigation bake of '" + worldName + "'") != std::string::npos &&
          line.find(" ms") != std::string::npos)
        ++n;
    return n;
  }
};

}  // namespace rl::navtest
