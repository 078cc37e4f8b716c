// The plain weapon list sells through the wallet and tells the outcome; the weapon carousel
// wraps around both ways.
#include "store_fixture.h"

#include "store/change_weapons_button.h"
#include "store/weapons_screen.h"

namespace rl::test {
namespace {

// Builds the store's plain weapon list on its own canvas and buys through simulated taps, then
// checks the dialog's texts, the gold left and the stored ownership. The wallet made in OpenList
// is shared by every purchase in the test, so what one tap buys is still owned at the next. The
// carousel test uses no list: it calls the component's step methods directly and reads which
// button objects are switched on.
class WeaponsScreenTest : public StoreTest {
 protected:
  void OpenList() {
    {
      World::Batch batch(world);
      GameObject* canvas = GameObject::Create("Menu");
      canvas->AddComponent<ui::Canvas>();
      wallet = BuildWallet();
      root = BuildWeaponsScreen(canvas);
    }
    world.Frame(kFrame);
    list = root->GetComponent<Weapons_Screen>();
  }
  Weapons_Screen* list = nullptr;
};

TEST_F(WeaponsScreenTest, BuysWithEnoughGoldAndOtherwiseSaysSo) {
  OpenList();
  struct Case {
    int gold;
    int weapon;
    const char* heading;
    const char* description;
    int goldAfter;
  };
  // The rows share one wallet, so their order matters. 2499 is one short of the price, which the
  // second row shows to be 2600 - 100 = 2500. The third row finds weapon 3 owned only because the
  // second bought it, while weapon 0 is owned without a purchase here.
  const Case cases[] = {
      {2499, 3, "Not Enough Cash", "You Dont Have Enough Cash To Buy!", 2499},
      {2600, 3, "Congratulations", "Weapon Purchased!", 100},
      {9000, 3, "Already Owned", "You Already Have This Weapon!", 9000},
      {9000, 0, "Already Owned", "You Already Have This Weapon!", 9000},
  };
  for (const Case& c : cases) {
    SetGold(c.gold);
    Tap("Weapon" + std::to_string(c.weapon) + "/Buy");
    EXPECT_TRUE(Shown("Dialog")) << c.gold;
    EXPECT_EQ(TextOf("Dialog/Box/Heading"), c.heading) << c.gold;
    EXPECT_EQ(TextOf("Dialog/Box/Description"), c.description) << c.gold;
    EXPECT_EQ(Gold(), c.goldAfter) << c.gold;
    // The dialog must be closed before the next row, or that row's first check would pass on the
    // old dialog.
    Tap("Dialog/Box/OK");
    EXPECT_FALSE(Shown("Dialog"));
  }
  EXPECT_EQ(wallet->Get_Weapon_Status(3), 1);
  EXPECT_EQ(Prefs::GetInt("Weapon_Shotgun", 0), 1);
}

TEST_F(WeaponsScreenTest, CarouselWrapsBothWays) {
  Change_Weapons_Button* carousel = nullptr;
  std::vector<GameObject*> buttons;
  {
    World::Batch batch(world);
    carousel = GameObject::Create("Carousel")->AddComponent<Change_Weapons_Button>();
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(GameObject::Create("B" + std::to_string(i)));
      // All three buttons start switched off, so the later "100" shows that the carousel itself
      // turned the first one on.
      buttons.back()->SetActive(false);
      carousel->weapons_Buttons.push_back(buttons.back());
    }
  }
  world.Frame(kFrame);
  auto shown = [&] {
    std::string s;
    for (GameObject* b : buttons) s += b->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "100");
  // Stepping back from index 0 lands on 2, the last of three, and the step forward from 2 returns
  // to 0.
  carousel->Back_button();
  EXPECT_EQ(carousel->btn_index, 2);
  EXPECT_EQ(shown(), "001");
  carousel->Next_button();
  EXPECT_EQ(carousel->btn_index, 0);
  EXPECT_EQ(shown(), "100");
  carousel->Next_button();
  carousel->Next_button();
  EXPECT_EQ(shown(), "001");
  carousel->Back_button();
  EXPECT_EQ(carousel->btn_index, 1);
  EXPECT_EQ(shown(), "010");
}

}  // namespace
}  // namespace rl::test
