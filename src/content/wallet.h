#pragma once
// The wallet with the store catalogue: medikits, the seven weapons and armour.
namespace rl {

class Store_Inventroy;

Store_Inventroy* BuildWallet();

}  // namespace rl
