/*
 * Checks how the input component turns touch and button state into look and move values, and how a
 * hook slot lets go of its handler along with the handler's owner. The tests bind hooks before
 * they add the component, so its start calls find a handler. Each stepped frame rebuilds the look
 * values from the drag hook, and feeders then add their share on top.
 */
#include <optional>
#include <string>

#include "kit/fps/input_control.h"
#include "kit_fixture.h"
#include "platform/rendering.h"

namespace rl::test {
namespace {

using InputTest = KitTest;

TEST_F(InputTest, StartMakesTheLookAreaThenRegisters) {
  std::vector<std::string> calls;
  ScreenRect area;
  KitHooks::Get().createLookArea.Bind([&](const ScreenRect& r) {
    area = r;
    calls.push_back("area");
  });
  KitHooks::Get().inputStarted.Bind([&](InputControl&) { calls.push_back("register"); });
  Camera::set_screenSize({1000, 500});
  GameObject::Create("Input")->AddComponent<InputControl>();
  Frames(1);
  Camera::set_screenSize({1280, 720});
  EXPECT_EQ(calls, (std::vector<std::string>{"area", "register"}));
  // The left edge is a sum of fractions of the width: 0.04 + 0.0667 + 0.1429 + 0.1 = 0.3495, so
  // 349.5 of 1000. The width stays the full 1000, so the area runs past the right edge of the
  // screen.
  EXPECT_NEAR(area.x, 1000.0f * (1.0f / 25 + 1.0f / 15 + 1.0f / 7 + 1.0f / 10), 1e-3f);
  EXPECT_NEAR(area.x, 349.5f, 0.1f);
  EXPECT_FLOAT_EQ(area.y, 0.0f);
  EXPECT_FLOAT_EQ(area.width, 1000.0f);
  EXPECT_FLOAT_EQ(area.height, 500.0f);
}

TEST_F(InputTest, LookStepTurnsTheDragUpwardsAndFollowsTheTouchSwitch) {
  std::optional<glm::vec2> drag = glm::vec2(3.0f, 4.0f);
  // Captured by reference, so assigning drag between frames changes what the next look step reads.
  KitHooks::Get().lookDrag.Bind([&drag] { return drag; });
  auto* in = GameObject::Create("Input")->AddComponent<InputControl>();
  Frames(1);
  EXPECT_FLOAT_EQ(in->lookX, 3.0f);
  EXPECT_FLOAT_EQ(in->lookY, -4.0f);
  // No drag must give zero; keeping the last step would leave the view turning after the touch
  // ends.
  drag = std::nullopt;
  Frames(1);
  EXPECT_FLOAT_EQ(in->lookX, 0.0f);
  EXPECT_FLOAT_EQ(in->lookY, 0.0f);
}

class CountingFeeder : public Component, public InputFeeder {
  RL_COMPONENT(CountingFeeder)
 public:
  int fed = 0;
  void Feed(InputControl& in) override {
    ++fed;
    in.lookX += 2.0f;  // added on top of the touch drag
  }
};

TEST_F(InputTest, FeedersRunOnceAFrameAfterTheLookStepAndLeaveWithTheirOwner) {
  KitHooks::Get().lookDrag.Bind([] { return std::optional<glm::vec2>(glm::vec2(1.0f, 0.0f)); });
  auto* in = GameObject::Create("Input")->AddComponent<InputControl>();
  GameObject* pad = GameObject::Create("Pad");
  auto* feeder = pad->AddComponent<CountingFeeder>();
  in->AddFeeder(feeder, feeder);
  Frames(1);
  in->Refresh();  // a second reader in the same frame
  EXPECT_EQ(feeder->fed, 1);
  // 1 from the drag plus 2 from one feed; a repeated feed on top would give 5.
  EXPECT_FLOAT_EQ(in->lookX, 3.0f);
  GameObject::Destroy(pad);
  Frames(2);
  EXPECT_FLOAT_EQ(in->lookX, 1.0f);
}

TEST_F(InputTest, MoveAxesFromHoldsOrTheAnalogStick) {
  auto* in = GameObject::Create("Input")->AddComponent<InputControl>();
  in->forwardHold = true;
  in->leftHold = true;
  EXPECT_EQ(in->MoveAxes(), glm::vec2(-1.0f, 1.0f));
  in->backHold = true;  // forward and back together cancel
  EXPECT_EQ(in->MoveAxes(), glm::vec2(-1.0f, 0.0f));
  // A deflected stick replaces the holds instead of adding to them: the flags still set would give
  // (-1, 0).
  in->moveAnalog = {0.5f, -0.25f};
  EXPECT_EQ(in->MoveAxes(), glm::vec2(0.5f, -0.25f));
}

TEST(HookSlotTest, AnOwnedSlotEmptiesWithItsOwner) {
  World world;
  GameObject* owner = GameObject::Create("Panel");
  HookSlot<int(int)> slot;
  slot.Bind([](int x) { return x * 2; }, owner);
  EXPECT_EQ(slot.CallOr(-1, 4), 8);
  GameObject::Destroy(owner);
  world.Frame(kFrame);
  EXPECT_FALSE(slot.bound());
  EXPECT_EQ(slot.CallOr(-1, 4), -1);

  HookSlot<void()> other;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  int calls = 0;
  other.Bind([&calls] { ++calls; }, b);
  other.UnbindOwner(a);  // not the one that filled it
  other();
  EXPECT_EQ(calls, 1);
  other.UnbindOwner(b);
  // Calling an emptied void slot does nothing, so the count stays at 1.
  other();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace rl::test
