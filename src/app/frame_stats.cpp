/*
 * Gathers per-frame timings and turns them into an exit report and a live overlay. Add feeds
 * running sums, the list of frame times, a ring of recent phases and a short list of the slowest
 * frames; Print and OverlayText only read these, apart from the overlay's cached memory figures.
 * Percentile, MaxMs and FramesOver work on whatever frame times are still held, which is a recent
 * tail when keepAll_ is off.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/log.h"

namespace rl {
namespace {

constexpr std::size_t kSlowKept = 8;
constexpr double kSettleMs = 1000.0;  // the first second is left out of the hitch count
constexpr std::size_t kRecent = 120;  // frames the overlay's figures cover
constexpr std::int64_t kMemoryEvery = 15;  // frames between two reads of the memory figures

// Finds the line starting with the key and its colon, so a longer key with the same beginning does
// not match. strtod skips the padding and stops at the unit; 2048 kB gives 2. A missing file or
// key gives 0.
double StatusMiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string want = std::string(key) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(want, 0) != 0) continue;
    return std::strtod(line.c_str() + want.size(), nullptr) / 1024.0;  // the line is in kB
  }
  return 0.0;
}

}  // namespace

double PeakResidentMiB() { return StatusMiB("VmHWM"); }
double ResidentMiB() { return StatusMiB("VmRSS"); }

void FrameReport::Add(double frameMs, const FramePhaseTimes& phases, const RenderStats* render) {
  // Trims only once 480 times have piled up, then keeps the newest 120, so the cost of moving them
  // is paid once in hundreds of frames rather than on each one.
  if (!keepAll_ && frameMs_.size() >= 4 * kRecent)
    frameMs_.erase(frameMs_.begin(), frameMs_.end() - static_cast<std::ptrdiff_t>(kRecent));
  frameMs_.push_back(static_cast<float>(frameMs));
  // Read before this frame is added to the total, so it is the time at which the frame started.
  const double at = totalMs_ / 1000.0;
  totalMs_ += frameMs;
  for (std::size_t i = 0; i < phases.ms.size(); ++i) phaseSums_.ms[i] += phases.ms[i];
  // While the ring fills, its size equals added_. Frame index 120 then lands in slot 0, the oldest
  // entry, which is why added_ must be incremented after this step and not before.
  if (recentPhases_.size() < kRecent)
    recentPhases_.push_back(phases);
  else
    recentPhases_[static_cast<std::size_t>(added_ % static_cast<std::int64_t>(kRecent))] = phases;
  ++added_;
  // Without render figures the last counts stay as they were, and the overlay goes on showing
  // them.
  if (render) {
    lastDrawCalls_ = render->draw_calls;
    lastTriangles_ = render->triangles;
    drawCalls_ += render->draw_calls;
    triangles_ += render->triangles;
  }
  if (logOverMs_ > 0.0 && frameMs > logOverMs_) {
    std::ostringstream line;
    line << "slow frame " << added_ << " at " << at << " s: " << frameMs << " ms (";
    for (std::size_t i = 0; i < phases.ms.size(); ++i)
      line << (i ? ", " : "") << kFramePhaseNames[i] << " " << phases.ms[i];
    line << ")";
    log::Info(line.str());
  }
  // slow_ is kept longest first, so its back is the one to beat. When eight are held the shortest
  // makes room, and upper_bound places a tie after the earlier frame of the same length.
  if (slow_.size() < kSlowKept || frameMs > slow_.back().frameMs) {
    if (slow_.size() == kSlowKept) slow_.pop_back();
    Slow s{at, frameMs, phases};
    slow_.insert(std::upper_bound(slow_.begin(), slow_.end(), s,
                                  [](const Slow& a, const Slow& b) { return a.frameMs > b.frameMs; }),
                 s);
  }
}

double FrameReport::Percentile(double p) const {
  if (frameMs_.empty()) return 0.0;
  std::vector<float> sorted = frameMs_;
  // Nearest rank: for p 50 of 5 frames, ceil(2.5) - 1 gives index 2, the middle one. The clamp
  // turns the -1 that p 0 yields into 0. nth_element reorders, hence the copy: frameMs_ must stay
  // in time order for FramesOver and the overlay.
  const auto rank = static_cast<std::size_t>(
      std::clamp(std::ceil(p / 100.0 * static_cast<double>(sorted.size())) - 1.0, 0.0,
                 static_cast<double>(sorted.size() - 1)));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
  return sorted[rank];
}

double FrameReport::MaxMs() const {
  return frameMs_.empty() ? 0.0 : *std::max_element(frameMs_.begin(), frameMs_.end());
}

int FrameReport::FramesOver(double ms) const {
  int n = 0;
  double at = 0.0;
  for (float f : frameMs_) {
    // Judged by when the frame started: a first frame of 1500 ms is left out, while the one after
    // it counts.
    if (at >= kSettleMs && f > ms) ++n;
    at += f;
  }
  return n;
}

void FrameReport::Print(std::ostream& out) const {
  const std::int64_t n = frames();
  out << std::fixed << std::setprecision(2);
  out << "stats: " << n << " frames in " << totalMs_ / 1000.0 << " s, "
      << (totalMs_ > 0 ? 1000.0 * static_cast<double>(n) / totalMs_ : 0.0) << " fps\n";
  out << "stats: frame ms p50 " << Percentile(50) << ", p99 " << Percentile(99) << ", max "
      << MaxMs() << "; frames over 50 ms after the first second: " << FramesOver(50.0) << "\n";
  out << "stats: mean ms per frame by phase:";
  for (std::size_t i = 0; i < phaseSums_.ms.size(); ++i)
    out << (i ? "," : "") << " " << kFramePhaseNames[i] << " "
        << (n ? phaseSums_.ms[i] / static_cast<double>(n) : 0.0);
  out << "\n";
  out << "stats: draw calls " << lastDrawCalls_ << " (mean "
      << (n ? static_cast<double>(drawCalls_) / static_cast<double>(n) : 0.0) << "), triangles "
      << lastTriangles_ << " (mean "
      << (n ? static_cast<double>(triangles_) / static_cast<double>(n) : 0.0) << ")\n";
  out << "stats: peak memory " << PeakResidentMiB() << " MiB, now " << ResidentMiB() << " MiB\n";
  for (const Slow& s : slow_) {
    out << "stats: slow frame at " << s.atSeconds << " s: " << s.frameMs << " ms (";
    for (std::size_t i = 0; i < s.phases.ms.size(); ++i)
      out << (i ? ", " : "") << kFramePhaseNames[i] << " " << s.phases.ms[i];
    out << ")\n";
  }
}

std::string FrameReport::OverlayText() const {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1);
  const std::size_t n = std::min(frameMs_.size(), kRecent);
  if (n == 0) return "stats: waiting for frames";
  std::vector<float> recent(frameMs_.end() - static_cast<std::ptrdiff_t>(n), frameMs_.end());
  double sum = 0.0;
  for (float f : recent) sum += f;
  std::sort(recent.begin(), recent.end());
  const auto at = [&](double p) {
    // For 120 frames p 99 gives index 118; the min keeps p 100 from running past the end.
    return recent[std::min(n - 1, static_cast<std::size_t>(p / 100.0 * static_cast<double>(n)))];
  };
  out << (sum > 0 ? 1000.0 * static_cast<double>(n) / sum : 0.0) << " fps   frame ms p50 "
      << at(50) << "  p99 " << at(99) << "  max " << recent.back() << "\n";
  FramePhaseTimes mean;
  // The ring's order does not matter for a mean, so it is summed from slot 0 wherever the oldest
  // entry lies.
  for (const FramePhaseTimes& p : recentPhases_)
    for (std::size_t i = 0; i < p.ms.size(); ++i) mean.ms[i] += p.ms[i];
  for (std::size_t i = 0; i < mean.ms.size(); ++i)
    out << kFramePhaseNames[i] << " "
        << mean.ms[i] / static_cast<double>(std::max<std::size_t>(recentPhases_.size(), 1))
        << " ms" << (i == 3 || i + 1 == mean.ms.size() ? "\n" : "   ");
  // Reading the memory figures costs a read of /proc: a few times a second is enough.
  if (memoryReadAt_ < 0 || added_ - memoryReadAt_ >= kMemoryEvery) {
    memoryReadAt_ = added_;
    residentMiB_ = ResidentMiB();
    peakMiB_ = PeakResidentMiB();
  }
  out << "draw calls " << lastDrawCalls_ << "   triangles " << lastTriangles_ << "   memory "
      << residentMiB_ << " MiB (peak " << peakMiB_ << ")";
  return out.str();
}

}  // namespace rl
