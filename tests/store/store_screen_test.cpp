// The store screen: category tabs, purchases with their dialog, the weapon page with its
// ownership display and buy popup, the statistics bars, the free-gold video and the continue
// button on the way into a level.
#include "store_fixture.h"

#include "kit/ads/ads_plugin.h"
#include "kit/ads/mediation_settings.h"
#include "platform/scene.h"

namespace rl::test {
namespace {

// Each test opens the store, taps buttons by path and compares texts, colours, gold and stored
// keys with what the player should see. The screen object runs the tabs, the medikit purchases and
// the video reward, while the pages object runs the weapon selection, its buy popup and the
// statistics bars. Time moves only when a test runs frames, so the wait after each tap decides
// which routines have finished. ColourOf gives -1 in every channel for an empty reference, so a
// missing image fails a comparison instead of crashing.
glm::vec4 ColourOf(const Ref<ui::Image>& image) { return image ? image->color : glm::vec4(-1); }

TEST_F(StoreTest, OpensOnTheWeaponsWithTheirTabDisabledAndNoContinueOutsidePreplay) {
  Open();
  // Page 1 is the weapons and page 0 the medikits.
  EXPECT_EQ(screen->currentpannel, 1);
  EXPECT_TRUE(Shown("WeaponPanel"));
  EXPECT_FALSE(Shown("MedikitPanel"));
  // The open page's tab cannot be pressed, and the other one can. The pair swaps when the page
  // changes.
  EXPECT_FALSE(At("StoreTopBar/WeaponTab")->GetComponent<ui::Button>()->interactable);
  EXPECT_TRUE(At("StoreTopBar/MedikitTab")->GetComponent<ui::Button>()->interactable);
  EXPECT_EQ(TextOf("Showcase/Name"), "Pistol");
  // The pistol is owned, so there is nothing to buy, and Continue also needs the preplay mode that
  // this test leaves off.
  EXPECT_FALSE(Shown("Showcase/Buy"));
  EXPECT_FALSE(Shown("Showcase/Continue"));

  Tap("StoreTopBar/MedikitTab");
  EXPECT_EQ(screen->currentpannel, 0);
  EXPECT_TRUE(Shown("MedikitPanel"));
  EXPECT_FALSE(Shown("WeaponPanel"));
  // The statistics belong to weapons, so they go away with the weapon page.
  EXPECT_FALSE(Shown("Showcase/Features"));
  EXPECT_TRUE(Shown("Showcase/Buy"));
  EXPECT_FALSE(At("StoreTopBar/MedikitTab")->GetComponent<ui::Button>()->interactable);
  EXPECT_TRUE(At("StoreTopBar/WeaponTab")->GetComponent<ui::Button>()->interactable);
}

TEST_F(StoreTest, MedikitPurchaseCountsAndTheDialogTellsTheOutcome) {
  Open();
  ASSERT_EQ(wallet->Get_Madikit(), 1);  // the first run's free one
  Tap("StoreTopBar/MedikitTab");
  Tap("MedikitPanel/Medikit1");  // a pack of 5 for 1200
  EXPECT_EQ(TextOf("Showcase/Buy/Price"), "1200");

  SetGold(1300);
  // 1300 less 1200 leaves 100, and 1 medikit plus the pack of 5 makes 6. The wait is longer than
  // Tap's usual 0.2 s to let the dialog come up.
  Tap("Showcase/Buy", 0.3);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(wallet->Get_Madikit(), 6);
  EXPECT_EQ(TextOf("MedikitPanel/Owned"), "6");
  EXPECT_TRUE(Shown("PurchaseDialog/Box/Congrats"));
  EXPECT_FALSE(Shown("PurchaseDialog/Box/NotEnoughCash"));
  EXPECT_EQ(TextOf("PurchaseDialog/Box/Congrats/Heading"), "Congratulations!");
  EXPECT_TRUE(Constants::isDialougeScreen);
  // The top bar is hidden while the dialog is up, so the page cannot be changed underneath it. OK
  // brings the bar back and clears the flag.
  EXPECT_FALSE(Shown("StoreTopBar"));

  Tap("PurchaseDialog/Box/Congrats/OK");
  EXPECT_FALSE(Shown("PurchaseDialog"));
  EXPECT_TRUE(Shown("StoreTopBar"));
  EXPECT_FALSE(Constants::isDialougeScreen);

  // The pack stays selected after the dialog closes, so this press asks for 1200 again.
  Tap("Showcase/Buy", 0.3);  // 100 gold is not enough
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(wallet->Get_Madikit(), 6);
  EXPECT_TRUE(Shown("PurchaseDialog/Box/NotEnoughCash"));
  EXPECT_FALSE(Shown("PurchaseDialog/Box/Congrats"));
  EXPECT_EQ(TextOf("PurchaseDialog/Box/NotEnoughCash/Heading"), "Not Enough Cash");
  EXPECT_EQ(TextOf("PurchaseDialog/Box/NotEnoughCash/Description"),
            "You Dont Have Enough Cash To Buy!");
  EXPECT_TRUE(Shown("PurchaseDialog/Box/NotEnoughCash/FreeGold"));
}

TEST_F(StoreTest, WeaponPageSellsOnceAndShowsOwnershipAfterTheRefresh) {
  Open();
  Tap("WeaponPanel/Weapon1");  // owned from the start: neither buy nor continue
  EXPECT_FALSE(Shown("Showcase/Buy"));
  EXPECT_FALSE(Shown("Showcase/Continue"));

  Tap("WeaponPanel/Weapon2");
  EXPECT_EQ(TextOf("Showcase/Name"), "SMG");
  EXPECT_TRUE(Shown("Showcase/Buy"));
  EXPECT_EQ(TextOf("Showcase/Buy/Price"), "1500");
  const glm::vec4 white(1), grey(0.5f, 0.5f, 0.5f, 1), black(0, 0, 0, 1);
  // A reference to the handler's own list, so the later colour checks read the current images.
  const auto& list = pages->ref_weapons_Details;
  // Grey is owned but not selected, white is the selected weapon and black is one not owned yet.
  EXPECT_EQ(ColourOf(list[0].ref_weapon_image), grey);
  EXPECT_EQ(ColourOf(list[2].ref_weapon_image), white);
  EXPECT_EQ(ColourOf(list[3].ref_weapon_image), black);
  EXPECT_EQ(TextOf("WeaponPanel/Weapon0/Status"), "OWNED");
  EXPECT_EQ(TextOf("WeaponPanel/Weapon2/Status"), "1500 gold");

  // One gold short of the price, the nearest amount that must still be refused.
  SetGold(1499);
  Tap("Showcase/Buy");
  EXPECT_TRUE(Shown("WeaponBuyPopup/Box/NoGold"));
  EXPECT_FALSE(Shown("WeaponBuyPopup/Box/Bought"));
  EXPECT_EQ(TextOf("WeaponBuyPopup/Box/NoGold/Heading"), "Not Enough Cash");
  EXPECT_FALSE(Shown("StoreTopBar"));
  EXPECT_EQ(Gold(), 1499);
  EXPECT_EQ(wallet->Get_Weapon_Status(2), 0);
  Tap("WeaponBuyPopup/Box/NoGold/Cancel");
  EXPECT_FALSE(Shown("WeaponBuyPopup"));
  EXPECT_TRUE(Shown("StoreTopBar"));

  SetGold(1500);  // exactly the price
  Tap("Showcase/Buy");
  EXPECT_TRUE(Shown("WeaponBuyPopup/Box/Bought"));
  EXPECT_FALSE(Shown("WeaponBuyPopup/Box/NoGold"));
  EXPECT_EQ(Gold(), 0);
  // The sale writes both ownership keys, by weapon number and by item name.
  EXPECT_EQ(Prefs::GetInt(pref_keys::WeaponSubItemKey(2), 0), 1);
  EXPECT_EQ(Prefs::GetInt("Weapon_SMG", 0), 1);
  EXPECT_EQ(ColourOf(list[3].ref_weapon_image), black);

  SetGold(5000);
  // Called directly because the popup is in front. With 5000 gold the price is affordable, so only
  // the ownership check can stop a second charge.
  pages->Buy_Click();  // a second press before the page refreshes is not charged
  EXPECT_EQ(Gold(), 5000);

  // Closing the popup refreshes the page, and the buy button goes because the weapon is now owned.
  Tap("WeaponBuyPopup/Box/Bought/OK");
  EXPECT_FALSE(Shown("WeaponBuyPopup"));
  EXPECT_FALSE(Shown("Showcase/Buy"));
  // Selecting another weapon takes the white off weapon 2, which shows grey for owned where it
  // would have been black before the sale.
  Tap("WeaponPanel/Weapon3");
  EXPECT_EQ(ColourOf(list[2].ref_weapon_image), grey);
  EXPECT_EQ(ColourOf(list[3].ref_weapon_image), white);
  EXPECT_EQ(TextOf("WeaponPanel/Weapon2/Status"), "OWNED");
}

TEST_F(StoreTest, PreplayShowsContinueForOwnedWeaponsAndContinuesIntoTheLevel) {
  bool levelBuilt = false;
  world.RegisterScene("Menu", [] {});
  // The scene's builder sets the flag, so it turns true only when the level is really built.
  world.RegisterScene("GameePlay", [&levelBuilt] { levelBuilt = true; });
  Open(true);
  EXPECT_EQ(TextOf("Showcase/Name"), "Pistol");
  EXPECT_TRUE(Shown("Showcase/Continue"));
  EXPECT_FALSE(Shown("Showcase/Buy"));
  // Weapon 4 is not owned, so Buy replaces Continue: a level cannot be entered with it.
  Tap("WeaponPanel/Weapon4");
  EXPECT_FALSE(Shown("Showcase/Continue"));
  EXPECT_TRUE(Shown("Showcase/Buy"));
  Tap("WeaponPanel/Weapon1");
  EXPECT_TRUE(Shown("Showcase/Continue"));
  EXPECT_FALSE(levelBuilt);
  // Waits a single frame, which is enough for the scene change to take place.
  Tap("Showcase/Continue", kFrame);
  EXPECT_TRUE(levelBuilt);
  EXPECT_EQ(world.activeScene().name, "GameePlay");
}

TEST_F(StoreTest, PreplayContinueShowsTheLoadingScreenWhenThereIsOne) {
  // The second argument adds an inactive loading object and hands it to the store. Without one,
  // Continue goes straight to the level, as in the test above.
  Open(true, true);
  EXPECT_FALSE(loading->activeSelf());
  Tap("Showcase/Continue", kFrame);
  EXPECT_TRUE(loading->activeSelf());
}

TEST_F(StoreTest, StatisticsBarsFillInStepsAndThenWriteTheirLabels) {
  Open();
  // Bars still filling from the opening would write over the ones measured below. A full bar with
  // its label takes 0.88 s, so 1.5 s covers them.
  Seconds(1.5);  // the opening's own bars are done
  // Changes the handler's own entry, since the figures are read from the list when the bars start.
  weapons_Details& w = pages->ref_weapons_Details[3];
  w.ref_weapon_Ammo = 75;
  w.ref_weapon_Range = 0;
  w.ref_weapon_FireRate = 100;
  w.ref_weapon_Damange = 62.5f;
  w.ref_weapon_ClipSize = 30;
  pages->UpdateWeaponFeatures(3);
  auto fill = [&](const char* stat) {
    return At(std::string("Showcase/Features/") + stat + "/Bar")
        ->GetComponent<ui::Image>()
        ->fillAmount();
  };
  auto label = [&](const char* stat) {
    return TextOf(std::string("Showcase/Features/") + stat + "/Label");
  };
  // The bars are emptied at once, before any frame has run.
  for (const char* s : {"Ammo", "Range", "FireRate", "Damange", "ClipSize"})
    EXPECT_EQ(fill(s), 0.0f) << s;
  // Kept so the test can tell that the label stays unchanged until its bar is finished.
  const std::string oldAmmo = label("Ammo");

  Seconds(0.08);  // a statistic of 0 is written after one step, its bar empty
  EXPECT_EQ(label("Range"), "Range 0%");
  EXPECT_EQ(fill("Range"), 0.0f);
  // A step comes every 0.08 s and adds a tenth, so the first one brings the bar to 0.1.
  EXPECT_NEAR(fill("Ammo"), 0.1f, 1e-5);

  Seconds(0.62);  // 0.70 s: eight steps of 75 done, its label not yet
  // Eight steps end at 0.64 s and overshoot 75 to 0.8. The next step, at 0.72 s, trims the bar to
  // 0.75 and writes the label.
  EXPECT_NEAR(fill("Ammo"), 0.8f, 1e-5);
  EXPECT_EQ(label("Ammo"), oldAmmo);
  Seconds(0.02);  // 0.72 s
  EXPECT_EQ(label("Ammo"), "Ammo 75%");
  EXPECT_EQ(label("ClipSize"), "ClipSize 30%");
  EXPECT_EQ(label("Damange"), "Damange 62.5%");
  // Finished bars are exactly as long as their figures.
  EXPECT_NEAR(fill("Ammo"), 0.75f, 1e-5);
  // 62.5 takes seven steps to 0.7 and is then trimmed back, and 30 needs three.
  EXPECT_NEAR(fill("Damange"), 0.625f, 1e-5);
  EXPECT_NEAR(fill("ClipSize"), 0.3f, 1e-5);

  Seconds(0.08);  // 0.80 s: 100 has filled in ten steps, its label follows
  EXPECT_EQ(fill("FireRate"), 1.0f);
  // The bar is full at 0.80 s, but the label waits for one more step at 0.88 s.
  EXPECT_NE(label("FireRate"), "FireRate 100%");
  Seconds(0.08);
  EXPECT_EQ(label("FireRate"), "FireRate 100%");
}

TEST_F(StoreTest, EachCompletedVideoPaysOnceWhileTheStoreShows) {
  AdsPlugin* ads = nullptr;
  {
    World::Batch batch(world);
    ads = GameObject::Create("Ads")->AddComponent<AdsPlugin>();
  }
  // The video must be loaded before it can be shown, so the wait below runs a little past the load
  // time before the store opens.
  ads->LoadRewardedAd(MediationSettings::rewardedAdUnitId);
  // The ad layer's video: watched to its end, then closed (a reload follows each close).
  auto watchAndClose = [&] {
    // The extra 0.1 s carries the clock past the end of the video, so it counts as completed when
    // it is closed.
    Seconds(ads->rewardedVideoSeconds + 0.1);
    ads->CloseAd();
    world.Frame(kFrame);
    Seconds(ads->loadSeconds + 0.1);
  };
  Seconds(ads->loadSeconds + 0.1);
  Open();
  Tap("StoreTopBar/MedikitTab");
  Tap("Showcase/Buy", 0.3);  // no gold
  ASSERT_TRUE(Shown("PurchaseDialog/Box/NotEnoughCash/FreeGold"));
  ASSERT_TRUE(Constants::isDialougeScreen);

  Tap("PurchaseDialog/Box/NotEnoughCash/FreeGold");
  EXPECT_EQ(Gold(), 0) << "not before the video is watched";
  watchAndClose();
  EXPECT_EQ(Gold(), 500);
  // The reward also closes the dialog that offered the video and clears its flag, so the player
  // can buy at once.
  EXPECT_FALSE(Shown("PurchaseDialog"));
  EXPECT_FALSE(At("PurchaseDialog/Box/NotEnoughCash")->activeSelf());
  EXPECT_TRUE(Shown("StoreTopBar"));
  EXPECT_FALSE(Constants::isDialougeScreen);

  // Asks for a video without any dialog. It pays again only because the reload after the first
  // close has finished.
  screen->EarnCoins();
  watchAndClose();
  EXPECT_EQ(Gold(), 1000);

  // Hiding the container disables the store, which must then drop its subscription to the static
  // event.
  container->SetActive(false);  // a video finished elsewhere pays nothing here
  AdsPlugin::onCompleteRewardedVideo().Invoke();
  EXPECT_EQ(Gold(), 1000);
  container->SetActive(true);  // shown again: subscribed once, not twice
  world.Frame(kFrame);
  // One subscription adds 500 to reach 1500, where a doubled one would give 2000.
  AdsPlugin::onCompleteRewardedVideo().Invoke();
  EXPECT_EQ(Gold(), 1500);
}

TEST_F(StoreTest, WithoutAdsTheVideoPaysOnlyInsideTheAuthoringEnvironment) {
  Open();
  // No ads object exists in this test, so there is no video to finish and outside dev mode no gold
  // is paid.
  screen->EarnCoins();
  EXPECT_EQ(Gold(), 0);
  Application::set_devMode(true);
  // In dev mode the 500 gold is paid inside the call, without a frame having to run.
  screen->EarnCoins();
  EXPECT_EQ(Gold(), 500);
  // The setting is static, so it is put back for tests that do not use this fixture.
  Application::set_devMode(false);
}

TEST_F(StoreTest, WeaponPopupOffersTheVideoDialogWhoseBackClosesBoth) {
  Open();
  Tap("WeaponPanel/Weapon5");
  Tap("Showcase/Buy");
  // There is no gold for weapon 5, so the popup shows its refusal side, which holds the offer of a
  // video.
  Tap("WeaponBuyPopup/Box/NoGold/FreeGold");
  EXPECT_TRUE(Shown("VideoScreen"));
  // One press has to close the video dialog and the popup beneath it, and then show the top bar
  // again.
  Tap("VideoScreen/Box/BACK");
  EXPECT_FALSE(Shown("VideoScreen"));
  EXPECT_FALSE(Shown("WeaponBuyPopup"));
  EXPECT_TRUE(Shown("StoreTopBar"));
}

}  // namespace
}  // namespace rl::test
