/*
 * Asks the world which colliders touch a sphere and compares the user ids of the hits with the
 * expected set. The colliders are placed a little inside or outside the sphere, so the answer has
 * to rest on their true surfaces and not on their bounding boxes. No step is run before a query,
 * so what was just created, enabled or disabled must count at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test_world.h"

namespace rl::test {
namespace {

class OverlapTest : public PhysicsTest {
 protected:
  // Sorting keeps the tests free of the order in which hits come back. Duplicates are kept, so a
  // collider listed twice fails the comparison.
  static std::vector<std::uint64_t> Users(const std::vector<OverlapHit>& hits) {
    std::vector<std::uint64_t> users;
    for (const auto& h : hits) users.push_back(h.userId);
    std::sort(users.begin(), users.end());
    return users;
  }
};

TEST_F(OverlapTest, FindsWhatTouchesTheSphereAndNothingBeyond) {
  // A blast of radius 3 at the origin; distances are to each collider's nearest surface.
  Box({4.5f, 0, 0}, {2.0f, 0.5f, 0.5f}, 0, 1);     // 2.5 away: inside
  Box({-3.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, 2);    // 3.1 away: outside
  Box({2.3f, 2.3f, 0}, {0.5f, 0.5f, 0.5f}, 0, 3);  // corner 2.55 away: inside
  Box({2.6f, 2.6f, 0}, {0.5f, 0.5f, 0.5f}, 0, 4);  // corner 2.97 away: inside
  Box({2.7f, 2.7f, 0}, {0.5f, 0.5f, 0.5f}, 0, 5);  // corner 3.11 away, bounds inside: outside
  Ball({0, 0, 2.8f}, 0.5f, 0, 6, false);           // body
  CharacterDesc hero;
  hero.position = {0, 0, -3.3f};  // capsule surface 2.9 away
  hero.userId = 7;
  world->CreateCharacter(hero);
  EXPECT_EQ(Users(world->OverlapSphere({0, 0, 0}, 3.0f)),
            (std::vector<std::uint64_t>{1, 3, 4, 6, 7}));
}

TEST_F(OverlapTest, LayerMaskTriggersAndDisabledCollidersFilterTheResult) {
  Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, 2, 1);
  Box({-1, 0, 0}, {0.5f, 0.5f, 0.5f}, 3, 2);
  ColliderId trigger = Box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, 2, 3, true);
  EXPECT_EQ(Users(world->OverlapSphere({0, 0, 0}, 2.0f)), (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(Users(world->OverlapSphere({0, 0, 0}, 2.0f, 1u << 2)),
            (std::vector<std::uint64_t>{1, 3}));
  // The trigger shares layer 2 with the first box, so the mask alone lets it through and the
  // trigger setting has to remove it.
  EXPECT_EQ(Users(world->OverlapSphere({0, 0, 0}, 2.0f, 1u << 2, TriggerQuery::Ignore)),
            (std::vector<std::uint64_t>{1}));
  world->SetColliderEnabled(trigger, false);
  EXPECT_EQ(Users(world->OverlapSphere({0, 0, 0}, 2.0f)), (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(OverlapTest, BodyWithSeveralCollidersReportsEachTouchedOne) {
  BodyDesc d;
  d.useGravity = false;
  ColliderDesc left = SphereDesc(0.5f, 0, 10);
  left.local.position = {-2, 0, 0};
  ColliderDesc right = SphereDesc(0.5f, 0, 11);
  right.local.position = {2, 0, 0};
  d.colliders = {left, right};
  BodyId body = world->CreateBody(d);
  // This sphere reaches from x = 1.5 to 3.5, while the left collider ends at -1.5. A body must not
  // report its other colliders just because one is touched.
  auto hits = world->OverlapSphere({2.5f, 0, 0}, 1.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, world->BodyColliders(body)[1]);
  EXPECT_EQ(hits[0].body, body);
  // With radius 2 the sphere overlaps both colliders, whose inner surfaces are at -1.5 and 1.5.
  EXPECT_EQ(Users(world->OverlapSphere({0, 0, 0}, 2.0f)), (std::vector<std::uint64_t>{10, 11}));
}

}  // namespace
}  // namespace rl::test
