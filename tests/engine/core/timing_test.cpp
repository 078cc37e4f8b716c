/*
 * Checks how delayed calls, coroutine waits and physics steps follow game time and real time, with
 * frames stepped by hand so that the machine's speed plays no part. Calls made by name count pings
 * on one component, while a second one runs coroutines that record when they resumed. Both sit on
 * one object, so hiding or destroying it shows what ends with it. Checks stop a little before and
 * a little after a deadline, because waits end on frame boundaries.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/time.h"
#include "probe.h"

namespace rl::test {
namespace {

constexpr double kStep = 1.0 / 60;

/// Runs its routine and records how far it got and when.
class Waiter : public Component {
  RL_COMPONENT(Waiter)
 public:
  enum Kind { Scaled, Real, Frames };
  std::vector<double> resumedAtReal;
  bool finished = false;
  // The component holds one reference and a running Run holds another through its local copy, so a
  // count of 2 means one routine is still suspended.
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  Routine Run(Kind kind, double seconds) {
    auto keep = alive;  // its count tells whether the routine's frame still exists
    if (kind == Scaled) co_await WaitGameSeconds(seconds);
    if (kind == Real) co_await WaitRealSeconds(seconds);
    if (kind == Frames) co_await NextFrame();
    resumedAtReal.push_back(Time::realtime());
    finished = true;
  }
  Routine Inner() {
    co_await WaitGameSeconds(0.5);
    resumedAtReal.push_back(Time::realtime());
  }
  // Each Inner waits half a game second before Outer goes on, so the two run one after the other
  // and Outer finishes after about one second.
  Routine Outer() {
    co_await Inner();
    co_await Inner();
    finished = true;
  }
};

struct Timing : ::testing::Test {
  // Declared first so that the world exists before the initializers below create objects in it,
  // and is destroyed after the other members.
  World world;
  GameObject* go = GameObject::Create("timed");
  Probe* probe = go->AddComponent<Probe>();
  Waiter* waiter = go->AddComponent<Waiter>();
};

TEST_F(Timing, DelayedCallFiresAtItsDeadlineAndNotBefore) {
  probe->Invoke("Ping", 1.0);
  // The margins of 0.05 s on either side of the deadline are wider than one step of about 0.017 s,
  // so frame rounding cannot change the outcome.
  world.RunFor(0.95, kStep);
  EXPECT_EQ(probe->pings, 0);
  world.RunFor(0.1, kStep);
  EXPECT_EQ(probe->pings, 1);
  world.RunFor(2.0, kStep);
  EXPECT_EQ(probe->pings, 1);
}

struct ScaleCase {
  float scale;
  double realBefore, realAfter;  // not yet fired at realBefore, fired by realAfter
};

class TimeScale : public Timing, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScale, ScaledWaitsAndDelayedCallsFollowTheScale) {
  const ScaleCase c = GetParam();
  // At scale 0.5 one game second takes two real ones: 1.95 s gives 0.975 and nothing fires, 2.05 s
  // gives 1.025 and both do. At scale 0 game time stands still and neither fires.
  world.set_timeScale(c.scale);
  probe->Invoke("Ping", 1.0);
  waiter->StartRoutine(waiter->Run(Waiter::Scaled, 1.0));
  world.RunFor(c.realBefore, kStep);
  EXPECT_EQ(probe->pings, 0);
  EXPECT_FALSE(waiter->finished);
  world.RunFor(c.realAfter - c.realBefore, kStep);
  bool expectFired = c.scale > 0;
  EXPECT_EQ(probe->pings, expectFired ? 1 : 0);
  EXPECT_EQ(waiter->finished, expectFired);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         ::testing::Values(ScaleCase{1.0f, 0.95, 1.05}, ScaleCase{0.5f, 1.95, 2.05},
                                           ScaleCase{0.0f, 5.0, 10.0}));

TEST_F(Timing, RepeatingCallsStopWhileTheScaleIsZeroAndStretchAtHalf) {
  probe->InvokeRepeating("Ping", 0.5, 0.5);
  // Calls are due at 0.5 and 1.0 game seconds, so 1.02 s catches two of them.
  world.RunFor(1.02, kStep);
  EXPECT_EQ(probe->pings, 2);
  world.set_timeScale(0);
  world.RunFor(3.0, kStep);
  EXPECT_EQ(probe->pings, 2);
  world.set_timeScale(0.5f);
  // Game time goes from 1.02 to about 2.03, past the deadlines at 1.5 and 2.0, so two more calls
  // make four. The three seconds at scale zero added none.
  world.RunFor(2.02, kStep);  // one second of game time
  EXPECT_EQ(probe->pings, 4);
  probe->CancelInvoke("Ping");
  EXPECT_FALSE(probe->IsInvoking("Ping"));
  world.RunFor(3.0, kStep);
  EXPECT_EQ(probe->pings, 4);
}

TEST_F(Timing, RealTimeWaitsIgnoreTheScale) {
  world.set_timeScale(0);
  waiter->StartRoutine(waiter->Run(Waiter::Real, 1.0));
  world.RunFor(0.95, kStep);
  EXPECT_FALSE(waiter->finished);
  world.RunFor(0.1, kStep);
  EXPECT_TRUE(waiter->finished);
}

TEST_F(Timing, NextFrameResumesInTheFollowingFrameEvenAtScaleZero) {
  world.set_timeScale(0);
  waiter->StartRoutine(waiter->Run(Waiter::Frames, 0));
  // Starting the routine does not carry it past NextFrame; the frame below does, with no game time
  // passing.
  EXPECT_FALSE(waiter->finished);
  world.Frame(kStep);
  EXPECT_TRUE(waiter->finished);
}

TEST_F(Timing, AwaitedRoutinesRunInsideTheirCaller) {
  waiter->StartRoutine(waiter->Outer());
  world.RunFor(0.45, kStep);
  EXPECT_TRUE(waiter->resumedAtReal.empty());
  world.RunFor(0.6, kStep);
  ASSERT_EQ(waiter->resumedAtReal.size(), 2u);
  // The tolerance is just over one 1/60 s step, since each resume is rounded to a frame.
  EXPECT_NEAR(waiter->resumedAtReal[1] - waiter->resumedAtReal[0], 0.5, 0.02);
  EXPECT_TRUE(waiter->finished);
}

TEST_F(Timing, NoPhysicsStepsAtScaleZeroAndFiftyPerSecondAtOne) {
  world.RunFor(1.0, kStep);
  // Fifty steps a second means one every 0.02 s; one step of slack covers rounding where the
  // second ends.
  EXPECT_NEAR(probe->fixedUpdates, 50, 1);
  world.set_timeScale(0);
  int before = probe->fixedUpdates;
  world.RunFor(1.0, kStep);
  EXPECT_EQ(probe->fixedUpdates, before);
}

TEST_F(Timing, ASlowFrameIsCappedAndDoesNotSpiral) {
  // Game time takes at most a third of a second from this frame, while the real frame time still
  // reports the full five.
  world.Frame(5.0);
  EXPECT_FLOAT_EQ(Time::frameTime(), 1.0f / 3.0f);
  EXPECT_LE(world.stats().physicsSteps, World::kMaxPhysicsStepsPerFrame);
  EXPECT_FLOAT_EQ(Time::realFrameTime(), 5.0f);
}

TEST_F(Timing, RoutineEndsWithItsComponent) {
  waiter->StartRoutine(waiter->Run(Waiter::Scaled, 1.0));
  EXPECT_EQ(waiter->alive.use_count(), 2);
  // The copy keeps the counter readable after the component is gone. The count is now 3 and falls
  // to 1 when both the component and the routine's frame have released theirs.
  std::shared_ptr<int> alive = waiter->alive;
  GameObject::Destroy(waiter);
  world.Frame(kStep);
  EXPECT_EQ(alive.use_count(), 1);  // the routine's frame is gone with its locals
  world.RunFor(2.0, kStep);         // and nothing resumes into the dead component
}

TEST_F(Timing, HidingTheObjectEndsItsRoutinesButNotItsDelayedCalls) {
  waiter->StartRoutine(waiter->Run(Waiter::Scaled, 0.5));
  probe->Invoke("Ping", 0.5);
  go->SetActive(false);
  world.RunFor(1.0, kStep);
  EXPECT_FALSE(waiter->finished);
  // Back to the component's own reference: the routine was destroyed, not merely paused. The
  // delayed call, in contrast, still fires on the hidden object.
  EXPECT_EQ(waiter->alive.use_count(), 1);
  EXPECT_EQ(probe->pings, 1);
}

TEST_F(Timing, DelayedCallsOfADestroyedComponentDoNothing) {
  probe->Invoke("Ping", 0.5);
  // A Ref tests false once its target is destroyed, so it can be checked where the raw probe
  // pointer must no longer be used.
  Ref<Probe> ref(probe);
  GameObject::Destroy(go);
  world.RunFor(1.0, kStep);
  EXPECT_FALSE(ref);
}

TEST_F(Timing, UnknownOperationNameLogsAndDoesNothing) {
  log::Capture capture;
  probe->Invoke("NoSuchThing", 0.1);
  world.RunFor(0.5, kStep);
  EXPECT_TRUE(capture.Contains("NoSuchThing"));
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  // Ping takes no arguments, so a call with one value is refused and returns false without running
  // it.
  EXPECT_FALSE(probe->CallOperation("Ping", {Value(3)}));  // wrong argument count
  EXPECT_EQ(probe->pings, 0);
}

}  // namespace
}  // namespace rl::test
