#include <gtest/gtest.h>

#include <random>

#include "engine/physics/bullet/bullet_world.h"

namespace rl::physics {
namespace {

// Moving one child of a body's compound must leave the bounds a full recalculation gives,
// through any order of moves and after the children are replaced.
TEST(BodyCompound, MovingAChildGivesTheBoundsOfAFullRecalculation) {
  btCapsuleShape capsule(0.2f, 0.6f);
  btBoxShape box(btVector3(0.3f, 0.1f, 0.5f));
  btSphereShape sphere(0.15f);
  btCollisionShape* shapes[] = {&capsule, &box, &sphere, &capsule};
  BodyCompound moved;
  btCompoundShape reference;
  const auto fill = [&](int count) {
    for (btCompoundShape* c : {static_cast<btCompoundShape*>(&moved), &reference}) {
      while (c->getNumChildShapes() > 0) c->removeChildShapeByIndex(c->getNumChildShapes() - 1);
      for (int i = 0; i < count; ++i)
        c->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.4f * i, 0.0f)),
                         shapes[i]);
    }
    moved.ForgetChildBounds();
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  const auto moveSome = [&](int count, int moves) {
    for (int m = 0; m < moves; ++m) {
      const int i = static_cast<int>(rng() % static_cast<unsigned>(count));
      btQuaternion turn(btVector3(u(rng), u(rng), u(rng) + 2.0f).normalized(), u(rng) * 3.0f);
      const btTransform t(turn, btVector3(u(rng), u(rng) + 1.0f, u(rng)));
      moved.MoveChild(i, t);
      reference.updateChildTransform(i, t, true);
      btVector3 lo, hi, refLo, refHi;
      moved.getAabb(btTransform::getIdentity(), lo, hi);
      reference.getAabb(btTransform::getIdentity(), refLo, refHi);
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(lo[k], refLo[k]) << "move " << m << " of child " << i << ", axis " << k;
        ASSERT_EQ(hi[k], refHi[k]) << "move " << m << " of child " << i << ", axis " << k;
      }
    }
  };
  fill(3);
  moveSome(3, 200);
  fill(3);  // the same count put back where they began: the kept bounds must not be reused
  moveSome(3, 1);
  fill(4);
  moveSome(4, 200);
  fill(2);
  moveSome(2, 50);
}

}  // namespace
}  // namespace rl::physics
