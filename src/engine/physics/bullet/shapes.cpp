/*
 * Turns a ColliderDesc into a Bullet collision shape. BuildShape picks a maker by shape kind, and
 * the makers raise undersized dimensions or drop bad triangles rather than fail. Box, sphere and
 * capsule results stand alone, while a mesh result also carries the triangle data its shape reads,
 * so both pointers in BuiltShape must be kept together.
 */
#include "engine/physics/bullet/shapes.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet/convert.h"
#include "platform/log.h"

namespace rl::physics {
namespace {

constexpr float kMinSize = 0.001f;

float AtLeastMinimum(float value, const char* field, const ColliderDesc& desc) {
  // Zero, negative and NaN values fail this comparison too, so they also end up as kMinSize.
  if (value >= kMinSize) return value;
  log::Warnf("physics: collider of user ", desc.userId, ": ", field, " ", value,
             " is too small; using ", kMinSize);
  return kMinSize;
}

std::unique_ptr<btCollisionShape> MakeBox(const ColliderDesc& desc) {
  glm::vec3 h = desc.halfExtents;
  h.x = AtLeastMinimum(h.x, "halfExtents.x", desc);
  h.y = AtLeastMinimum(h.y, "halfExtents.y", desc);
  h.z = AtLeastMinimum(h.z, "halfExtents.z", desc);
  auto box = std::make_unique<btBoxShape>(ToBt(h));
  // Bullet keeps the margin inside a box; thin boxes need a thinner one to stay exact.
  box->setMargin(std::min(box->getMargin(), std::min({h.x, h.y, h.z}) * 0.5f));
  return box;
}

BuiltShape MakeMesh(const ColliderDesc& desc) {
  BuiltShape built;
  const auto& v = desc.meshVertices;
  const auto& idx = desc.meshIndices;
  if (idx.size() % 3 != 0) {
    log::Warnf("physics: mesh collider of user ", desc.userId, ": ", idx.size(),
               " indices is not a multiple of 3; the last ", idx.size() % 3, " are ignored");
  }
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  std::size_t skipped = 0;
  // The i + 2 bound leaves out an incomplete last triangle: 7 indices give triangles starting at 0
  // and 3, and index 6 is unused.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) {
      ++skipped;
      continue;
    }
    mesh->addTriangle(ToBt(v[idx[i]]), ToBt(v[idx[i + 1]]), ToBt(v[idx[i + 2]]), false);
  }
  if (skipped > 0) {
    log::Warnf("physics: mesh collider of user ", desc.userId, ": skipped ", skipped,
               " triangles with an index beyond the ", v.size(), " vertices");
  }
  if (mesh->getNumTriangles() == 0) {
    log::Warnf("physics: mesh collider of user ", desc.userId,
               " has no usable triangle; it will touch nothing");
    built.shape = std::make_unique<btCompoundShape>();
    return built;
  }
  // The shape keeps a raw pointer to the triangle data, so the mesh must go into the result with
  // it; moving the unique_ptr leaves the address unchanged.
  built.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  built.mesh = std::move(mesh);
  return built;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height) {
  // Bullet's capsule height counts only the cylinder between the caps: radius 0.5 and height 2
  // give 1, while height 0.6 is clamped to 0 and leaves a sphere.
  float cylinder = std::max(height - 2.0f * radius, 0.0f);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

BuiltShape BuildShape(const ColliderDesc& desc) {
  BuiltShape built;
  switch (desc.shape) {
    case ShapeKind::Box:
      built.shape = MakeBox(desc);
      break;
    case ShapeKind::Sphere:
      built.shape = std::make_unique<btSphereShape>(AtLeastMinimum(desc.radius, "radius", desc));
      break;
    case ShapeKind::Capsule: {
      float radius = AtLeastMinimum(desc.radius, "radius", desc);
      built.shape = MakeCapsule(radius, desc.height);
      break;
    }
    case ShapeKind::Mesh:
      built = MakeMesh(desc);
      break;
  }
  return built;
}

}  // namespace rl::physics
