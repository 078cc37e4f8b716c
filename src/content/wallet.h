#pragma once
// The wallet with the store catalogue (assets/data/store.json): category 0 the medikits,
// category 1 the seven weapons.
namespace rl {

class Store_Inventroy;
struct StoreCatalogue;

/// The wallet with the given catalogue, or the game's (an empty one, when the file is bad:
/// the first two weapons are still owned through their numbered keys).
Store_Inventroy* BuildWallet(const StoreCatalogue* catalogue = nullptr);

}  // namespace rl
