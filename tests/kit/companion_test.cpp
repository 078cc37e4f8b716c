// The companion soldier: following the player on the navigation mesh, choosing the nearest
// enemy it can see, firing at it in bursts, and falling when its health runs out.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/navigation/navigation_service.h"
#include "kit/companion/companion_rig.h"
#include "kit/companion/companion_soldier.h"
#include "kit/npc/ai.h"
#include "kit/npc/character_damage.h"
#include "kit/npc/npc_attack.h"
#include "kit/npc/npc_registry.h"
#include "kit_fixture.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/rendering.h"

namespace rl::test {
namespace {

float Flat(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class CompanionTest : public KitTest {
 protected:
  CompanionTest() {
    level = GameObject::Create("Level");
    level->AddComponent<NavMeshSurface>();
    Solid("Ground", {0, -0.5f, 0}, {80, 1, 80});
    registry = GameObject::Create("NPCRegistry")->AddComponent<NPCRegistry>();
    lead = GameObject::Create("Player_Controller");
    lead->set_tag("Player");
  }

  /// Level geometry that both blocks sight and shapes the navigation mesh.
  GameObject* Solid(const std::string& name, const glm::vec3& centre, const glm::vec3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(level->transform(), false);
    go->transform()->localPosition = centre;
    go->transform()->localScale = size;
    go->AddComponent<MeshRenderer>()->mesh = MeshKind::Box;
    go->AddComponent<BoxCollider>();
    return go;
  }

  /// The player's stand-in: its origin at the height of the player's capsule centre.
  void LeaderAt(const glm::vec3& feet) {
    lead->transform()->set_position(feet + glm::vec3(0, 0.9f, 0));
  }

  CompanionRig Companion(const glm::vec3& feet) {
    CompanionRig rig = BuildCompanionRig(feet, {.registry = registry});
    rig.attack->effects = false;
    return rig;
  }

  /// An enemy figure of the kit's enemy faction with a chest zone on layer 13.
  AI* Enemy(const std::string& name, const glm::vec3& feet) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(feet);
    AI* ai = go->AddComponent<AI>();
    ai->factionNum = 2;
    GameObject* chest =
        Box(name + "Chest", feet + glm::vec3(0, 1.3f, 0), {0.6f, 0.8f, 0.4f}, kNpcHitLayer);
    chest->transform()->SetParent(go->transform());
    return ai;
  }

  GameObject* level = nullptr;
  NPCRegistry* registry = nullptr;
  GameObject* lead = nullptr;
  std::unique_ptr<NavigationService> nav = InstallNavigation(world);  // goes before the world
  log::Capture logs;                                                  // bake lines
};

TEST_F(CompanionTest, CatchesUpRunningThenStopsAtItsDistanceAndWaitsForTheLeaderToStray) {
  CompanionRig mate = Companion({0, 0, 0});
  LeaderAt({0, 0, 14});
  Frames(2);
  EXPECT_TRUE(mate.soldier->following());
  EXPECT_TRUE(mate.soldier->running()) << "14 m behind: it runs";
  float fastest = 0.0f;
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    fastest = std::max(fastest, glm::length(mate.agent->velocity()));
  }
  EXPECT_GT(fastest, mate.soldier->walkSpeed + 1.0f);
  const glm::vec3 stood = mate.root->transform()->position();
  const float gap = Flat(stood, lead->transform()->position());
  EXPECT_LE(gap, mate.soldier->followDistance);
  EXPECT_GT(gap, 1.5f) << "it stops short of the player";
  EXPECT_FALSE(mate.soldier->following());
  EXPECT_EQ(mate.soldier->pose(), "Idle1");
  Seconds(1.0);
  EXPECT_LT(glm::distance(mate.root->transform()->position(), stood), 0.05f);

  // Just inside the distance at which it sets off again: it stays.
  const glm::vec3 away =
      glm::normalize(glm::vec3(lead->transform()->position() - stood) * glm::vec3(1, 0, 1));
  LeaderAt(stood + away * (mate.soldier->resumeDistance - 0.2f));
  Seconds(1.0);
  EXPECT_FALSE(mate.soldier->following());
  EXPECT_LT(glm::distance(mate.root->transform()->position(), stood), 0.05f);

  // Just beyond it: it walks (not runs) and stops again at its distance.
  LeaderAt(stood + away * (mate.soldier->resumeDistance + 0.5f));
  Frames(2);
  EXPECT_TRUE(mate.soldier->following());
  EXPECT_FALSE(mate.soldier->running());
  EXPECT_EQ(mate.soldier->pose(), "WalkCarryRifle1");
  Seconds(4.0);
  EXPECT_FALSE(mate.soldier->following());
  EXPECT_LE(Flat(mate.root->transform()->position(), lead->transform()->position()),
            mate.soldier->followDistance);
}

TEST_F(CompanionTest, FollowsAroundAWallOnTheMesh) {
  Solid("Wall", {0, 1.5f, 5}, {8, 3, 0.5f});
  CompanionRig mate = Companion({0, 0, 0});
  LeaderAt({0, 0, 10});
  bool insideWall = false;
  for (int i = 0; i < 60 * 10; ++i) {
    Frames(1);
    const glm::vec3 p = mate.root->transform()->position();
    insideWall = insideWall || (std::abs(p.x) < 4.0f && std::abs(p.z - 5.0f) < 0.25f);
  }
  EXPECT_FALSE(insideWall);
  EXPECT_LE(Flat(mate.root->transform()->position(), lead->transform()->position()),
            mate.soldier->followDistance);
}

TEST_F(CompanionTest, WaitsAtTheNearestPlaceToALeaderOutOfReachAndFightsFromThere) {
  // A closed yard around the leader: the way ends at its south wall.
  Solid("YardS", {20, 1.5f, -4}, {8.4f, 3, 0.4f});
  Solid("YardN", {20, 1.5f, 4}, {8.4f, 3, 0.4f});
  Solid("YardW", {16, 1.5f, 0}, {0.4f, 3, 8.4f});
  Solid("YardE", {24, 1.5f, 0}, {0.4f, 3, 8.4f});
  CompanionRig mate = Companion({0, 0, -20});
  LeaderAt({20, 0, 0});
  Seconds(8.0);
  const glm::vec3 waits = mate.root->transform()->position();
  EXPECT_TRUE(mate.soldier->following());
  EXPECT_TRUE(mate.soldier->stalled());
  EXPECT_LT(waits.z, -4.2f) << "outside the yard, by the wall nearest the leader";
  EXPECT_NEAR(waits.x, 20.0f, 4.6f);
  EXPECT_EQ(mate.soldier->pose(), "Idle1");

  // Farther than the catch-up distance, but no longer running: it fires.
  Enemy("Enemy", waits + glm::vec3(-10, 0, 0));
  Seconds(1.5);
  EXPECT_FALSE(mate.soldier->running());
  EXPECT_GT(mate.attack->shotsFired(), 0);
  EXPECT_EQ(mate.soldier->pose(), "ShotRifle1");
}

TEST_F(CompanionTest, TargetsTheNearestEnemyInSightNotOneBehindAWall) {
  RecordHits();
  CompanionRig mate = Companion({0, 0, 0});
  LeaderAt({0, 0, -2});
  GameObject* wall = Solid("Wall", {2, 1.5f, 0}, {0.3f, 3, 3});
  AI* hidden = Enemy("Hidden", {4, 0, 0});
  AI* visible = Enemy("Visible", {0, 0, 10});
  Enemy("Farther", {-3, 0, 14});
  AI* friendly = mate.root->GetComponent<AI>();
  GameObject* other = GameObject::Create("OtherFriend");  // the same side is never a target
  other->transform()->set_position({0, 0, 3});
  other->AddComponent<AI>()->factionNum = kCompanionFaction;
  Seconds(1.5);
  EXPECT_EQ(mate.soldier->target(), visible);
  EXPECT_FALSE(friendly->CanSee(*hidden));
  EXPECT_FALSE(npcHits.empty());
  for (const HookHit& h : npcHits) EXPECT_EQ(h.object, "VisibleChest");

  // The wall goes: the nearer enemy comes into sight, and it turns to it.
  GameObject::Destroy(wall);
  npcHits.clear();
  Seconds(1.5);
  EXPECT_EQ(mate.soldier->target(), hidden);
  EXPECT_GT(glm::dot(mate.root->transform()->forward(), glm::vec3(1, 0, 0)), 0.98f);
  EXPECT_TRUE(std::any_of(npcHits.begin(), npcHits.end(),
                          [](const HookHit& h) { return h.object == "HiddenChest"; }));

  // The enemy dies (it leaves the registry): the next one in sight is chosen.
  registry->UnregisterNPC(hidden);
  Seconds(0.5);
  EXPECT_EQ(mate.soldier->target(), visible);
}

TEST_F(CompanionTest, FiresBurstsWhoseHitsReachTheGameWithOnePoint) {
  RecordHits();
  CompanionRig mate = Companion({0, 0, 0});
  mate.attack->inaccuracy = 0.0f;
  LeaderAt({1, 0, -1});
  Enemy("Enemy", {0, 0, 12});
  std::vector<double> shots;
  for (int i = 0; i < 60 * 5; ++i) {
    const int before = mate.attack->shotsFired();
    Frames(1);
    if (mate.attack->shotsFired() > before) shots.push_back(Time::time());
  }
  ASSERT_GE(shots.size(), 6u);
  EXPECT_EQ(npcHits.size(), shots.size()) << "a steady aim at a standing enemy always hits";
  for (const HookHit& h : npcHits) {
    EXPECT_EQ(h.object, "EnemyChest");
    EXPECT_FLOAT_EQ(h.amount, 1.0f);
  }
  EXPECT_TRUE(weaponHits.empty());
  EXPECT_EQ(mate.soldier->pose(), "ShotRifle1");

  // Shots come in bursts: short gaps of the fire rate inside a burst, pauses between them.
  const double frame = kFrame + 1e-6;
  std::vector<int> burstSizes{1};
  for (size_t i = 1; i < shots.size(); ++i) {
    const double gap = shots[i] - shots[i - 1];
    if (gap < mate.attack->fireRate + frame) {
      EXPECT_GE(gap, mate.attack->fireRate - 1e-6);
      ++burstSizes.back();
    } else {
      EXPECT_GE(gap, mate.soldier->burstPauseMin - 1e-6);
      EXPECT_LE(gap, mate.soldier->burstPauseMax + frame);
      burstSizes.push_back(1);
    }
  }
  ASSERT_GE(burstSizes.size(), 3u);
  EXPECT_EQ(static_cast<int>(burstSizes.size()), mate.soldier->burstsFired());
  burstSizes.pop_back();  // the last may be cut short by the end of the run
  for (int n : burstSizes) {
    EXPECT_GE(n, mate.soldier->burstMin);
    EXPECT_LE(n, mate.soldier->burstMax);
  }
}

TEST_F(CompanionTest, DiesAtZeroHealthLeavesTheRegistryAndStops) {
  CompanionRig mate = Companion({0, 0, 0});
  LeaderAt({1, 0, -1});
  AI* enemy = Enemy("Enemy", {0, 0, 10});
  Seconds(1.0);
  ASSERT_TRUE(mate.ai->registered());
  ASSERT_EQ(enemy->FindNearestTarget(), mate.ai);
  for (int i = 0; i < 19; ++i)
    mate.health->ApplyDamage(5, {}, enemy->transform()->position(), enemy->transform(), false,
                             false);
  Frames(1);
  EXPECT_FALSE(mate.soldier->fallen()) << "5 points left";
  EXPECT_EQ(mate.soldier->target(), enemy);

  mate.health->ApplyDamage(5, {}, enemy->transform()->position(), enemy->transform(), false, false);
  EXPECT_FALSE(mate.ai->registered());
  Frames(1);
  EXPECT_TRUE(mate.soldier->fallen());
  EXPECT_EQ(enemy->FindNearestTarget(), nullptr);
  EXPECT_EQ(mate.animator->currentStateName(), "Death1");
  EXPECT_GT(mate.root->transform()->up().y, 0.99f) << "the figure falls by its death pose";
  EXPECT_FALSE(mate.agent->enabled());
  EXPECT_FALSE(mate.body->enabled());

  // It neither fires nor follows any more.
  const int shots = mate.attack->shotsFired();
  const glm::vec3 at = mate.root->transform()->position();
  LeaderAt({0, 0, -20});
  Seconds(2.0);
  EXPECT_EQ(mate.attack->shotsFired(), shots);
  EXPECT_LT(glm::distance(mate.root->transform()->position(), at), 0.01f);
  EXPECT_EQ(mate.animator->currentStateName(), "Death1");
}

}  // namespace
}  // namespace rl::test
