/*
 * Checks when a component's hooks run as its object is created, shown, hidden, enabled or stepped,
 * and how objects are found and placed in the hierarchy. A probe component appends hook names to
 * one journal shared by the whole process and counts its per-frame calls in its own fields. A test
 * builds objects, steps the world by hand and compares the journal with the exact order it
 * expects. The journal outlives a test, so the fixture empties it before the body runs.
 */
#include <gtest/gtest.h>

#include "probe.h"

namespace rl::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  World world;
};

TEST_F(Lifecycle, CreatedEnabledThenStartedBeforeFirstFrameUpdate) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  // Awake and OnEnable have already run inside AddComponent, whereas Start waits for the next
  // frame and comes before that frame's Update.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  EXPECT_EQ(p->updates, 0);
  world.Frame(1.0 / 60);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start"}));
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(p->lateUpdates, 1);
}

TEST_F(Lifecycle, HiddenObjectIsDisabledAndGetsNoFrames) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  auto* p = child->AddComponent<Probe>();
  world.Frame(1.0 / 60);
  Journal().clear();

  // The child's own active flag is untouched; it goes dark because its parent did, and its
  // component gets OnDisable just as if it had been hidden itself.
  parent->SetActive(false);
  EXPECT_FALSE(child->shownInScene());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.OnDisable"}));
  world.RunFor(1.0);
  EXPECT_EQ(p->updates, 1);
  int fixedBefore = p->fixedUpdates;
  world.RunFor(0.5);
  EXPECT_EQ(p->fixedUpdates, fixedBefore);

  parent->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
  world.Frame(1.0 / 60);
  EXPECT_EQ(p->updates, 2);  // Start does not run a second time
  EXPECT_EQ(Journal().back(), "p.OnEnable");
}

TEST_F(Lifecycle, ObjectCreatedHiddenAwakesOnlyWhenShown) {
  auto* go = GameObject::Create("late");
  // Hidden before the component is added, so even Awake is held back until the object is first
  // shown.
  go->SetActive(false);
  go->AddComponent<Probe>();
  world.Frame(1.0 / 60);
  EXPECT_TRUE(Journal().empty());
  go->SetActive(true);
  world.Frame(1.0 / 60);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
  Probe* p;
  {
    // The batch holds Awake back until the scope closes. Without it AddComponent would run Awake
    // and OnEnable at once, before set_enabled(false) could take effect.
    World::Batch batch(world);
    p = GameObject::Create("a")->AddComponent<Probe>();
    p->set_enabled(false);
  }
  world.RunFor(0.5);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake"}));
  EXPECT_EQ(p->updates, 0);
  p->set_enabled(true);
  world.Frame(1.0 / 60);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start"}));
  EXPECT_EQ(p->updates, 1);
}

TEST_F(Lifecycle, BatchAwakesAfterAuthoredFieldsAreSet) {
  {
    World::Batch batch(world);
    auto* a = GameObject::Create("a")->AddComponent<Probe>();
    // The label is part of what the probe writes, so "first.Awake" in the journal proves that
    // Awake ran after this assignment.
    a->label = "first";
    auto* b = GameObject::Create("b")->AddComponent<Probe>();
    b->label = "second";
    b->set_enabled(false);
    EXPECT_TRUE(Journal().empty());
  }
  EXPECT_EQ(Journal(), (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake"}));
  world.Frame(1.0 / 60);
  // The second probe is disabled, so it awakes with the batch but adds no Start after this one.
  EXPECT_EQ(Journal().back(), "first.Start");
}

TEST_F(Lifecycle, OnlyComponentsWithAHookAreWalked) {
  for (int i = 0; i < 10; ++i) GameObject::Create("q")->AddComponent<Quiet>();
  GameObject::Create("p")->AddComponent<Probe>();
  world.Frame(1.0 / 60);
  // The ten Quiet components override no frame hook and add nothing to the count; the 1 is the
  // Probe's Update.
  EXPECT_EQ(world.stats().updates, 1);
}

TEST_F(Lifecycle, FindByNamePathAndTag) {
  auto* canvas = GameObject::Create("Canvas");
  auto* bar = GameObject::Create("TopBar");
  bar->transform()->SetParent(canvas->transform());
  auto* gold = GameObject::Create("Gold");
  gold->transform()->SetParent(bar->transform());
  gold->set_tag("Coin");
  EXPECT_EQ(GameObject::Find("Gold"), gold);
  EXPECT_EQ(GameObject::Find("Canvas/TopBar/Gold"), gold);
  EXPECT_EQ(GameObject::FindFirstWithTag("Coin"), gold);
  EXPECT_EQ(gold->path(), "Canvas/TopBar/Gold");
  // Hiding the middle object is enough to take Gold out of the active searches, though Gold itself
  // was not switched off.
  bar->SetActive(false);
  EXPECT_EQ(GameObject::Find("Gold"), nullptr);  // only active objects are found by name
  EXPECT_EQ(GameObject::FindFirstWithTag("Coin"), nullptr);
  EXPECT_EQ(world.FindByPath("Canvas/TopBar/Gold"), gold);  // the driver also sees hidden ones
}

TEST_F(Lifecycle, TransformKeepsWorldPlacementWhenReparented) {
  auto* a = GameObject::Create("a");
  a->transform()->localPosition = {10, 0, 0};
  a->transform()->set_eulerAngles({0, 90, 0});
  auto* b = GameObject::Create("b");
  b->transform()->set_position({10, 0, 5});
  // The parent is moved and turned by 90 degrees, so b's local placement has to be recomputed for
  // its world position to stay at (10, 0, 5). Detaching must keep it in the same way.
  b->transform()->SetParent(a->transform());
  glm::vec3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  b->transform()->DetachFromParent();
  EXPECT_NEAR(b->transform()->position().z, 5, 1e-4);
  // Looking at a point puts it straight ahead.
  b->transform()->set_position({0, 0, 0});
  // From the origin, (3, 0, 4) has length 5, so the unit direction is (0.6, 0, 0.8).
  b->transform()->LookAt({3, 0, 4});
  glm::vec3 f = b->transform()->forward();
  EXPECT_NEAR(f.x, 0.6, 1e-4);
  EXPECT_NEAR(f.z, 0.8, 1e-4);
}

}  // namespace
}  // namespace rl::test
