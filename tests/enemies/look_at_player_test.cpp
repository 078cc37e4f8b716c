// The helping-hand zone on a figure: the prompt while the player stands in it, and the one run
// off to its point once the loader is nine-tenths full.
#include "enemies/look_at_player.h"
#include "enemy_fixture.h"
#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/ui.h"
#include "tasks/ui_helping_hand.h"

namespace rl::test {
namespace {

// Puts a player-tagged walker, a task canvas and a hostage figure with its help zone into one
// world. The tests steer by hand what play would change, the walker's position and the loader's
// fill, and read the prompt, canRun and the figure back after some frames.
class LookAtPlayerTest : public EnemyTest {
 protected:
  void SetUp() override {
    Build();
    // The batch stays open until SetUp returns, so the canvas, the walker and the figure are all
    // built and wired to one another inside it.
    World::Batch batch(world);
    GameObject* canvas = GameObject::Create("TaskCanvas");
    hand = canvas->AddComponent<UI_helpingHand>();
    GameObject* prompt = GameObject::Create("Help");
    prompt->transform()->SetParent(canvas->transform(), false);
    prompt->SetActive(false);
    hand->helpingHand = prompt->AddComponent<ui::Image>();
    GameObject* loader = GameObject::Create("Loader");
    loader->transform()->SetParent(canvas->transform(), false);
    hand->helping_Loader = loader->AddComponent<ui::Image>();
    hand->helping_Loader->set_fillAmount(0.0f);

    walker = GameObject::Create("Player_Controller");
    walker->set_tag("Player");
    // About 41 units from the zone at (10, 0, 10), so each test begins with the walker outside.
    walker->transform()->set_position({0, 1, -30});
    walker->AddComponent<CharacterController>();

    FigureBuild figure = BuildFigure(FigureKind::Hostage);
    figureRoot = figure.root;
    figureRoot->transform()->set_position({10, 0, 10});
    auto* agent = figureRoot->AddComponent<NavMeshAgent>();
    zone = GameObject::Create("HelpZone");
    zone->transform()->SetParent(figureRoot->transform(), false);
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {3, 2, 3};
    // With this centre the box runs from y 0 to 2 and 1.5 to each side of the figure, so the
    // walker's (10, 1, 10) is its very middle.
    box->center = {0, 1, 0};
    zone->AddComponent<MeshRenderer>()->mesh = MeshKind::Box;
    look = zone->AddComponent<LookAtPlayer>();
    look->ref_anim = figure.animator;
    look->ref_agent = agent;
    dest = GameObject::Create("RunTo");
    dest->transform()->set_position({10, 0, -10});
    look->ref_fakeDest = dest;
    look->destroyTime = 3.0f;
  }

  bool PromptShown() const { return hand->helpingHand->gameObject()->activeSelf(); }
  void Fill(float f) { hand->helping_Loader->set_fillAmount(f); }

  log::Capture quiet;  // the canvas has no label or bomb loader
  UI_helpingHand* hand = nullptr;
  GameObject* walker = nullptr;
  GameObject* figureRoot = nullptr;
  GameObject* zone = nullptr;
  GameObject* dest = nullptr;
  LookAtPlayer* look = nullptr;
};

TEST_F(LookAtPlayerTest, PromptShowsWhileThePlayerStandsInTheZone) {
  Frames(2);
  EXPECT_FALSE(PromptShown());
  walker->transform()->set_position({10, 1, 10});
  Frames(3);
  EXPECT_TRUE(PromptShown());
  walker->transform()->set_position({0, 1, -30});
  Frames(3);
  EXPECT_FALSE(PromptShown());
  // Standing in the zone with an empty loader is not enough to start the run.
  EXPECT_FALSE(look->canRun);
}

TEST_F(LookAtPlayerTest, FullEnoughLoaderSendsTheFigureRunningOnceAndRemovesItLater) {
  // This reference turns false once the figure is removed, which the raw figureRoot pointer cannot
  // show.
  Ref<GameObject> alive = figureRoot;
  Frames(2);
  walker->transform()->set_position({10, 1, 10});
  // 0.89 must fail and 0.9 itself must pass, so the limit counts as reached when met exactly.
  Fill(0.89f);
  Frames(10);
  EXPECT_FALSE(look->canRun) << "not yet nine-tenths";
  Fill(0.9f);
  Frames(2);
  ASSERT_TRUE(look->canRun);
  EXPECT_FALSE(zone->GetComponent<MeshRenderer>()->enabled()) << "its own mesh is hidden";
  Frames(2);
  EXPECT_EQ(look->ref_anim->currentStateName(), "Run");
  Seconds(1.0);
  // The run goes from z 10 towards z -10, so below 9 means more than a unit covered.
  EXPECT_LT(figureRoot->transform()->position().z, 9.0f) << "running to its point";

  // The start of the run hides this mesh. Showing it again makes it a detector: a second start,
  // with the walker still inside and the loader still full, would hide it once more.
  zone->GetComponent<MeshRenderer>()->set_enabled(true);
  Frames(10);
  EXPECT_TRUE(zone->GetComponent<MeshRenderer>()->enabled()) << "the run starts only once";
  Seconds(1.6);  // about 2.8 s since the run began
  EXPECT_TRUE(alive);
  // Takes the total to about 3.3 s, past the destroyTime of 3 s.
  Seconds(0.5);
  EXPECT_FALSE(alive) << "removed 3 s after the run began";
}

// The crate has a CharacterController and stands where the walker would, and the loader is full,
// so the missing Player tag is what holds the run back.
TEST_F(LookAtPlayerTest, OnlyThePlayersControllerStartsTheRun) {
  Frames(2);
  GameObject* other = nullptr;
  {
    World::Batch batch(world);
    other = GameObject::Create("Crate");
    other->transform()->set_position({10, 1, 10});
    other->AddComponent<CharacterController>();
  }
  Fill(1.0f);
  Frames(5);
  EXPECT_FALSE(look->canRun);
  EXPECT_FALSE(PromptShown()) << "its root is not tagged Player";
}

}  // namespace
}  // namespace rl::test
