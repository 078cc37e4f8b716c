#pragma once
// Arithmetic on the amounts the game keeps in the preference store (gold, gems, medikits,
// armour, store items), and reading of stored progress that may hold a value outside its
// meaning (an edited or damaged store). Every writer of an amount goes through here, so no
// sum or product can overflow: results are held at the 32-bit limits, and an amount never
// goes below 0. A stored value below its least meaningful value reads as that value, with
// one warning naming the key; the store keeps what it holds until the game next writes the key.
#include <string_view>

namespace rl::stored_counts {

/// a + b, held at INT_MIN and INT_MAX.
int SaturatingAdd(int a, int b);
/// a * b, held at INT_MIN and INT_MAX.
int SaturatingMultiply(int a, int b);

/// The integer under `key` (`defaultValue` when absent); a stored value below `least` reads as
/// `least`, and the first such read of that value logs a warning naming the key.
int ReadAtLeast(std::string_view key, int defaultValue, int least);
/// An amount: the stored integer, never below 0.
inline int ReadCount(std::string_view key, int defaultValue = 0) {
  return ReadAtLeast(key, defaultValue, 0);
}

/// amount under `key` (read as ReadCount with `defaultValue`) + `delta`, held between 0 and
/// INT_MAX, stored; returns what was stored.
int AddToCount(std::string_view key, int delta, int defaultValue = 0);
/// amount under `key` (read as ReadCount) x `factor`, held between 0 and INT_MAX, stored;
/// returns what was stored.
int MultiplyCount(std::string_view key, int factor);

/// Forgets which stored values were already warned about (a fresh store).
void ForgetWarnings();

}  // namespace rl::stored_counts
