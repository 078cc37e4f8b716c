// The consent screen: asked once, its answer stored and handed to the ad layer, and the first
// scene left after the fixed waits; outside the first scene only the privacy button shows.
#include "ads/user_consent_manager.h"
#include "ads_fixture.h"
#include "core/pref_keys.h"
#include "platform/game_object.h"

namespace rl::test {
namespace {

// Plays app launches against the consent screen and reads the outcome from the prefs, the ad layer
// and the active scene. The constructor only registers the scenes. Loading First or Elsewhere runs
// the shared builder, which makes the ad wrapper and sets the consent pointer, so a test must load
// a scene before it touches either. Time then moves in steps that stop just short of a wait and
// just past it, which pins its length.
class ConsentTest : public AdsTest {
 protected:
  ConsentTest() {
    auto build = [this] {
      MakeWrapper();
      GameObject* go = GameObject::Create("Consent");
      consent = go->AddComponent<UserConsentManager>();
      consent->TermsPanel = GameObject::Create("TermsPanel");
      consent->PrivacyButton = GameObject::Create("PrivacyButton");
      consent->Background = GameObject::Create("Background");
      consent->TermsPanel->SetActive(false);
      consent->PrivacyButton->SetActive(false);
    };
    // The order matters, since the tests load scenes by index: 0 is First and 2 is Elsewhere.
    world.RegisterScene("First", build);
    world.RegisterScene("Next", [] {});
    world.RegisterScene("Elsewhere", build);
  }

  std::string Scene() const { return world.activeScene().name; }

  UserConsentManager* consent = nullptr;
};

TEST_F(ConsentTest, FirstLaunchWaitsForTheAnswerThenStartsAdsAndMovesOn) {
  struct Case {
    bool yes;
    const char* npa;
  };
  for (Case c : {Case{false, "1"}, Case{true, "0"}}) {
    // Clears the answer stored by the previous round, so the second case is a first launch too.
    Prefs::DeleteAll();
    world.LoadSceneNow(0);
    Seconds(30.0);
    EXPECT_EQ(Scene(), "First") << "waits for the answer";
    EXPECT_TRUE(consent->TermsPanel->activeSelf());
    EXPECT_FALSE(ads->initialised());

    c.yes ? consent->OnClickYes() : consent->OnClickNo();
    EXPECT_EQ(Prefs::GetInt(pref_keys::kTermsShown, 0), 1);
    EXPECT_EQ(Prefs::GetInt(pref_keys::kUserConsent, 0), c.yes ? 1 : 0);
    EXPECT_FALSE(consent->TermsPanel->activeSelf());
    Seconds(1.1);
    ASSERT_TRUE(ads->initialised()) << "1 second after the answer";
    EXPECT_EQ(MediationSettings::userConsent, c.yes);
    EXPECT_EQ(ads->RequestOf(MediationSettings::rewardedAdUnitId)->Extra("npa"), c.npa);
    // 1.1 + 4.8 = 5.9 seconds after the answer, just short of 1 + 5; the next step reaches 6.1.
    Seconds(4.8);
    EXPECT_EQ(Scene(), "First");
    Seconds(0.2);
    EXPECT_EQ(Scene(), "Next") << "5 seconds after the ad layer started";
    // The wrapper is still there after the scene change, and the next round's load builds a new
    // one.
    GameObject::DestroyNow(ads->gameObject());
  }
}

TEST_F(ConsentTest, LaterLaunchesGoStraightOnWithTheStoredAnswer) {
  Prefs::SetInt(pref_keys::kTermsShown, 1);
  Prefs::SetInt(pref_keys::kUserConsent, 1);
  world.LoadSceneNow(0);
  // With a stored answer the ad layer starts between 1.9 and 2.1 seconds, and Next follows between
  // 6.9 and 7.1.
  Seconds(1.9);
  EXPECT_FALSE(ads->initialised());
  EXPECT_FALSE(consent->TermsPanel->activeSelf()) << "not asked again";
  Seconds(0.2);
  EXPECT_TRUE(ads->initialised());
  EXPECT_TRUE(MediationSettings::userConsent);
  Seconds(4.8);
  EXPECT_EQ(Scene(), "First");
  Seconds(0.2);
  EXPECT_EQ(Scene(), "Next");
}

TEST_F(ConsentTest, OutsideTheFirstSceneOnlyThePrivacyButtonShows) {
  world.LoadSceneNow(2);
  Seconds(0.1);
  EXPECT_TRUE(consent->PrivacyButton->activeSelf());
  EXPECT_FALSE(consent->Background->activeSelf());
  EXPECT_FALSE(consent->TermsPanel->activeSelf());
  // An answer given there is stored and used by later requests, and the scene stays.
  consent->TermsPanel->SetActive(true);
  consent->OnClickYes();
  EXPECT_EQ(Prefs::GetInt(pref_keys::kUserConsent, 0), 1);
  EXPECT_TRUE(MediationSettings::userConsent);
  // Longer than the 7.1 seconds in which a later launch of First has moved on.
  Seconds(10.0);
  EXPECT_EQ(Scene(), "Elsewhere");
  EXPECT_FALSE(ads->initialised());
}

}  // namespace
}  // namespace rl::test
