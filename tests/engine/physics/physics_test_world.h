/*
 * Holds the setup shared by the physics tests: builders that fill in descriptions, and a fixture
 * that owns the world and puts colliders and bodies into it. Sizes are half extents and positions
 * are centres.
 */
#pragma once
// A fresh Bullet world per test and short-hands to place things in it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/bullet_physics.h"

namespace rl::test {

// 50 steps make one second, and the step counts and expected distances in the tests rest on this.
inline constexpr float kStep = 0.02f;

// glm takes w first, so this quaternion is the identity: no turn.
inline Pose At(glm::vec3 position) { return Pose{position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}; }

inline ColliderDesc BoxDesc(glm::vec3 halfExtents, int layer = 0, std::uint64_t user = 0,
                            bool trigger = false) {
  ColliderDesc d;
  d.shape = ShapeKind::Box;
  d.halfExtents = halfExtents;
  d.layer = layer;
  d.userId = user;
  d.isTrigger = trigger;
  return d;
}

inline ColliderDesc SphereDesc(float radius, int layer = 0, std::uint64_t user = 0,
                               bool trigger = false) {
  ColliderDesc d;
  d.shape = ShapeKind::Sphere;
  d.radius = radius;
  d.layer = layer;
  d.userId = user;
  d.isTrigger = trigger;
  return d;
}

class PhysicsTest : public ::testing::Test {
 protected:
  ColliderId Box(glm::vec3 center, glm::vec3 half, int layer = 0, std::uint64_t user = 0,
                 bool trigger = false) {
    return world->CreateStaticCollider(BoxDesc(half, layer, user, trigger), At(center));
  }
  /// A large box whose top face is at height y.
  ColliderId Ground(float y = 0.0f, int layer = 0, std::uint64_t user = 1) {
    // The centre lies one half height below y, which puts the top face at y.
    return Box({0.0f, y - 1.0f, 0.0f}, {50.0f, 1.0f, 50.0f}, layer, user);
  }
  BodyId Ball(glm::vec3 at, float radius, int layer = 0, std::uint64_t user = 0,
              bool gravity = true) {
    BodyDesc d;
    d.colliders.push_back(SphereDesc(radius, layer, user));
    d.pose = At(at);
    d.useGravity = gravity;
    return world->CreateBody(d);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step(kStep);
  }

  // GoogleTest builds a new fixture for each test. Assigning another world within a test destroys
  // the old one, so ids taken from it must not be used afterwards.
  std::unique_ptr<PhysicsWorld> world = CreateBulletPhysics();
};

}  // namespace rl::test
