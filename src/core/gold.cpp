/*
 * Reads and changes the gold through the shared stored-count helpers, doubling only when some is
 * held.
 */
#include "core/gold.h"

#include "core/pref_keys.h"
#include "core/stored_counts.h"

namespace rl::gold {

int Held() { return stored_counts::ReadCount(pref_keys::kGold); }

int Add(int delta) { return stored_counts::AddToCount(pref_keys::kGold, delta); }

int Double() {
  if (Held() <= 0) return Held();
  return stored_counts::MultiplyCount(pref_keys::kGold, 2);
}

}  // namespace rl::gold
