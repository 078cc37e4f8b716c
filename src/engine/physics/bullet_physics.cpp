/*
 * Creates the Bullet-backed physics world and hands its ownership to the caller.
 */
#include "engine/physics/bullet_physics.h"

#include "engine/physics/bullet/bullet_world.h"

namespace rl {

std::unique_ptr<PhysicsWorld> CreateBulletPhysics() {
  return std::make_unique<physics::BulletWorld>();
}

}  // namespace rl
