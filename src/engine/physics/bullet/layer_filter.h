#pragma once
// Who may touch whom. Every Bullet object of the world carries an ObjectTag (its user
// pointer); the broadphase asks PairWanted before it keeps a pair, so the layer matrix and
// the trigger rules are applied by our own filter rather than by Bullet's 16-bit groups
// (which cannot hold 32 layers next to Bullet's own bits).
#include <array>
#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics.h"

namespace rl::physics {

enum class OwnerKind : std::uint8_t { Static, Body, Character };

/// What one Bullet object stands for: a standalone collider, or a body's solid colliders.
struct ObjectTag {
  OwnerKind owner = OwnerKind::Static;
  bool trigger = false;
  bool dynamic = false;                    ///< a rigid body moved by the solver (not kinematic)
  std::uint32_t layers = 0;                ///< one bit per layer of the colliders it holds
  ColliderId collider = ColliderId::None;  ///< None for a body's compound of solid colliders
  BodyId body = BodyId::None;
  CharacterId character = CharacterId::None;
};

inline const ObjectTag* TagOf(const btCollisionObject* object) {
  return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}
inline std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

/// The symmetric 32 x 32 layer collision matrix.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllPhysicsLayers); }
  void Set(int a, int b, bool collide);
  bool Collides(int a, int b) const { return (rows_[a] & LayerBit(b)) != 0; }
  /// True when some layer in `a` collides with some layer in `b`.
  bool CollidesAny(std::uint32_t a, std::uint32_t b) const;

 private:
  std::array<std::uint32_t, kPhysicsLayerCount> rows_;
};

/// True when the two objects need a broadphase pair: something must respond, or a trigger
/// must be told. Objects of one owner never pair; two static objects never pair.
bool PairWanted(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& matrix);

/// The broadphase filter applying PairWanted.
class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const LayerMatrix& matrix_;
};

/// Skips Bullet's own narrowphase for trigger pairs: the contact pass tests those exactly
/// after the step, when the bodies have moved.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

}  // namespace rl::physics
