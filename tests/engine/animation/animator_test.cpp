/*
 * Checks the state-machine animator by building figures in a simulated world, giving commands and
 * reading back state names, state clocks, bone poses and logged warnings. Play takes effect at
 * once, while triggers and bools are picked up when the world next steps, so the tests place their
 * Run calls with care. Poses are compared as snapshots, either with an earlier one of the same
 * figure or with a second figure that serves as a control. Warnings are counted by a log capture,
 * which has to exist before the calls it is meant to count.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/figures.h"
#include "platform/log.h"
#include "pose_probe.h"

namespace rl::test {
namespace {

// Run(kStep) is used below to mean a single frame, the least that lets a pending trigger or bool
// be taken.
constexpr double kStep = 1.0 / 60;
constexpr float kSame = 2e-3f;   // poses this close are the same pose
constexpr float kMoved = 0.05f;  // poses this far apart are visibly different

class AnimatorTest : public ::testing::Test {
 protected:
  FigureBuild Soldier() { return BuildFigure(FigureKind::Soldier); }
  void Run(double seconds) { world.RunFor(seconds, kStep); }
  // World height, so it includes whatever the parents contribute. The crossfade test reads
  // localPosition instead.
  static float HipsHeight(const FigureBuild& f) {
    return f.Part("Hips")->transform()->position().y;
  }
  // GoogleTest constructs a new fixture for each test, so a time scale or a figure from one test
  // does not reach the next. As a member, the world also outlives the FigureBuild locals of the
  // test body.
  World world;
};

class PlayEveryState : public AnimatorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayEveryState, ByNameAndByHashReachTheSamePose) {
  // The third figure gets no command and shows what the default state looks like at the same
  // moment.
  FigureBuild byName = Soldier(), byHash = Soldier(), idle = Soldier();
  Run(0.1);
  byName.animator->Play(GetParam());
  byHash.animator->Play(Animator::StringToHash(GetParam()));
  // Must stay well below 1.5 s: ReloadAssaultRifle is a once state that moves on to Idle1 soon
  // after that, and the name checks would then fail.
  Run(0.4);
  EXPECT_EQ(byName.animator->currentStateName(), GetParam());
  EXPECT_EQ(byHash.animator->currentStateName(), GetParam());
  EXPECT_TRUE(byHash.animator->GetCurrentAnimatorStateInfo().IsName(GetParam()));
  EXPECT_LT(PoseDistance(Snap(byName.root), Snap(byHash.root)), kSame);
  // Idle1 is the state a new soldier starts in, so its pose matches the control and cannot differ
  // by kMoved. The string_view makes this a comparison of text; two const char* would compare
  // addresses.
  if (std::string_view(GetParam()) != "Idle1") {
    EXPECT_GT(PoseDistance(Snap(byName.root), Snap(idle.root)), kMoved);
  }
}

INSTANTIATE_TEST_SUITE_P(SoldierStates, PlayEveryState,
                         ::testing::Values("WalkCarryRifle1", "RunCarryRifle", "ShotRifle1",
                                           "CrouchShot 0", "ReloadAssaultRifle", "Idle1", "Death1",
                                           "Death2"));

TEST_F(AnimatorTest, UnknownStateLogsOncePerNameAndKeepsThePose) {
  // The twin gets the same valid Play and the same running time but none of the bad calls made in
  // the loop, so any disturbance they cause shows up as a distance between the two.
  FigureBuild f = Soldier(), twin = Soldier();
  f.animator->Play("ShotRifle1");
  twin.animator->Play("ShotRifle1");
  Run(0.3);
  log::Capture capture;
  // Three rounds with two unknown states make six bad calls, yet two warnings are expected: one
  // for the name and one for the hash.
  for (int i = 0; i < 3; ++i) {
    f.animator->Play("Shoot");
    f.animator->Play(Animator::StringToHash("Nope"));
    Run(0.1);
  }
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
  EXPECT_TRUE(capture.Contains("\"Shoot\""));
  EXPECT_EQ(f.animator->currentStateName(), "ShotRifle1");
  EXPECT_LT(PoseDistance(Snap(f.root), Snap(twin.root)), kSame);
  // Another animator warns for itself.
  twin.animator->Play("Shoot");
  // The capture keeps counting from its start, so this is the earlier 2 plus 1. "Shoot" was
  // already reported by the other animator, which shows that the record of reported names is not
  // shared.
  EXPECT_EQ(capture.Count(log::Level::Warning), 3);
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnce) {
  FigureBuild f = Soldier();
  Run(0.2);
  f.animator->SetTrigger("canRun");
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");  // taken in the animator's frame
  Run(kStep);
  EXPECT_EQ(f.animator->currentStateName(), "RunCarryRifle");
  // Back in the state from which canRun was taken before. If the trigger were still set, the half
  // second that follows would carry the figure to RunCarryRifle again.
  f.animator->Play("Idle1");
  Run(0.5);
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");  // spent: no second transition
}

TEST_F(AnimatorTest, TriggerIntoThePlayingStateIsSpentWithoutRestarting) {
  FigureBuild f = Soldier();
  f.animator->Play("RunCarryRifle");
  Run(0.3);
  float before = f.animator->GetCurrentAnimatorStateInfo().normalizedTime;
  f.animator->SetTrigger("canRun");
  Run(kStep);
  // A restart would drop the clock to about one frame's worth, far below the value reached after
  // 0.3 s.
  EXPECT_GT(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
  // Leaving by hand for Idle1 proves the trigger was used up: a leftover canRun would pull the
  // figure back to RunCarryRifle.
  f.animator->Play("Idle1");
  Run(0.2);
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTransition) {
  FigureBuild f = Soldier();
  f.animator->SetTrigger("canFire_Stand");
  // No frame may run between setting and resetting, or the transition would already have been
  // taken.
  f.animator->ResetTrigger("canFire_Stand");
  Run(0.3);
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndResumesWhenEnabled) {
  FigureBuild f = Soldier();
  f.animator->Play("RunCarryRifle");
  Run(0.2);
  PoseSnapshot held = Snap(f.root);
  f.animator->set_enabled(false);
  // Set while disabled, the trigger stays pending. It is not acted on during the next second, but
  // it is taken once the animator is enabled again.
  f.animator->SetTrigger("canFire_Stand");
  Run(1.0);
  // Much tighter than kSame, because nothing should write to the bones at all while the animator
  // is off.
  EXPECT_LT(PoseDistance(Snap(f.root), held), 1e-6f);
  EXPECT_EQ(f.animator->currentStateName(), "RunCarryRifle");
  f.animator->set_enabled(true);
  Run(0.3);
  EXPECT_EQ(f.animator->currentStateName(), "ShotRifle1");
  EXPECT_GT(PoseDistance(Snap(f.root), held), kMoved);
}

class DeathState : public AnimatorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeathState, EndsHeldAtItsLastPose) {
  FigureBuild f = Soldier();
  Run(0.1);
  f.animator->Play(GetParam());
  // Can be read without running a frame because Play switches state immediately. The length taken
  // here sets the timing below, so the test follows the clip if its duration changes.
  AnimatorStateInfo info = f.animator->GetCurrentAnimatorStateInfo();
  EXPECT_FALSE(info.loop);
  Run(info.length * 0.5);
  EXPECT_LT(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
  EXPECT_GT(HipsHeight(f), 0.3f);  // still falling
  // Together the two runs last the clip's length plus 0.1 s. A 1.2 s clip, for instance, is
  // checked at 0.6 s and then at 1.3 s, just past its end.
  Run(info.length * 0.5 + 0.1);
  EXPECT_GE(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
  PoseSnapshot end = Snap(f.root);
  EXPECT_LT(HipsHeight(f), 0.2f);  // lying on the ground
  Run(3.0);                        // a looping clip would have stood up again by now
  EXPECT_LT(PoseDistance(Snap(f.root), end), 1e-6f);
  EXPECT_EQ(f.animator->currentStateName(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Deaths, DeathState,
                         ::testing::Values("Death1", "Death2", "death", "DeathSpinLeft",
                                           "DeathSpinRight"));

TEST_F(AnimatorTest, OnceStatesWithAFollowerGoOnToIt) {
  FigureBuild f = Soldier();
  f.animator->Play("ReloadAssaultRifle");
  Run(1.5);
  EXPECT_EQ(f.animator->currentStateName(), "ReloadAssaultRifle");
  // Brackets the end of the reload: still playing at 1.5 s, already in the follower at 1.7 s.
  Run(0.2);
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");
}

TEST_F(AnimatorTest, GetUpBoolsLeadToTheirGetUpState) {
  FigureBuild back = Soldier(), belly = Soldier();
  back.animator->Play("Death1");
  belly.animator->Play("Death2");
  Run(2.0);
  back.animator->SetBool("GetUpFromBack", true);
  belly.animator->SetBool("GetUpFromBelly", true);
  EXPECT_TRUE(back.animator->GetBool("GetUpFromBack"));
  // One frame is enough for both bools to be seen, as with triggers.
  Run(kStep);
  EXPECT_EQ(back.animator->currentStateName(), "StandUpFromBack");
  EXPECT_EQ(belly.animator->currentStateName(), "StandUpFromBelly");
  // Cleared while the get-up states are still playing, so the bools are down before the figures
  // are back in Idle1.
  back.animator->SetBool("GetUpFromBack", false);
  belly.animator->SetBool("GetUpFromBelly", false);
  Run(2.2);
  EXPECT_EQ(back.animator->currentStateName(), "Idle1");
  EXPECT_GT(HipsHeight(back), 0.9f);
  EXPECT_GT(HipsHeight(belly), 0.9f);
}

TEST_F(AnimatorTest, PlayCrossfadesThenSettlesOnTheNewPose) {
  FigureBuild f = Soldier();
  Run(0.5);
  float standing = f.Part("Hips")->transform()->localPosition.y;
  f.animator->Play("CrouchShot 0");
  // Three frames are 0.05 s, which must fall inside the fade, and the later 0.3 s must take it
  // past its end. A fade shorter than 0.05 s or longer than 0.35 s would break this test.
  Run(kStep * 3);
  EXPECT_TRUE(f.animator->IsInTransition());
  float mid = f.Part("Hips")->transform()->localPosition.y;
  Run(0.3);
  EXPECT_FALSE(f.animator->IsInTransition());
  float kneeling = f.Part("Hips")->transform()->localPosition.y;
  EXPECT_LT(kneeling, standing - 0.3f);
  // With the hips at 1.0 standing and 0.6 kneeling, mid has to lie between 0.61 and 0.99, which
  // rules out both a hard cut and a fade that has not begun.
  EXPECT_LT(mid, standing - 0.01f);
  EXPECT_GT(mid, kneeling + 0.01f);
}

TEST_F(AnimatorTest, PlayingThePlayingStateKeepsItsTimeUnlessTold) {
  FigureBuild f = Soldier();
  f.animator->Play("WalkCarryRifle1");
  Run(0.5);
  float t = f.animator->GetCurrentAnimatorStateInfo().normalizedTime;
  f.animator->Play("WalkCarryRifle1");
  EXPECT_FLOAT_EQ(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, t);
  // Passing a start time explicitly is what forces a restart; the call without it leaves the clock
  // alone.
  f.animator->Play("WalkCarryRifle1", 0, 0.0f);
  EXPECT_FLOAT_EQ(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, OtherLayersThanTheFirstAreRefused) {
  FigureBuild f = Soldier();
  log::Capture capture;
  // The refused call leaves the figure in its default state and logs one warning. The same call on
  // layer 0 then works.
  f.animator->Play("RunCarryRifle", 1);
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  f.animator->Play("RunCarryRifle", 0);
  EXPECT_EQ(f.animator->currentStateName(), "RunCarryRifle");
  EXPECT_FALSE(f.animator->HasState(1, Animator::StringToHash("Idle1")));
  // HasState accepts -1 as a layer and still finds the state, while layer 1 finds nothing.
  EXPECT_TRUE(f.animator->HasState(-1, Animator::StringToHash("Idle1")));
}

TEST_F(AnimatorTest, HumanoidBonesAreTheNamedParts) {
  FigureBuild f = Soldier();
  ASSERT_TRUE(f.animator->isHuman());
  for (HumanBodyBones bone :
       {HumanBodyBones::Hips, HumanBodyBones::Head, HumanBodyBones::LeftToes,
        HumanBodyBones::RightToes, HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot,
        HumanBodyBones::Chest, HumanBodyBones::LeftHand, HumanBodyBones::RightUpperLeg}) {
    Transform* t = f.animator->GetBoneTransform(bone);
    // Asserted rather than expected, since the next lines dereference the pointer.
    ASSERT_NE(t, nullptr) << HumanBoneName(bone);
    EXPECT_EQ(t->gameObject()->name(), HumanBoneName(bone));
    // Ties the bone to this figure, not just to some object with the right name.
    EXPECT_EQ(t->root(), f.root->transform());
  }
  // The figure has no shoulder bones.
  EXPECT_EQ(f.animator->GetBoneTransform(HumanBodyBones::LeftShoulder), nullptr);
  // The feet are where a ragdoll expects them: below the head, the toes ahead of the feet.
  Run(kStep);
  glm::vec3 head = f.animator->GetBoneTransform(HumanBodyBones::Head)->position();
  glm::vec3 foot = f.animator->GetBoneTransform(HumanBodyBones::LeftFoot)->position();
  glm::vec3 toes = f.animator->GetBoneTransform(HumanBodyBones::LeftToes)->position();
  EXPECT_GT(head.y, 1.5f);
  EXPECT_LT(foot.y, 0.1f);
  EXPECT_GT(toes.z, foot.z);
}

TEST_F(AnimatorTest, ADoorHasNoBones) {
  FigureBuild door = BuildFigure(FigureKind::Door);
  ASSERT_NE(door.animator, nullptr);
  EXPECT_FALSE(door.animator->isHuman());
  EXPECT_EQ(door.animator->GetBoneTransform(HumanBodyBones::Hips), nullptr);
  EXPECT_EQ(door.animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesPoseTimeAndTransitions) {
  FigureBuild f = Soldier();
  f.animator->Play("RunCarryRifle");
  Run(0.3);
  world.set_timeScale(0.0f);
  // One frame at scale zero passes before the snapshot, so the reference pose and clock are taken
  // from the already frozen world.
  Run(kStep);
  PoseSnapshot frozen = Snap(f.root);
  float t = f.animator->GetCurrentAnimatorStateInfo().normalizedTime;
  f.animator->SetTrigger("canFire_Stand");
  Run(1.0);
  EXPECT_LT(PoseDistance(Snap(f.root), frozen), 1e-6f);
  EXPECT_FLOAT_EQ(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, t);
  EXPECT_EQ(f.animator->currentStateName(), "RunCarryRifle");
  world.set_timeScale(1.0f);
  Run(0.3);
  EXPECT_EQ(f.animator->currentStateName(), "ShotRifle1");
}

TEST_F(AnimatorTest, SpeedScalesTheStateClock) {
  FigureBuild normal = Soldier(), fast = Soldier();
  fast.animator->speed = 2.0f;
  normal.animator->Play("WalkCarryRifle1");
  fast.animator->Play("WalkCarryRifle1");
  Run(0.3);
  // Both clocks cover the same 0.3 s of world time, so the fast one counts 0.6 s. On a 1 s clip
  // that is 0.6 against 0.3.
  EXPECT_NEAR(fast.animator->GetCurrentAnimatorStateInfo().normalizedTime,
              2.0f * normal.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1e-3f);
}

TEST_F(AnimatorTest, HiddenFigureDoesNotAdvance) {
  FigureBuild f = Soldier();
  f.animator->Play("WalkCarryRifle1");
  Run(0.2);
  float t = f.animator->GetCurrentAnimatorStateInfo().normalizedTime;
  f.root->SetActive(false);
  Run(1.0);
  EXPECT_FLOAT_EQ(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, t);
  f.root->SetActive(true);
  Run(0.2);
  // The clock has to pick up from t and gain more than 0.1 of the clip in 0.2 s. Had the hidden
  // second counted, the check before this one would have failed.
  EXPECT_GT(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, t + 0.1f);
}

TEST_F(AnimatorTest, UnknownParametersLogOnceAndChangeNothing) {
  FigureBuild f = Soldier();
  log::Capture capture;
  f.animator->SetTrigger("canFly");
  f.animator->SetTrigger("canFly");
  f.animator->SetBool("isFlying", true);
  EXPECT_FALSE(f.animator->GetBool("isFlying"));
  Run(0.2);
  // Four calls use two unknown names, and each name is reported once. GetBool adds no warning of
  // its own and returns false even though SetBool had just passed true.
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");
}

}  // namespace
}  // namespace rl::test
