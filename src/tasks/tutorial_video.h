#pragma once
// The start of a level: the cut-scene camera gives way to the playable player behind a black
// cover, and a second later the interface comes on.
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

class UI_helpingHand;
class UI_Controller;
class UIController;
class Camera_CrossAlerter;

class Tutorial_Video : public Component {
  RL_COMPONENT(Tutorial_Video)
 public:
  Ref<UI_helpingHand> ref_UI_Special_Tasker;
  Ref<UI_Controller> ref_UI_hud;
  Ref<UIController> ref_UIhud2;
  Ref<Camera_CrossAlerter> ref_cross_autoShooter;
  /// The black cover shown during the swap.
  Ref<GameObject> ref_Black_loading;
  /// Interface objects shown when the level is revealed.
  std::vector<Ref<GameObject>> ref_UIObjs;
  /// Gameplay objects shown when the level is revealed.
  std::vector<Ref<GameObject>> ref_scripting_objs;
  /// The playable first-person player.
  Ref<GameObject> ref_FSP;
  /// The cut-scene camera.
  Ref<GameObject> ref_fakeCam;

  void Start() override;
  /// Cover up, cut-scene camera off, player on; the level is revealed a second later.
  void skip_tutorial();
  /// Reveals the level.
  void skip_stuff();
  /// The skip sound, when a sound controller is registered.
  void play_skipSound();

  /// Every field name in declaration order: the control panel's .cpp describes ref_UI_hud,
  /// whose type is only declared here (DescribeLateField).
  static const std::vector<std::string_view>& FieldOrder();
  static void Describe(TypeBuilder<Tutorial_Video>& t);
};

}  // namespace rl
