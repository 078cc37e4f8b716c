/*
 * Routes a log line to the innermost live Capture or, without one, to standard error; one mutex
 * guards both the choice and the write.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace rl::log {
namespace {
Capture* g_capture = nullptr;
// Lines may come from worker threads (a navigation bake in the background) as well.
std::mutex g_write;

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Write(Level level, std::string_view text) {
  const std::lock_guard<std::mutex> hold(g_write);
  if (g_capture) {
    g_capture->lines_.emplace_back(text);
    g_capture->levels_.push_back(level);
    return;
  }
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

Capture::Capture() {
  const std::lock_guard<std::mutex> hold(g_write);
  outer_ = g_capture;
  g_capture = this;
}
Capture::~Capture() {
  const std::lock_guard<std::mutex> hold(g_write);
  // Reinstates whatever was active when this capture began, so nested captures must end in reverse
  // order.
  g_capture = outer_;
}

bool Capture::Contains(std::string_view text) const {
  // An empty text matches once any line exists.
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

int Capture::Count(Level level) const {
  int n = 0;
  for (Level l : levels_) n += (l == level);
  return n;
}

}  // namespace rl::log
