#pragma once
// The Bullet backend of the physics service (it needs no device, so it also serves tests
// and the headless runner).
#include <memory>

#include "platform/physics.h"

namespace rl {

/// A new, empty world with gravity (0, -9.81, 0) and every layer pair colliding.
std::unique_ptr<PhysicsWorld> CreateBulletPhysics();

}  // namespace rl
