// Ray and sphere queries through the Physics facade, on colliders that are components.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "scene_fixture.h"

namespace rl::test {
namespace {

using SceneQueryTest = PhysicsScene;

TEST_F(SceneQueryTest, RayHonoursLayerMaskAndMaximumDistance) {
  Box("near", {0, 0, 5}, {2, 2, 0.2f}, 13);  // face at z = 4.9
  Box("far", {0, 0, 10}, {2, 2, 0.2f}, 0);   // face at z = 9.9
  struct Case {
    std::uint32_t mask;
    float distance;
    const char* expected;  // nullptr: no hit
  };
  for (Case c : {Case{Physics::kDefaultRaycastLayers, 30.0f, "near"},
                 Case{LayerMask::Of(13), 30.0f, "near"}, Case{LayerMask::Of(0), 30.0f, "far"},
                 Case{LayerMask::Of(0, 13), 4.89f, nullptr},  // just short of the near face
                 Case{LayerMask::Of(0, 13), 4.91f, "near"}, Case{LayerMask::Of(0), 9.89f, nullptr},
                 Case{LayerMask::Of(5), 30.0f, nullptr}}) {
    RaycastHit hit;
    bool got = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, c.distance, c.mask);
    std::string label =
        "mask " + std::to_string(c.mask) + " distance " + std::to_string(c.distance);
    // ASSERT rather than EXPECT: an unexpected hit would otherwise go on to compare a name with a
    // null expected.
    ASSERT_EQ(got, c.expected != nullptr) << label;
    if (got) {
      EXPECT_EQ(hit.gameObject()->name(), c.expected) << label;
    }
    EXPECT_EQ(Physics::Raycast(Ray{glm::vec3(0), {0, 0, 1}}, c.distance, c.mask), got) << label;
  }
}

TEST_F(SceneQueryTest, HitNamesColliderObjectRootBodyPointNormalAndDistance) {
  GameObject* enemy = Object("enemy", {0, 0, 6});
  enemy->set_tag("Enemy");
  GameObject* head = Object("head", {0, 1.5f, 6}, 13);
  // The distances below hold only if parenting keeps the head where it is, at z = 6. Were its
  // position reread as relative to the enemy, it would land at z = 12.
  head->transform()->SetParent(enemy->transform());
  auto* zone = head->AddComponent<SphereCollider>();
  zone->radius = 0.25f;
  Rigidbody* crate = Ball("crate", {3, 1.5f, 6}, 0.5f, false);

  RaycastHit hit;
  // The direction has length 2, yet the distance must come out in world units: the sphere's near
  // side is at 6 - 0.25 = 5.75, not half that.
  ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 2}, hit, 30.0f, LayerMask::Of(13)));
  EXPECT_EQ(hit.collider.get(), zone);
  EXPECT_EQ(hit.gameObject(), head);
  EXPECT_EQ(hit.transform(), head->transform());
  EXPECT_EQ(hit.root(), enemy->transform());
  EXPECT_TRUE(hit.root()->gameObject()->HasTag("Enemy"));
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_NEAR(hit.distance, 5.75f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 5.75f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast({3, 1.5f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.rigidbody.get(), crate);
  EXPECT_EQ(hit.transform(), crate->transform());
}

TEST_F(SceneQueryTest, IgnoreRaycastLayerAndTriggersFollowTheQueryOptions) {
  Box("volume", {0, 0, 3}, {2, 2, 2}, 0, /*trigger=*/true);
  Box("glass", {0, 0, 6}, {2, 2, 0.2f}, kIgnoreRaycastLayer);
  Box("wall", {0, 0, 9}, {2, 2, 0.2f});
  auto first = [](QueryTriggerInteraction q, std::uint32_t mask = Physics::kDefaultRaycastLayers) {
    RaycastHit hit;
    return Physics::Raycast(glm::vec3(0), {0, 0, 1}, hit, 30.0f, mask, q) ? hit.gameObject()->name()
                                                                          : std::string("none");
  };
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "volume");
  EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "wall");
  EXPECT_EQ(first(QueryTriggerInteraction::Ignore, Physics::kAllLayers), "glass");
  Physics::set_queriesHitTriggers(false);
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "wall");
  // Collide asks for triggers outright, so it overrides the global setting that is now off.
  EXPECT_EQ(first(QueryTriggerInteraction::Collide), "volume");

  std::vector<RaycastHit> all = Physics::RaycastAll(
      glm::vec3(0), {0, 0, 1}, 30.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 3u);  // nearest first
  EXPECT_EQ(all[0].gameObject()->name(), "volume");
  EXPECT_EQ(all[2].gameObject()->name(), "wall");
}

TEST_F(SceneQueryTest, HidingRemovesFromQueriesAndShowingBringsBack) {
  GameObject* parent = Object("group", {0, 0, 0});
  BoxCollider* box = Box("target", {0, 0, 5}, {1, 1, 1});
  box->gameObject()->transform()->SetParent(parent->transform());
  auto hits = [] { return Physics::Raycast(glm::vec3(0), {0, 0, 1}, 30.0f); };
  auto overlaps = [] { return Physics::OverlapSphere({0, 0, 5}, 1.0f).size(); };
  ASSERT_TRUE(hits());

  box->gameObject()->SetActive(false);
  EXPECT_FALSE(hits());
  EXPECT_EQ(overlaps(), 0u);
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(hits());

  parent->SetActive(false);  // a hidden parent hides it too
  EXPECT_FALSE(hits());
  parent->SetActive(true);
  EXPECT_TRUE(hits());

  box->set_enabled(false);
  EXPECT_FALSE(hits());
  EXPECT_FALSE(box->inPhysicsWorld());
  box->set_enabled(true);
  EXPECT_TRUE(hits());
  // Exactly one: coming back three times must not have left duplicates in the world.
  EXPECT_EQ(overlaps(), 1u);
}

// Destroy takes effect when the frame ends. Once the box, with its face at 4.5, is gone, the same
// ray carries on to the ball, whose near side is at 7.5.
TEST_F(SceneQueryTest, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
  BoxCollider* box = Box("crate", {0, 0, 5}, {1, 1, 1});
  Rigidbody* ball = Ball("ball", {0, 0, 8}, 0.5f, false);
  GameObject::Destroy(box->gameObject());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), {0, 0, 1}, hit));  // still there this frame
  EXPECT_EQ(hit.gameObject()->name(), "crate");
  Frames(1);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "ball");
  GameObject::Destroy(ball->gameObject());
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), {0, 0, 1}, 30.0f));
}

TEST_F(SceneQueryTest, StaticCollidersFollowTheirTransformWithScaleBakedIn) {
  BoxCollider* box = Box("door", {0, 0, 5}, {1, 1, 1});
  box->center = {0, 0, 0.5f};  // local: the face nearest the origin at z = 5
  // The local centre is scaled along with the size: 5 + 0.5 * 4 = 7, and a depth of 4 gives 5 to
  // 9. With the offset left unscaled the box would span 3.5 to 7.5.
  box->gameObject()->transform()->localScale = {1, 1, 4};  // 4 deep, centre 2 further on
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit));
  EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);  // back face at z = 9

  box->gameObject()->transform()->set_position({0, 10, 5});  // moved away: a teleport
  Physics::SyncTransforms();
  // The old place must be empty as well as the new one filled, or a stale copy would remain.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), {0, 0, 1}, 30.0f));
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, 30.0f));

  box->size = {1, 1, 0.5f};  // a shape change is picked up as well
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 10, 20}, {0, 0, -1}, hit));
  EXPECT_NEAR(hit.distance, 12.0f, 1e-3f);  // now 2 deep around z = 7: back face at z = 8
}

TEST_F(SceneQueryTest, FirstQueryOfAFrameSeesTransformsMovedEarlierInIt) {
  BoxCollider* box = Box("target", {0, 0, 5}, {1, 1, 1});
  Frames(1);
  box->gameObject()->transform()->set_position({0, 5, 5});
  Frames(1);  // the physics step saw the move already; now a frame whose first query syncs
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, 30.0f));
  world.Frame(0.001);  // no physics step this frame
  // Moved after the frame has run and with no SyncTransforms call, so the query itself has to
  // bring the collider up to date.
  box->gameObject()->transform()->set_position({0, -5, 5});
  EXPECT_TRUE(Physics::Raycast({0, -5, 0}, {0, 0, 1}, 30.0f));
}

TEST_F(SceneQueryTest, MeshColliderIsLevelGeometryInItsObjectsFrame) {
  GameObject* terrain = Object("terrain", {0, 2, 0});
  terrain->transform()->localScale = {10, 1, 10};
  auto* mesh = terrain->AddComponent<MeshCollider>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  // The winding makes both triangles face up. For the first, the edges (2, 0, 2) and (2, 0, 0)
  // have the cross product (0, 4, 0), which agrees with the normal expected below.
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({9, 10, 9}, {0, -1, 0}, hit));  // inside the scaled square
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({11, 10, 0}, {0, -1, 0}, 30.0f));  // beyond it

  mesh->vertices[2].y = 1.0f;  // raise a corner; seen once the version changes
  mesh->version = 1;
  Frames(1);
  // Corner 2 now stands at world (10, 3, 10). On the diagonal at 9.9 the height is 2 + (0.99 + 1)
  // / 2 = 2.995, while the old flat mesh would give 2.
  ASSERT_TRUE(Physics::Raycast({9.9f, 10, 9.9f}, {0, -1, 0}, hit));
  EXPECT_GT(hit.point.y, 2.9f);
}

TEST_F(SceneQueryTest, BadSizesAreWarnedAboutByObjectAndUsedAsTheirMagnitude) {
  // Capturing starts before the box exists, so a warning raised at any point from its creation on
  // is counted.
  log::Capture capture;
  BoxCollider* box = Box("Level/odd crate", {0, 0, 5}, {2, -2, 2});
  Physics::SyncTransforms();
  EXPECT_TRUE(capture.Contains("odd crate"));
  EXPECT_TRUE(capture.Contains("size.y"));
  RaycastHit hit;
  // A ray at 0.9 meets the box only if its half height is 1, the magnitude of -2 halved. The front
  // face is then at 5 - 1 = 4.
  ASSERT_TRUE(Physics::Raycast({0, 0.9f, 0}, {0, 0, 1}, hit));  // 2 tall after all
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  int warnings = capture.Count(log::Level::Warning);
  Frames(3);
  EXPECT_EQ(capture.Count(log::Level::Warning), warnings) << "said once, not every step";
  (void)box;
}

TEST_F(SceneQueryTest, TurningIntoATriggerAtRunTimeIsSeenByQueries) {
  BoxCollider* box = Box("gate", {0, 0, 5}, {2, 2, 1});
  auto solidHit = [] {
    return Physics::Raycast(glm::vec3(0), {0, 0, 1}, 30.0f, Physics::kDefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore);
  };
  EXPECT_TRUE(solidHit());
  box->isTrigger = true;
  Frames(1);
  EXPECT_FALSE(solidHit());
  // It left the solid colliders only; a query that takes triggers still finds it.
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0), {0, 0, 1}, 30.0f));
}

TEST_F(SceneQueryTest, OverlapSphereFindsCollidersOnTheMaskOnly) {
  Box("a", {0, 0, 2}, {1, 1, 1}, 13);
  Box("b", {0, 0, -2}, {1, 1, 1}, 0);
  Box("c", {0, 0, 10}, {1, 1, 1}, 13);
  // The near faces of a and b are 1.5 away and that of c is 9.5, so radius 2 touches the first
  // two, and 1.4 further down touches none.
  EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0), 2.0f).size(), 2u);
  std::vector<Collider*> zones = Physics::OverlapSphere(glm::vec3(0), 2.0f, LayerMask::Of(13));
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0]->gameObject()->name(), "a");
  EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0), 1.4f).empty());
  // Line of sight: blocked by "a" from the front, open beside it.
  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 5}));
  EXPECT_FALSE(Physics::Linecast({3, 0, 0}, {3, 0, 5}));
}

}  // namespace
}  // namespace rl::test
