#pragma once
// Small generated levels for the navigation tests: an open floor with a few boxes,
// and the same floor with a closed walled room on it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/navigation/recast_navigation.h"
#include "platform/log.h"

namespace rl::navtest {

inline void AddFloor(NavBuildInput& in, float x0, float z0, float x1, float z1, float y = 0) {
  const auto base = static_cast<std::uint32_t>(in.vertices.size());
  in.vertices.push_back({x0, y, z0});
  in.vertices.push_back({x0, y, z1});
  in.vertices.push_back({x1, y, z1});
  in.vertices.push_back({x1, y, z0});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) in.indices.push_back(base + i);
}

/// A box standing on the floor (y = 0) with the given ground footprint and height.
inline NavObstacleBox StandingBox(float x, float z, float halfX, float halfZ, float height,
                                  float yawDegrees = 0) {
  NavObstacleBox b;
  b.center = {x, height * 0.5f, z};
  b.halfExtents = {halfX, height * 0.5f, halfZ};
  b.rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return b;
}

/// True when p lies inside the box's footprint (ignoring height), shrunk by margin.
inline bool InsideFootprint(const NavObstacleBox& b, const glm::vec3& p, float margin = 0) {
  const glm::vec3 local = glm::inverse(b.rotation) * (p - b.center);
  return std::fabs(local.x) < b.halfExtents.x - margin &&
         std::fabs(local.z) < b.halfExtents.z - margin;
}

/// 40 x 40 floor centred on the origin: a 3 m pillar, a 1 m crate, a turned wall, and a
/// bunker big enough that Recast would keep a walkable floor inside it.
inline NavBuildInput OpenFloor() {
  NavBuildInput in;
  AddFloor(in, -20, -20, 20, 20);
  in.obstacles.push_back(StandingBox(5, 0, 1.5f, 1.5f, 3.0f));       // pillar
  in.obstacles.push_back(StandingBox(-6, 4, 1.0f, 1.0f, 1.0f));      // crate
  in.obstacles.push_back(StandingBox(0, -8, 4.0f, 0.3f, 2.5f, 30));  // turned wall
  in.obstacles.push_back(StandingBox(12, -12, 3.0f, 3.0f, 3.0f));    // bunker
  return in;
}

/// The room's inside spans x and z in [kRoomMin, kRoomMax]; its walls are 0.4 thick.
inline constexpr float kRoomMin = 8.0f, kRoomMax = 14.0f, kWall = 0.4f;

inline bool InsideRoom(const glm::vec3& p, float margin = 0) {
  return p.x > kRoomMin - kWall - margin && p.x < kRoomMax + kWall + margin &&
         p.z > kRoomMin - kWall - margin && p.z < kRoomMax + kWall + margin;
}

/// The open floor plus a closed room whose floor is walkable but cannot be reached.
inline NavBuildInput WalledRoom() {
  NavBuildInput in = OpenFloor();
  const float mid = (kRoomMin + kRoomMax) * 0.5f, half = (kRoomMax - kRoomMin) * 0.5f + kWall;
  const float w = kWall * 0.5f;
  in.obstacles.push_back(StandingBox(mid, kRoomMin - w, half, w, 3));
  in.obstacles.push_back(StandingBox(mid, kRoomMax + w, half, w, 3));
  in.obstacles.push_back(StandingBox(kRoomMin - w, mid, w, half, 3));
  in.obstacles.push_back(StandingBox(kRoomMax + w, mid, w, half, 3));
  return in;
}

inline std::unique_ptr<NavigationWorld> Baked(const NavBuildInput& in,
                                              const NavWorldSettings& settings = {}) {
  auto world = CreateRecastNavigation(settings);
  log::Capture quiet;  // the bake's timing line
  world->Build(in);
  return world;
}

/// Steps the world at 60 frames a second for the given seconds, calling each(frame) first.
inline void Simulate(NavigationWorld& world, float seconds,
                     const std::function<void(int)>& each = nullptr) {
  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int f = 0; f < frames; ++f) {
    if (each) each(f);
    world.Update(1.0f / 60);
  }
}

inline float Flat(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace rl::navtest
