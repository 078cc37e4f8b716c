/*
 * Checks how figures find, shoot and kill each other. Figures are entered in a shared registry,
 * the target search chooses among those entries by faction, distance and sight, and death takes a
 * figure out again. The tests place their figures, step one frame so that they register, and then
 * call the shot, the search or the damage directly.
 */
#include "kit/npc/ai.h"
#include "kit/npc/character_damage.h"
#include "kit/npc/npc_attack.h"
#include "kit/npc/npc_registry.h"
#include "kit_fixture.h"

namespace rl::test {
namespace {

class NpcTest : public KitTest {
 protected:
  NpcTest() {
    Ground();
    // No frame is stepped here, so a test can still bind registryStarted and see the registry
    // start in its own first frame.
    registry = GameObject::Create("NPCRegistry")->AddComponent<NPCRegistry>();
  }
  /// A figure with the kit's AI at `at`, facing +Z.
  AI* Figure(const std::string& name, const glm::vec3& at, int faction) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    AI* ai = go->AddComponent<AI>();
    ai->factionNum = faction;
    return ai;
  }
  /// A body-zone collider on a figure.
  GameObject* Zone(AI* figure, const std::string& name, float height, int layer = kNpcHitLayer) {
    // The place is worked out in world space, the figure's position plus the height, before the
    // zone becomes its child.
    const glm::vec3 p = figure->transform()->position() + glm::vec3(0, height, 0);
    GameObject* z = Box(name, p, {0.5f, 0.5f, 0.5f}, layer);
    z->transform()->SetParent(figure->transform());
    return z;
  }
  NPCRegistry* registry = nullptr;
};

TEST_F(NpcTest, RegistryKeepsEachNpcOnceAndDropsDestroyedOnes) {
  std::vector<NPCRegistry*> started;
  KitHooks::Get().registryStarted.Bind([&started](NPCRegistry& r) { started.push_back(&r); });
  AI* a = Figure("A", {0, 0, 5}, 2);
  AI* b = Figure("B", {2, 0, 5}, 2);
  Frames(1);
  EXPECT_EQ(started, std::vector<NPCRegistry*>{registry});
  EXPECT_EQ(registry->List().size(), 2u);
  // A second registration must not add a second entry: the size stays 2.
  registry->RegisterNPC(a);
  EXPECT_EQ(registry->List().size(), 2u);
  registry->UnregisterNPC(a);
  // Removing a figure that is already gone must do no harm.
  registry->UnregisterNPC(a);
  EXPECT_FALSE(a->registered());
  EXPECT_TRUE(b->registered());
  // This one is destroyed while still registered, so the list has to drop it by itself.
  GameObject::Destroy(b->gameObject());
  Frames(1);
  EXPECT_TRUE(registry->List().empty());
  registry->RegisterNPC(a);
  registry->ClearNPCs();
  EXPECT_TRUE(registry->List().empty());
}

struct ShotCase {
  const char* zone;
  int layer;
  size_t hooked;
};
class NpcShot : public NpcTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(NpcShot, AShotOnLayer13AlwaysPassesOne) {
  RecordHits();
  AI* mate = Figure("Companion", {0, 0, 0}, 1);
  auto* gunner = mate->gameObject()->AddComponent<NPCAttack>();
  // With no scatter the shot flies straight and meets a zone only half a metre wide, 10 m away at
  // the height of the muzzle.
  gunner->inaccuracy = 0.0f;
  gunner->effects = false;
  Zone(mate, "OwnChest", 1.4f);  // its own zones never stop its shots
  AI* enemy = Figure("Enemy", {0, 0, 10}, 2);
  Zone(enemy, GetParam().zone, gunner->shotHeight, GetParam().layer);
  Frames(1);
  gunner->FireOneShot();
  // Crate stands exactly where the zones do but on layer 0, so the layer alone decides whether the
  // hook is called.
  ASSERT_EQ(npcHits.size(), GetParam().hooked);
  if (!npcHits.empty()) {
    EXPECT_EQ(npcHits[0].object, GetParam().zone);
    EXPECT_FLOAT_EQ(npcHits[0].amount, 1.0f);
  }
  // Shots by figures go to npcHit, and the player's hook stays silent.
  EXPECT_TRUE(weaponHits.empty());
}

INSTANTIATE_TEST_SUITE_P(Zones, NpcShot,
                         ::testing::Values(ShotCase{"Head", kNpcHitLayer, 1},
                                           ShotCase{"Chest", kNpcHitLayer, 1},
                                           ShotCase{"Crate", 0, 0}));

TEST_F(NpcTest, NearestVisibleHostileIsTheTarget) {
  AI* mate = Figure("Companion", {0, 0, 0}, 1);
  Figure("Friend", {0, 0, 2}, 1);
  AI* hidden = Figure("Hidden", {3, 0, 0}, 2);
  Box("Wall", {1.5f, 1.5f, 0}, {0.3f, 3, 3});
  AI* visible = Figure("Visible", {0, 0, 8}, 2);
  Figure("Far", {0, 0, -60}, 2);
  Frames(1);
  EXPECT_FALSE(mate->CanSee(*hidden));
  // Friend at 2 m is of the same faction and Hidden at 3 m is behind the wall, so the search
  // passes over both and takes Visible at 8 m.
  EXPECT_EQ(mate->FindNearestTarget(), visible);
  registry->UnregisterNPC(visible);  // died
  // Far is still registered and hostile, but 60 m away behind the figure, so it is not chosen.
  EXPECT_EQ(mate->FindNearestTarget(), nullptr);
}

TEST_F(NpcTest, CompanionDiesAtZeroAndLeavesTheFight) {
  AI* mate = Figure("Companion", {0, 0, 0}, 1);
  auto* health = mate->gameObject()->AddComponent<CharacterDamage>();
  auto* gunner = mate->gameObject()->AddComponent<NPCAttack>();
  AI* enemy = Figure("Enemy", {0, 0, 6}, 2);
  Frames(1);
  ASSERT_EQ(enemy->FindNearestTarget(), mate);
  // 19 blows of 5 take 95 and leave 5; the twentieth lands exactly on zero, which already counts
  // as dead.
  for (int i = 0; i < 19; ++i) health->ApplyDamage(5, {}, {}, enemy->transform(), false, false);
  EXPECT_FALSE(health->dead);
  EXPECT_FLOAT_EQ(health->hitPoints, 5.0f);
  health->ApplyDamage(5, {}, {}, enemy->transform(), false, false);
  EXPECT_TRUE(health->dead);
  EXPECT_FALSE(mate->registered());
  EXPECT_FALSE(gunner->enabled());
  EXPECT_EQ(enemy->FindNearestTarget(), nullptr);
  // A blow on the dead is ignored: the count stays at 20.
  health->ApplyDamage(5, {}, {}, nullptr, false, false);
  EXPECT_EQ(health->hitsTaken(), 20);
}

}  // namespace
}  // namespace rl::test
