/*
 * Runs the consent step as a chain of timed calls. In the scene with build index 0, Start either
 * waits for an answer or reuses the stored one; both ways lead through LoadNextScene to Loading.
 * MediationSettings::userConsent must be set before LoadNextScene, which passes it to the ad
 * plugin.
 */
#include "ads/user_consent_manager.h"

#include "core/pref_keys.h"
#include "kit/ads/ads_plugin.h"
#include "kit/ads/mediation_settings.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace rl {

namespace {
// An unset reference is skipped, so a scene need not have all three objects.
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

bool UserConsentManager::InFirstScene() const { return Scenes::Current().buildIndex == 0; }

void UserConsentManager::Start() {
  if (!InFirstScene()) {
    Show(Background, false);
    Show(PrivacyButton, true);
    return;
  }
  if (Prefs::GetInt(pref_keys::kTermsShown, 0) == 0) {
    Show(TermsPanel, true);  // waits for the player's answer
    return;
  }
  MediationSettings::userConsent = Prefs::GetInt(pref_keys::kUserConsent, 0) != 0;
  // A returning player waits 2 s here and 5 s more in LoadNextScene, 7 s in all.
  Invoke("LoadNextScene", 2.0);
}

void UserConsentManager::Answer(bool consent) {
  Prefs::SetInt(pref_keys::kUserConsent, consent ? 1 : 0);
  // Stored for a refusal too, so the next start does not ask again.
  Prefs::SetInt(pref_keys::kTermsShown, 1);
  MediationSettings::userConsent = consent;
  Show(TermsPanel, false);
  // Elsewhere the answer is only stored, and the player stays in the current scene.
  if (InFirstScene()) Invoke("LoadNextScene", 1.0);
}

void UserConsentManager::OnClickYes() { Answer(true); }
void UserConsentManager::OnClickNo() { Answer(false); }

void UserConsentManager::LoadNextScene() {
  if (AdsPlugin* ads = AdsPlugin::Instance())
    ads->initiliazePlugin(MediationSettings::userConsent);
  else
    log::Warn("UserConsentManager: no ad layer to start; going on without ads");
  // Runs with or without an ad plugin, so missing ads never hold up the game.
  Invoke("Loading", 5.0);
}

void UserConsentManager::Loading() { Scenes::LoadScene(Scenes::Current().buildIndex + 1); }

void UserConsentManager::Describe(TypeBuilder<UserConsentManager>& t) {
  t.Field("TermsPanel", &UserConsentManager::TermsPanel)
      .Field("PrivacyButton", &UserConsentManager::PrivacyButton)
      .Field("Background", &UserConsentManager::Background)
      .Op("OnClickYes", &UserConsentManager::OnClickYes)
      .Op("OnClickNo", &UserConsentManager::OnClickNo)
      .Op("LoadNextScene", &UserConsentManager::LoadNextScene)
      .Op("Loading", &UserConsentManager::Loading);
}

RL_REGISTER(UserConsentManager);

}  // namespace rl
