// The wallet: the starting inventory, spends and grants that ignore negative amounts, the
// medikit count that says whether any is left, and purchases by category.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string_view>

#include "core/constants.h"
#include "core/pref_keys.h"
#include "engine/core/world.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "store/store_inventory.h"
#include "tests/core/core_fixture.h"

namespace rl {
namespace {

namespace keys = pref_keys;

// Start builds a wallet with two categories and runs one frame, in which the first-start grants
// are written. The balances live in Prefs, not in the wallet, so tests overwrite a key directly
// and the next wallet call works from that figure. ItemClicked takes a category index and an item
// index, and reports a purchase through the static flag Constants::isValidPurchase, which keeps
// its value between calls.
class WalletTest : public test::CoreTest {
 protected:
  WalletTest() {}

  Store_Inventroy* Start() {
    Store_Inventroy* w = nullptr;
    {
      World::Batch batch(world);
      w = GameObject::Create("Wallet")->AddComponent<Store_Inventroy>();
      // The last two figures are the price and the amount granted: 300 gold buys 2 medikits.
      Inventory_Types medikits{"Medikits", "Madikit", {{"Medikit", {}, {}, {}, {}, 300, 2}}};
      Inventory_Types weapons{"Weapons",
                              "",
                              {{"W0", {}, {}, {}, {}, 0, 1},
                               {"W1", {}, {}, {}, {}, 0, 1},
                               {"W2", {}, {}, {}, {}, 500, 1}}};
      w->ref_Inventory_Types = {medikits, weapons};
    }
    world.Frame(1.0 / 60);
    return w;
  }
};

TEST_F(WalletTest, FirstStartGivesOneMedikitOnceAndAlwaysOwnsTheFirstTwoWeapons) {
  Start();
  EXPECT_EQ(Prefs::GetInt(keys::kMadikit, 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kGold, -1), -1);  // gold untouched (absent)
  // Ownership is kept under two keys, one by weapon number and one by item name, and both must be
  // written.
  for (int n : {0, 1}) EXPECT_EQ(Prefs::GetInt(keys::WeaponSubItemKey(n), 0), 1);
  EXPECT_EQ(Prefs::GetInt("W0", 0), 1);
  EXPECT_EQ(Prefs::GetInt("W1", 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::WeaponSubItemKey(2), 0), 0);
  // A second wallet on the same stored values must not hand out another free medikit.
  Start();
  EXPECT_EQ(Prefs::GetInt(keys::kMadikit, 0), 1);
}

TEST_F(WalletTest, NegativeAmountsChangeNothingAndMedikitsReportWhatIsLeft) {
  Store_Inventroy* w = Start();
  Prefs::SetInt(keys::kGold, 100);
  // Added or subtracted blindly, -50 would turn this grant into a loss, leaving 50, and the spend
  // below into a gain.
  w->Set_Total_Gold(-50);
  w->Consume_Total_Gold(-50);
  EXPECT_EQ(w->Get_Total_Gold(), 100);
  struct Case {
    int before, after;
    bool left;
  };
  // The result says whether any medikit remains, not whether one was used: going from 1 to 0
  // returns false, just as starting from 0 does.
  for (Case c : {Case{2, 1, true}, Case{1, 0, false}, Case{0, 0, false}}) {
    Prefs::SetInt(keys::kMadikit, c.before);
    EXPECT_EQ(w->Consume_Madikit(), c.left) << c.before;
    EXPECT_EQ(w->Get_Madikit(), c.after) << c.before;
  }
}

TEST_F(WalletTest, AmountsStopAtTheLargestStoredIntegerAndNeverGoBelowZero) {
  // The free medikit of the first start, onto a count already at the limit.
  Prefs::SetInt(keys::kMadikit, INT_MAX);
  // One more than INT_MAX would overflow a signed int, so the grant has to stop at the limit.
  Store_Inventroy* w = Start();
  EXPECT_EQ(Prefs::GetInt(keys::kMadikit, 0), INT_MAX);

  struct Case {
    const char* what;
    std::string_view key;
    int before;
    void (Store_Inventroy::*change)(int);
    int amount, after;
  };
  // A grant starts from zero when the stored value is negative, so -300 plus 50 gives 50, not
  // -250. A spend of 100 from 40 ends at 0, not -60.
  const Case cases[] = {
      {"gold near the limit", keys::kGold, INT_MAX - 10, &Store_Inventroy::Set_Total_Gold, 500,
       INT_MAX},
      {"gems at the limit", keys::kGems, INT_MAX, &Store_Inventroy::Set_Total_Gems, 1, INT_MAX},
      {"medikits at the limit", keys::kMadikit, INT_MAX, &Store_Inventroy::Set_Madikit, INT_MAX,
       INT_MAX},
      {"armour near the limit", keys::kArmor, INT_MAX - 1, &Store_Inventroy::Set_Armor, 2, INT_MAX},
      {"a spend beyond the balance", keys::kGold, 40, &Store_Inventroy::Consume_Total_Gold, 100, 0},
      {"a grant onto a stored debt", keys::kGold, -300, &Store_Inventroy::Set_Total_Gold, 50, 50},
  };
  // Collects the log from here on, so the warning about the stored debt can be checked at the end.
  log::Capture quiet;
  for (const Case& c : cases) {
    Prefs::SetInt(c.key, c.before);
    (w->*c.change)(c.amount);
    EXPECT_EQ(Prefs::GetInt(c.key, 0), c.after) << c.what;
  }
  Prefs::SetInt("Madikit", INT_MAX - 1);
  // The grant by key name goes through the same limit: INT_MAX - 1 plus 5 stops at INT_MAX.
  w->Set_Inventory("Madikit", 5);
  EXPECT_EQ(w->Get_Madikit(), INT_MAX);

  // A stored debt is shown and spent as no gold, and stays stored until the next change.
  Prefs::SetInt(keys::kGold, -300);
  EXPECT_EQ(w->Get_Total_Gold(), 0);
  // With a debt read as 0 gold, a price of 0 is still affordable and a price of 1 is not.
  EXPECT_TRUE(w->isValidPurchase(0));
  EXPECT_FALSE(w->isValidPurchase(1));
  // Reading and checking a price must not rewrite the key.
  EXPECT_EQ(Prefs::GetInt(keys::kGold, 0), -300);
  EXPECT_TRUE(quiet.Contains("\"Gold\" holds -300"));
}

TEST_F(WalletTest, PurchasesByCategory) {
  Store_Inventroy* w = Start();
  // Removes the free medikit, so the count after the purchase is the pack alone.
  Prefs::SetInt(keys::kMadikit, 0);
  Prefs::SetInt(keys::kGold, 300);
  w->ItemClicked(0, 0);  // exactly the price
  EXPECT_EQ(w->Get_Total_Gold(), 0);
  EXPECT_EQ(w->Get_Madikit(), 2);
  EXPECT_TRUE(Constants::isValidPurchase);

  // The first purchase left 0 gold against a price of 500. The flag must go back to false, since
  // it was still true from that purchase.
  w->ItemClicked(1, 2);  // not enough gold for the weapon
  EXPECT_FALSE(Constants::isValidPurchase);
  EXPECT_EQ(w->Get_Weapon_Status(2), 0);

  Prefs::SetInt(keys::kGold, 700);
  // 700 less 500 leaves 200, and both ownership keys become 1.
  w->ItemClicked(1, 2);
  EXPECT_EQ(w->Get_Weapon_Status(2), 1);
  EXPECT_EQ(Prefs::GetInt("W2", 0), 1);
  EXPECT_EQ(w->Get_Total_Gold(), 200);

  // Cleared by hand so that a purchase that wrongly went through would show as true.
  Constants::isValidPurchase = false;
  Prefs::SetInt(keys::kGold, 900);
  w->ItemClicked(1, 2);  // owned already: nothing happens, no flag change
  EXPECT_EQ(w->Get_Total_Gold(), 900);
  EXPECT_FALSE(Constants::isValidPurchase);
}

}  // namespace
}  // namespace rl
