// Level worlds as scene objects: what their bake takes in, when it happens, which world
// the NavMesh questions go to, and scene loads.
#include <chrono>
#include <thread>

#include "scene_fixtures.h"

namespace rl::navtest {
namespace {

using NavMeshSurfaces = NavScene;

TEST_F(NavMeshSurfaces, EachWorldBakesOnceWhenFirstShownAndLogsItsTime) {
  GameObject* w1 = MakeWorld("World1");
  GameObject* w2 = MakeWorld("World2", {100, 0, 0}, false);
  auto* s1 = w1->GetComponent<NavMeshSurface>();
  auto* s2 = w2->GetComponent<NavMeshSurface>();
  EXPECT_EQ(s1->bakeCount(), 0) << "nothing is baked before the mesh is needed";
  world.Frame(1.0 / 60);
  EXPECT_EQ(s1->bakeCount(), 1);
  EXPECT_EQ(s2->bakeCount(), 0) << "a hidden world is not baked";
  EXPECT_EQ(BakeLines("World1"), 1);
  EXPECT_GT(s1->lastBakeMilliseconds(), 0.0);

  for (int round = 0; round < 3; ++round) {
    w1->SetActive(false);
    w2->SetActive(true);
    world.RunFor(0.1);
    w2->SetActive(false);
    w1->SetActive(true);
    world.RunFor(0.1);
  }
  EXPECT_EQ(s1->bakeCount(), 1);
  EXPECT_EQ(s2->bakeCount(), 1);
  EXPECT_EQ(BakeLines("World1"), 1);
  EXPECT_EQ(BakeLines("World2"), 1);

  s1->BuildNavMesh();  // an explicit re-bake is the one way to bake again
  EXPECT_EQ(s1->bakeCount(), 2);
}

TEST_F(NavMeshSurfaces, QueriesGoToTheWorldShownNow) {
  GameObject* w1 = MakeWorld("World1");
  GameObject* w2 = MakeWorld("World2", {100, 0, 0}, false);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -15}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({100, 0, -15}, hit, 0.5f, NavMesh::AllAreas));
  w1->SetActive(false);
  w2->SetActive(true);
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -15}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::SamplePosition({100, 0, -15}, hit, 0.5f, NavMesh::AllAreas));
  w2->SetActive(false);
  EXPECT_FALSE(NavMesh::SamplePosition({100, 0, -15}, hit, 0.5f, NavMesh::AllAreas))
      << "with no world shown there is no mesh";
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({100, 0, -15}, {100, 0, 15}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshSurfaces, NearestMeshPointKeepsWithinItsDistance) {
  MakeWorld("World1");
  struct Case {
    const char* what;
    glm::vec3 point;
    float maxDistance;
    int areaMask;
    bool hit;
    float distance;  // expected when hit
  };
  const Case cases[] = {
      {"on the ground", {-15, 0, -15}, 0.1f, NavMesh::AllAreas, true, 0.0f},
      {"0.8 above the ground, limit 1", {-15, 0.8f, -15}, 1.0f, NavMesh::AllAreas, true, 0.8f},
      {"0.8 above the ground, limit 0.5", {-15, 0.8f, -15}, 0.5f, NavMesh::AllAreas, false, 0},
      // The mesh ends half a unit (the agent's radius) inside the ground's edge at -20.
      {"1.5 beside the mesh's edge, limit 1", {-21.0f, 0, 0}, 1.0f, NavMesh::AllAreas, false, 0},
      {"1.5 beside the mesh's edge, limit 2", {-21.0f, 0, 0}, 2.0f, NavMesh::AllAreas, true, 1.5f},
      {"walkable areas only", {-15, 0, -15}, 0.5f, NavMesh::WalkableArea, true, 0.0f},
      {"no area asked for", {-15, 0, -15}, 0.5f, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    hit.hit = !c.hit;  // overwritten either way
    EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.areaMask), c.hit);
    EXPECT_EQ(hit.hit, c.hit);
    if (!c.hit) continue;
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_NEAR(hit.distance, c.distance, 0.35f);  // the mesh keeps a radius from the edge
    EXPECT_NEAR(glm::distance(hit.position, c.point), hit.distance, 1e-3f);
    EXPECT_EQ(hit.mask, NavMesh::WalkableArea);
  }
}

TEST_F(NavMeshSurfaces, SolidsAreWalkedOnTopButNeverInside) {
  GameObject* w = MakeWorld("World1");
  Standing(w, "Step", -12, -12, 4, 4, 0.3f);   // a low platform, stepped onto
  Standing(w, "Bunker", -12, 12, 6, 6, 3.0f);  // a roof out of reach
  NavMeshHit hit;
  // Inside the pillar the nearest point is outside it, on the ground: not a floor inside it.
  ASSERT_TRUE(NavMesh::SamplePosition({5, 0.1f, 0}, hit, 3.0f, NavMesh::AllAreas));
  EXPECT_LT(hit.position.y, 0.3f);
  EXPECT_GT(std::max(std::fabs(hit.position.x - 5), std::fabs(hit.position.z)), 1.5f);
  // From the bunker's middle its roof is 2.9 away and the ground outside 3.5: nothing nearer.
  EXPECT_FALSE(NavMesh::SamplePosition({-12, 0.1f, 12}, hit, 2.5f, NavMesh::AllAreas))
      << "no floor inside the bunker";
  // Its roof is walkable, but an island.
  ASSERT_TRUE(NavMesh::SamplePosition({-12, 3.2f, 12}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 3.0f, 0.1f);
  NavMeshPath path;
  EXPECT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {-12, 3, 12}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().y, 0.3f);
  // The step's top is reached from the ground (heights come in voxel steps of 1/8).
  EXPECT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-12, 0.3f, -12}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.corners.back().y, 0.3f, 0.25f);
  EXPECT_LT(Flat(path.corners.back(), {-12, 0, -12}), 0.01f);
}

TEST_F(NavMeshSurfaces, FiguresIgnoredPropsAndOtherLayersAreLeftOutOfTheBake) {
  GameObject* w = MakeWorld("World1");
  const size_t base = CollectBakeInput(*w->GetComponent<NavMeshSurface>()).obstacles.size();
  EXPECT_EQ(base, 7u) << "ground, pillar, crate and four walls";

  Figure("Soldier", {0, 0, -10}, w);  // its body mesh is not ground
  Standing(w, "Truck", 0, 10, 3, 6, 2)
      ->gameObject()
      ->AddComponent<NavMeshModifier>()
      ->ignoreFromBuild = true;
  Standing(w, "Marker", 0, 12, 1, 1, 1)->gameObject()->set_layer(5);
  Standing(w, "Off", 0, 14, 1, 1, 1)->set_enabled(false);
  Standing(w, "Hidden", 0, 16, 1, 1, 1)->gameObject()->SetActive(false);
  auto* surface = w->GetComponent<NavMeshSurface>();
  surface->layerMask = ~(1 << 5);
  NavBuildInput in = CollectBakeInput(*surface);
  EXPECT_EQ(in.obstacles.size(), base);

  auto* sheet = Mesh(w, "Roof", MeshKind::Plane, {0, 5, 0}, {4, 1, 4});
  sheet->gameObject()->AddComponent<NavMeshModifier>()->walkable = false;
  Standing(w, "Barrel", 3, -3, 1, 1, 1)->mesh = MeshKind::Cylinder;
  in = CollectBakeInput(*surface);
  ASSERT_EQ(in.obstacles.size(), base + 1);
  EXPECT_FALSE(in.obstacles.back().walkableTop) << "a round top is gone around";
  EXPECT_NEAR(in.obstacles.back().halfExtents.y, 1.0f, 1e-5f) << "a cylinder is 2 tall";
  ASSERT_EQ(in.indices.size(), 6u);
  const glm::vec3 a = in.vertices[in.indices[0]], b = in.vertices[in.indices[1]],
                  c = in.vertices[in.indices[2]];
  EXPECT_LT(glm::cross(b - a, c - a).y, 0.0f) << "a non-walkable sheet faces down";
  EXPECT_TRUE(in.obstacles[0].walkableTop) << "the ground slab";
  EXPECT_EQ(in.name, "World1");
}

TEST_F(NavMeshSurfaces, ASceneLoadDropsItsWorldsAndAgents) {
  NavMeshAgent* kept = nullptr;
  world.RegisterScene("Level", [&] {
    MakeWorld("World1");
    Figure("Soldier", {-15, 0, 0});
  });
  world.RegisterScene("Menu", [] { GameObject::Create("Canvas"); });
  world.LoadSceneNow(0);
  kept = Figure("Companion", {-15, 0, 5});
  GameObject::KeepAcrossSceneLoads(kept->gameObject());
  world.Frame(1.0 / 60);
  ASSERT_EQ(nav->agentCount(), 2);
  ASSERT_TRUE(kept->isOnNavMesh());

  world.LoadSceneNow(1);
  EXPECT_EQ(nav->agentCount(), 1) << "only the agent kept across the load";
  EXPECT_FALSE(kept->isOnNavMesh());
  EXPECT_EQ(nav->CurrentMesh(), nullptr);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({-15, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
  world.RunFor(0.5);
  EXPECT_FALSE(kept->SetDestination({0, 0, 0}));

  world.LoadSceneNow(0);  // a fresh world of the level: its own bake, and the agent joins it
  world.Frame(1.0 / 60);
  EXPECT_TRUE(kept->isOnNavMesh());
  EXPECT_EQ(BakeLines("World1"), 2);
}

TEST_F(NavMeshSurfaces, BackgroundBakesKeepTheFrameAndGiveTheSameMesh) {
  GameObject* w0 = MakeWorld("World0", {-100, 0, 0});
  EXPECT_TRUE(NavMesh::IsReady()) << "without background bakes a question bakes on the spot";
  GameObject::DestroyNow(w0);
  nav->SetBackgroundBakes(true);
  GameObject* w1 = MakeWorld("World1");
  auto* s1 = w1->GetComponent<NavMeshSurface>();
  NavMeshAgent* agent = Figure("Runner", {-15, 0, -15});
  EXPECT_FALSE(NavMesh::IsReady()) << "a question now would bake on the spot";
  world.Frame(1.0 / 60);
  // The first frame only starts the bake; the agent waits off the mesh meanwhile.
  EXPECT_EQ(s1->bakeCount(), 0);
  EXPECT_FALSE(agent->isOnNavMesh());
  for (int i = 0; i < 600 && !agent->isOnNavMesh(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.Frame(1.0 / 60);
  }
  ASSERT_TRUE(agent->isOnNavMesh()) << "the agent steps onto the mesh once it is baked";
  EXPECT_EQ(s1->bakeCount(), 1);
  EXPECT_TRUE(NavMesh::IsReady());
  EXPECT_EQ(BakeLines("World1"), 1);
  EXPECT_TRUE(agent->SetDestination({15, 0, 15}));
  Run(16);
  EXPECT_LT(glm::distance(agent->transform()->position(), glm::vec3(15, 0, 15)), 1.0f);

  // A question asked while a bake runs waits for it and gets the answer of the baked mesh.
  GameObject* w2 = MakeWorld("World2", {100, 0, 0}, false);
  w1->SetActive(false);
  w2->SetActive(true);
  world.Frame(1.0 / 60);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({100, 0, -15}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({105, 0, 0}, hit, 0.5f, NavMesh::AllAreas))
      << "the pillar stays cut out of the background-baked mesh";
  EXPECT_EQ(w2->GetComponent<NavMeshSurface>()->bakeCount(), 1);

  // A scene load while a bake runs waits for it and drops it.
  GameObject* w3 = MakeWorld("World3", {200, 0, 0}, false);
  w2->SetActive(false);
  w3->SetActive(true);
  world.Frame(1.0 / 60);
  nav->OnSceneUnloading();
  EXPECT_EQ(w3->GetComponent<NavMeshSurface>()->navigation(), nullptr);
}

}  // namespace
}  // namespace rl::navtest
