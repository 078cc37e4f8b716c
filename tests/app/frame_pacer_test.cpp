// The windowed game's frame rate: the display's refresh by default, what the player asks for,
// slower without the focus; and a schedule that neither hurries after a late frame nor drifts.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame_pacer.h"
#include "app/options.h"

namespace rl {
namespace {

TEST(FrameRate, ChosenFromTheRequestTheDisplayAndTheFocus) {
  struct Case {
    std::optional<int> requested;
    int refresh;
    bool focused, slow;
    int fps;
    bool still = false;
  } cases[] = {
      {std::nullopt, 0, true, true, 60},     // display says nothing: 60
      {std::nullopt, 144, true, true, 144},  // the display's rate
      {30, 144, true, true, 30},             // the player's cap wins
      {0, 60, true, true, 0},                // unlimited
      {std::nullopt, 60, false, true, kUnfocusedFrameRate},
      {0, 60, false, true, kUnfocusedFrameRate},  // even unlimited slows in the background
      {10, 60, false, true, 10},                  // never faster than asked
      {std::nullopt, 60, false, false, 60},       // the player wants it to keep going
      {std::nullopt, 144, true, true, kStillFrameRate, true},  // a menu or the pause panel
      {std::nullopt, 20, true, true, 20, true},                // never above the display
      {120, 60, true, true, 120, true},                        // the player's cap wins here too
      {std::nullopt, 60, false, true, kUnfocusedFrameRate, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseFrameRate({c.requested, c.refresh, c.focused, c.slow, c.still}), c.fps)
        << c.refresh << " Hz, focused " << c.focused << ", slow " << c.slow << ", still "
        << c.still;
  }
}

TEST(CoreBudget, StillScreensSlowDownToFitACoreAndAHalf) {
  CoreBudget fresh;
  EXPECT_EQ(fresh.Limit(30), 30) << "nothing measured yet";
  struct Case {
    double cpuPerFrame;
    int asked, fps;
  } cases[] = {
      {0.010, 30, 30},                  // cheap frames: the rate asked for
      {0.050, 30, 30},                  // 1.5 cores exactly
      {0.066, 30, 22},                  // a software rasteriser's full-screen menu
      {0.066, 15, 15},                  // never above what was asked
      {0.500, 30, kMinStillFrameRate},  // never below the floor
      {0.500, 5, 5},                    // nor above a lower rate asked for
      {0.066, 0, 0},                    // unlimited stays unlimited
  };
  for (const Case& c : cases) {
    CoreBudget b;
    for (int i = 0; i < 40; ++i) b.AddFrame(c.cpuPerFrame);
    EXPECT_EQ(b.Limit(c.asked), c.fps) << c.cpuPerFrame << " s a frame, " << c.asked << " asked";
    EXPECT_LE(b.Limit(c.asked) * c.cpuPerFrame, std::max(kStillCoreBudget, kMinStillFrameRate * c.cpuPerFrame) + 1e-9);
  }
  // One slow frame (a scene loading) moves the rate a little, and it comes back.
  CoreBudget b;
  for (int i = 0; i < 40; ++i) b.AddFrame(0.010);
  b.AddFrame(0.400);
  EXPECT_LT(b.Limit(30), 30);
  for (int i = 0; i < 20; ++i) b.AddFrame(0.010);
  EXPECT_EQ(b.Limit(30), 30);
}

TEST(CoreBudget, TheProcessClockCountsWork) {
  const double before = ProcessCpuSeconds();
  volatile double x = 0.0;
  for (int i = 0; i < 20'000'000; ++i) x = x + 1e-9 * i;
  EXPECT_GT(ProcessCpuSeconds(), before);
}

TEST(FramePacer, KeepsTheScheduleAndRestartsItAfterALongStall) {
  using namespace std::chrono;
  using Clock = FramePacer::Clock;
  const Clock::time_point t0{};
  const auto period = duration_cast<Clock::duration>(duration<double>(1.0 / 50));
  // On time or a little late: the next frame is one period after the last one was due.
  EXPECT_EQ(FramePacer::NextDue(t0, t0 + milliseconds(5), 50), t0 + period);
  EXPECT_EQ(FramePacer::NextDue(t0, t0 + milliseconds(30), 50), t0 + period);
  // Two periods behind: no burst of frames to catch up, the schedule starts from now.
  EXPECT_EQ(FramePacer::NextDue(t0, t0 + milliseconds(100), 50), t0 + milliseconds(100));
  // Unlimited: due at once.
  EXPECT_EQ(FramePacer::NextDue(t0, t0 + milliseconds(1), 0), t0 + milliseconds(1));
}

TEST(FramePacer, SleepsOutTheFrame) {
  FramePacer pacer;
  const auto start = FramePacer::Clock::now();
  for (int i = 0; i < 6; ++i) pacer.Wait(100);  // the first frame is due at once
  EXPECT_GE(FramePacer::Clock::now() - start, std::chrono::milliseconds(50));
}

TEST(FramePacer, TheCapIsAnOption) {
  std::string error;
  auto o = ParseOptions({"--fps-cap", "0"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->fpsCap, 0);
  EXPECT_FALSE(ParseOptions({}, error)->fpsCap);
  EXPECT_FALSE(ParseOptions({"--fps-cap", "-5"}, error));
  EXPECT_NE(error.find("--fps-cap"), std::string::npos);
}

}  // namespace
}  // namespace rl
