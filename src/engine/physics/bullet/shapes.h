#pragma once
// Bullet shapes from collider descriptions.
#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/physics.h"

namespace rl::physics {

/// A shape and the triangle data it may point into (the shape goes first when destroyed).
struct BuiltShape {
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
};

/// Builds the collider's shape. Sizes below a millimetre are raised to one and bad triangles
/// skipped, each with a warning naming the collider's user id; a mesh left with no triangle
/// becomes an empty shape that touches nothing.
BuiltShape BuildShape(const ColliderDesc& desc);

/// A capsule standing along +Y; height includes the caps.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height);

}  // namespace rl::physics
