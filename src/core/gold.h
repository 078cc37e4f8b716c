#pragma once
// The player's gold: the one place that writes it to the preference store (the "Gold" key).
// The store's wallet (Store_Inventroy) and every reward (the level's tally and failed panel, the
// level selection's and the store's videos, the daily reward) pay and spend through here. The
// amount is held between 0 and the largest stored integer.

namespace rl::gold {

/// The gold held: the stored amount, never below 0 (an absent key holds 0).
int Held();
/// Adds `delta` (a negative delta spends) to the gold held, held between 0 and INT_MAX, and
/// stores it; returns what is held now.
int Add(int delta);
/// Doubles the gold held when there is any (held at INT_MAX); no gold stays no gold, and a stored
/// value below 0 is left as it is. Returns what is held now.
int Double();

}  // namespace rl::gold
