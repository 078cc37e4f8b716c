/*
 * Checks the legacy Animation component, which plays clips by name without a state machine, mostly
 * on the Creature figure. Clips are started by Play, by CrossFade or automatically on the first
 * frame, and the tests then run the world and compare poses, clip names and the playing flag.
 * Several figures often share one world so that they see the same elapsed time and can be compared
 * directly. Whether a clip ends depends on the clip itself unless the component's wrap mode
 * overrides it.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/figures.h"
#include "platform/log.h"
#include "pose_probe.h"

namespace rl::test {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr float kSame = 2e-3f;
constexpr float kMoved = 0.05f;

class LegacyAnimation : public ::testing::Test {
 protected:
  FigureBuild Creature() { return BuildFigure(FigureKind::Creature); }
  void Run(double seconds) { world.RunFor(seconds, kStep); }
  World world;
};

TEST_F(LegacyAnimation, DefaultClipPlaysFromTheFirstFrame) {
  FigureBuild f = Creature(), still = Creature();
  ASSERT_NE(f.animation, nullptr);
  // Has to be set before the first frame runs, since that is when automatic play begins.
  still.animation->playAutomatically = false;
  PoseSnapshot rest = Snap(f.root);
  Run(0.4);
  EXPECT_TRUE(f.animation->IsPlaying("swim idle"));
  EXPECT_GT(PoseDistance(Snap(f.root), rest), kMoved);
  EXPECT_FALSE(still.animation->isPlaying());
  // The snapshot came from the other figure, but both are built alike and neither had moved when
  // it was taken.
  EXPECT_LT(PoseDistance(Snap(still.root), rest), 1e-6f);
}

TEST_F(LegacyAnimation, CrossFadeBlendsThenSettlesOnTheClip) {
  // Three figures on the same clock: one fading, one cutting straight to the new clip, and one
  // left on the old clip. The last two are the ends the blend must lie between.
  FigureBuild faded = Creature(), cut = Creature(), swimming = Creature();
  Run(0.5);
  faded.animation->CrossFade("death", 0.5f);
  cut.animation->Play("death");
  Run(0.25);
  // Half-way through the fade the pose is neither the old clip nor the new one.
  EXPECT_GT(PoseDistance(Snap(faded.root), Snap(cut.root)), kMoved);
  EXPECT_GT(PoseDistance(Snap(faded.root), Snap(swimming.root)), kMoved);
  EXPECT_TRUE(faded.animation->IsPlaying("death"));
  Run(2.5);  // past the fade and the clip's end
  EXPECT_LT(PoseDistance(Snap(faded.root), Snap(cut.root)), kSame);
  EXPECT_FALSE(faded.animation->isPlaying());  // "death" plays once
  PoseSnapshot end = Snap(faded.root);
  Run(1.0);
  EXPECT_LT(PoseDistance(Snap(faded.root), end), 1e-6f);
  // The clip's name is still reported after playback has ended.
  EXPECT_EQ(faded.animation->currentClip(), "death");
}

struct WrapCase {
  WrapMode mode;
  const char* clip;
  bool playingAfter;  // after well over one length of the clip
};

class Wrap : public LegacyAnimation, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrap, WrapModeDecidesWhetherAClipEnds) {
  FigureBuild f = Creature();
  f.animation->wrapMode = GetParam().mode;
  // The first frame starts "swim idle" automatically. For the rows that use that clip, the Play
  // below therefore meets a clip that is already running and leaves its time alone.
  Run(kStep);
  f.animation->Play(GetParam().clip);
  Run(2.6);
  EXPECT_EQ(f.animation->isPlaying(), GetParam().playingAfter);
  PoseSnapshot before = Snap(f.root);
  Run(0.3);
  float moved = PoseDistance(Snap(f.root), before);
  if (GetParam().playingAfter)
    EXPECT_GT(moved, 0.01f);
  else
    EXPECT_LT(moved, 1e-6f);
}

// Default leaves the choice to the clip: "swim idle" repeats and "death" ends. The last two rows
// force the opposite on the same clips.
INSTANTIATE_TEST_SUITE_P(Modes, Wrap,
                         ::testing::Values(WrapCase{WrapMode::Default, "swim idle", true},
                                           WrapCase{WrapMode::Default, "death", false},
                                           WrapCase{WrapMode::Loop, "death", true},
                                           WrapCase{WrapMode::Once, "swim idle", false}));

TEST_F(LegacyAnimation, UnknownClipLogsOnceAndKeepsPlaying) {
  FigureBuild f = Creature();
  Run(0.2);
  log::Capture capture;
  // "swim" is the beginning of "swim idle", so this also shows that names must match in full. Play
  // and CrossFade share one warning for the same unknown name.
  EXPECT_FALSE(f.animation->Play("swim"));
  EXPECT_FALSE(f.animation->CrossFade("swim", 0.2f));
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_TRUE(f.animation->IsPlaying("swim idle"));
}

TEST_F(LegacyAnimation, PlayingThePlayingClipKeepsItsTime) {
  FigureBuild f = Creature();
  f.animation->Play("attack");
  Run(0.3);
  float t = f.animation->normalizedTime();
  EXPECT_TRUE(f.animation->Play("attack"));
  Run(kStep);
  // After a single frame, a restarted clip would be far behind the t reached in 0.3 s.
  EXPECT_GT(f.animation->normalizedTime(), t);
}

TEST_F(LegacyAnimation, StopHoldsThePoseAndTimeScaleZeroFreezes) {
  FigureBuild stopped = Creature(), paused = Creature();
  stopped.animation->Play("attack");
  paused.animation->Play("attack");
  Run(0.2);
  stopped.animation->Stop();
  PoseSnapshot held = Snap(stopped.root);
  Run(0.3);
  EXPECT_FALSE(stopped.animation->isPlaying());
  EXPECT_LT(PoseDistance(Snap(stopped.root), held), 1e-6f);

  world.set_timeScale(0.0f);
  // One frame at scale zero before the snapshot, so that the reference pose is already the frozen
  // one.
  Run(kStep);
  PoseSnapshot frozen = Snap(paused.root);
  Run(0.5);
  EXPECT_LT(PoseDistance(Snap(paused.root), frozen), 1e-6f);
  // Unlike Stop, a zero time scale leaves the clip marked as playing.
  EXPECT_TRUE(paused.animation->isPlaying());
}

TEST_F(LegacyAnimation, RiderRidesThenRunsOff) {
  FigureBuild rider = BuildFigure(FigureKind::Rider);
  ASSERT_NE(rider.animation, nullptr);
  Run(0.3);
  EXPECT_TRUE(rider.animation->IsPlaying("ride"));
  float seated = rider.Part("Hips")->transform()->position().y;
  EXPECT_TRUE(rider.animation->Play("run"));
  Run(0.3);
  EXPECT_TRUE(rider.animation->IsPlaying("run"));
  // Getting off the seat has to raise the hips by more than 0.3, so a rider that switched clips
  // but kept its seated pose would fail.
  EXPECT_GT(rider.Part("Hips")->transform()->position().y, seated + 0.3f);
}

}  // namespace
}  // namespace rl::test
