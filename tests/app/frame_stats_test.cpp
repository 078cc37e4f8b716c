// The figures --stats prints: percentiles, the hitch count that leaves out the first second,
// phase means and the slowest frames with their phases.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rl {
namespace {

FramePhaseTimes Phases(double update, double present) {
  FramePhaseTimes p;
  p[FramePhase::Update] = update;
  p[FramePhase::Present] = present;
  return p;
}

TEST(FrameReport, PercentilesHitchesAndSlowFrames) {
  FrameReport r;
  RenderStats render;
  render.draw_calls = 12;
  render.triangles = 3400;
  // A 120 ms first frame (start-up), then 99 frames of 10 ms and one of 80 ms late in the run.
  r.Add(120.0, Phases(100.0, 20.0), &render);
  for (int i = 0; i < 99; ++i) r.Add(10.0, Phases(2.0, 8.0), &render);
  r.Add(80.0, Phases(1.0, 79.0), &render);

  EXPECT_EQ(r.frames(), 101);
  EXPECT_DOUBLE_EQ(r.Percentile(50), 10.0);
  EXPECT_DOUBLE_EQ(r.Percentile(99), 80.0);
  EXPECT_DOUBLE_EQ(r.Percentile(100), 120.0);
  EXPECT_DOUBLE_EQ(r.MaxMs(), 120.0);
  EXPECT_EQ(r.FramesOver(50.0), 1) << "the start-up frame lies in the first second";

  std::ostringstream out;
  r.Print(out);
  const std::string text = out.str();
  EXPECT_NE(text.find("101 frames"), std::string::npos) << text;
  EXPECT_NE(text.find("frames over 50 ms after the first second: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("draw calls 12"), std::string::npos) << text;
  EXPECT_NE(text.find("triangles 3400"), std::string::npos) << text;
  EXPECT_NE(text.find("peak memory"), std::string::npos) << text;
  // The slowest frames come first, each with where its time went.
  const auto first = text.find("slow frame at 0.00 s: 120.00 ms");
  const auto second = text.find("slow frame at 1.11 s: 80.00 ms");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_NE(text.find("present (GPU wait) 79.00", second), std::string::npos) << text;
  EXPECT_GT(PeakResidentMiB(), 0.0);
}

TEST(FrameReport, WithoutKeepingAllOnlyTheOverlaysFramesStay) {
  FrameReport r;
  r.set_keepAll(false);
  for (int i = 0; i < 5000; ++i) r.Add(i < 4000 ? 100.0 : 5.0, Phases(1.0, 4.0), nullptr);
  EXPECT_LE(r.frames(), 480);
  const std::string overlay = r.OverlayText();
  EXPECT_NE(overlay.find("200.0 fps"), std::string::npos) << overlay;
  EXPECT_NE(overlay.find("update 1.0 ms"), std::string::npos) << overlay;
}

}  // namespace
}  // namespace rl
