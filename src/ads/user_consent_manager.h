#pragma once
// The consent screen of the first scene: asks once whether ads may be personalised, stores the
// answer, hands it to the ad layer, starts the ad layer and moves on to the next scene. Outside
// the first scene it only shows the privacy button, which the scene binds to reopening the
// dialog; an answer given there is stored and used by later ad requests.
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class UserConsentManager : public Component {
  RL_COMPONENT(UserConsentManager)
 public:
  /// The consent dialog.
  Ref<GameObject> TermsPanel;
  /// Reopens the dialog outside the first scene.
  Ref<GameObject> PrivacyButton;
  /// The backdrop of the first scene.
  Ref<GameObject> Background;

  void Start() override;
  void OnClickYes();
  void OnClickNo();
  /// Starts the ad layer with the stored answer; the scene moves on 5 seconds later.
  void LoadNextScene();
  /// Loads the scene after this one in build order.
  void Loading();

  static void Describe(TypeBuilder<UserConsentManager>& t);

 private:
  void Answer(bool consent);
  bool InFirstScene() const;
};

}  // namespace rl
