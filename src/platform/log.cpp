#include "platform/log.h"

#include <cstdio>

namespace rl::log {
namespace {
Capture* g_capture = nullptr;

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
  if (g_capture) {
    g_capture->lines_.emplace_back(text);
    g_capture->levels_.push_back(level);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

Capture::Capture() : outer_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = outer_; }

bool Capture::Contains(std::string_view text) const {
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
