// The two singletons and their holder object.
#include <algorithm>

#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core_fixture.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace rl::test {
namespace {

// Checks that Game_Controller and Game_Controls are created on demand, shared and replaced as
// scenes come and go. Instance() attaches a missing singleton to one object named
// "-SingletonManager", and Holders() counts the live objects of that name, so a duplicate holder
// shows up as a count above 1. A controller placed on another object takes over as the instance,
// and after its destruction the next Instance() goes back to the holder.
class SingletonTest : public CoreTest {
 protected:
  long Holders() const {
    auto live = world.LiveObjects();
    return std::count_if(live.begin(), live.end(),
                         [](GameObject* go) { return go->name() == "-SingletonManager"; });
  }
};

TEST_F(SingletonTest, InstanceTwiceGivesTheSameObjectOnOneHolder) {
  Game_Controller* first = Game_Controller::Instance();
  Game_Controller* second = Game_Controller::Instance();
  EXPECT_EQ(first, second);
  EXPECT_EQ(Holders(), 1);
  EXPECT_EQ(first->gameObject()->name(), "-SingletonManager");
  EXPECT_TRUE(first->gameObject()->survivesSceneLoads());
  // The other singleton lives on the same holder.
  EXPECT_EQ(Game_Controls::Instance()->gameObject(), first->gameObject());
  EXPECT_EQ(Holders(), 1);
}

TEST_F(SingletonTest, InstanceKeepsItsValuesAcrossSceneLoads) {
  Scenes::Register("Menu", [] { GameObject::Create("Canvas"); });
  Scenes::Register("Level", [] { GameObject::Create("World"); });
  world.LoadSceneNow(0);
  Game_Controller* gc = Game_Controller::Instance();
  gc->selected_Mission = 3;
  ASSERT_TRUE(Scenes::LoadScene("Level"));
  world.Frame(1.0 / 60);
  EXPECT_EQ(Scenes::Current().name, "Level");
  EXPECT_EQ(Game_Controller::Instance(), gc);
  EXPECT_EQ(gc->selected_Mission, 3);
  EXPECT_EQ(Holders(), 1);
}

TEST_F(SingletonTest, LastCreatedWinsEvenBeforeItsSceneHasAwoken) {
  Game_Controller* lazy = Game_Controller::Instance();
  Game_Controller* placed;
  {
    // The batch delays awakening until its closing brace. The check inside shows that construction
    // alone makes the placed controller the instance, and the one after the brace that awakening
    // does not hand the role back.
    World::Batch scene(world);
    placed = GameObject::Create("GameController")->AddComponent<Game_Controller>();
    EXPECT_EQ(Game_Controller::Instance(), placed);  // constructed, not yet awoken
  }
  EXPECT_NE(placed, lazy);
  EXPECT_EQ(Game_Controller::Instance(), placed);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedByAFreshOneOnTheHolder) {
  Game_Controller* placed = GameObject::Create("GameController")->AddComponent<Game_Controller>();
  placed->selected_Mission = 2;
  GameObject::Destroy(placed->gameObject());
  world.Frame(1.0 / 60);
  log::Capture capture;
  Game_Controller* fresh = Game_Controller::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameObject()->name(), "-SingletonManager");
  // A new controller starts at mission 1; a 2 here would be the destroyed one's value carried
  // over.
  EXPECT_EQ(fresh->selected_Mission, 1);
  EXPECT_TRUE(capture.Contains("Game_Controller"));
}

TEST_F(SingletonTest, InstantiateForcesCreation) {
  EXPECT_EQ(Holders(), 0);
  Game_Controls::Instantiate();
  EXPECT_EQ(Holders(), 1);
  EXPECT_NE(GameObject::Find("-SingletonManager")->GetComponent<Game_Controls>(), nullptr);
}

// The count is 1 before the wait and 2 after it. It is held by reference, so the caller's variable
// must outlive the routine.
Routine Wait(double seconds, int& steps) {
  ++steps;
  co_await WaitGameSeconds(seconds);
  ++steps;
}

TEST_F(SingletonTest, RoutineRunsToItsEndThenTheActionOnce) {
  int steps = 0, actions = 0;
  Game_Controller::RunRoutineThen(Wait(1.0, steps), [&] {
    EXPECT_EQ(steps, 2);
    ++actions;
  });
  EXPECT_EQ(steps, 1);
  // 0.9 s stops short of the 1 s wait and 0.2 s more passes it.
  world.RunFor(0.9);
  EXPECT_EQ(actions, 0);
  world.RunFor(0.2);
  EXPECT_EQ(actions, 1);
  world.RunFor(2.0);
  EXPECT_EQ(actions, 1);
}

}  // namespace
}  // namespace rl::test
