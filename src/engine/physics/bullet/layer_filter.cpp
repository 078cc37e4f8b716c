/*
 * Decides which pairs of objects Bullet keeps and tests. The broadphase filter reads both objects'
 * tags and applies ownership, layer and trigger rules, refusing an untagged object. Trigger pairs
 * it keeps are then turned away by the dispatcher, so Bullet makes no contacts for them in the
 * step.
 */
#include "engine/physics/bullet/layer_filter.h"

namespace rl::physics {

void LayerMatrix::Set(int a, int b, bool collide) {
  if (collide) {
    rows_[a] |= LayerBit(b);
    rows_[b] |= LayerBit(a);
  } else {
    rows_[a] &= ~LayerBit(b);
    rows_[b] &= ~LayerBit(a);
  }
}

bool LayerMatrix::CollidesAny(std::uint32_t a, std::uint32_t b) const {
  std::uint32_t reach = 0;
  // The shift ends the loop after the highest set bit: a = 0b101 merges rows 0 and 2 into reach.
  for (int layer = 0; a != 0; ++layer, a >>= 1) {
    if (a & 1u) reach |= rows_[layer];
  }
  return (reach & b) != 0;
}

bool PairWanted(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& matrix) {
  // None is ruled out first, or two standalone colliders, both with body None, would count as one
  // body.
  if (a.body != BodyId::None && a.body == b.body) return false;
  if (a.character != CharacterId::None && a.character == b.character) return false;
  if (a.owner == OwnerKind::Static && b.owner == OwnerKind::Static) return false;
  if (!matrix.CollidesAny(a.layers, b.layers)) return false;
  if (a.trigger || b.trigger) return true;
  // Solid against solid: only the solver needs the pair, and only for a dynamic body.
  // Characters find static and kinematic obstacles with their own sweeps.
  return a.dynamic || b.dynamic;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                            btBroadphaseProxy* proxy1) const {
  const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (!a || !b) return false;
  return PairWanted(*a, *b, matrix_);
}

bool Dispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
  const ObjectTag* a = TagOf(body0);
  const ObjectTag* b = TagOf(body1);
  if ((a && a->trigger) || (b && b->trigger)) return false;
  return btCollisionDispatcher::needsCollision(body0, body1);
}

}  // namespace rl::physics
