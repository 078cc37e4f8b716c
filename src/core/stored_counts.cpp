/*
 * Widens sums and products to 64 bits and narrows them back at the int limits, then stores amounts
 * no lower than 0. Reads and writes share one table of bad values already reported. A good read or
 * a write clears the key's entry, so a later bad value is reported again.
 */
#include "core/stored_counts.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

namespace rl::stored_counts {

namespace {

// The sum or product of two ints always fits in 64 bits, so 2147483647 + 1 arrives here intact and
// is held at 2147483647.
int Held(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

/// The stored value last warned about, per key: one warning per bad value, not one per read.
std::map<std::string, int, std::less<>>& Warned() {
  static std::map<std::string, int, std::less<>> warned;
  return warned;
}

void Forget(std::string_view key) {
  auto& warned = Warned();
  if (auto it = warned.find(key); it != warned.end()) warned.erase(it);
}

}  // namespace

int SaturatingAdd(int a, int b) { return Held(std::int64_t{a} + b); }

int SaturatingMultiply(int a, int b) { return Held(std::int64_t{a} * b); }

int ReadAtLeast(std::string_view key, int defaultValue, int least) {
  const int stored = Prefs::GetInt(key, defaultValue);
  if (stored >= least) {
    Forget(key);
    return stored;
  }
  auto& warned = Warned();
  auto it = warned.find(key);
  // Reading -5 twice logs once; a change to -7 logs again.
  if (it == warned.end() || it->second != stored) {
    warned.insert_or_assign(std::string(key), stored);
    log::Warnf("the stored \"", key, "\" holds ", stored, ", below its least meaningful value ",
               least, "; it is read as ", least, " and kept until the game next writes it");
  }
  return least;
}

int AddToCount(std::string_view key, int delta, int defaultValue) {
  // With 3 stored, a delta of -5 gives -2, stored as 0.
  const int value = std::max(SaturatingAdd(ReadCount(key, defaultValue), delta), 0);
  Prefs::SetInt(key, value);
  Forget(key);
  return value;
}

int MultiplyCount(std::string_view key, int factor) {
  const int value = std::max(SaturatingMultiply(ReadCount(key), factor), 0);
  Prefs::SetInt(key, value);
  Forget(key);
  return value;
}

void ForgetWarnings() { Warned().clear(); }

}  // namespace rl::stored_counts
