#pragma once
// Plain diagnostic lines on standard error. Nothing in the game depends on them.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rl::log {

enum class Level { Info, Warning, Error };

/// Writes one line "[level] text" to standard error (or to the active capture).
void Write(Level level, std::string_view text);

inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warn(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

/// Joins the arguments as a stream would print them: Cat("bake took ", ms, " ms").
template <class... A>
std::string Cat(const A&... a) {
  std::ostringstream out;
  (out << ... << a);
  return out.str();
}
template <class... A>
void Infof(const A&... a) {
  Info(Cat(a...));
}
template <class... A>
void Warnf(const A&... a) {
  Warn(Cat(a...));
}
template <class... A>
void Errorf(const A&... a) {
  Error(Cat(a...));
}

/// While alive, log lines are kept here instead of printed: tests that provoke
/// errors use it so that real errors still stand out. Captures nest.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  /// True when some captured line contains the text.
  bool Contains(std::string_view text) const;
  int Count(Level level) const;

 private:
  friend void Write(Level, std::string_view);
  std::vector<std::string> lines_;
  std::vector<Level> levels_;
  Capture* outer_;
};

}  // namespace rl::log
