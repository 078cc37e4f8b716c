#pragma once
// Where the first-person kit meets the game: fills the kit's hook table with the game's
// answers (registration in Game_Controls, weapon availability from the stored keys, automatic
// reload, look sensitivity, the look touch area, the NPC registry, desktop buttons).
#include "controls/look.h"
#include "platform/component.h"

namespace rl {

class KitBridge : public Component {
  RL_COMPONENT(KitBridge)
 public:
  /// The kit's look touch area, made when the kit's input starts.
  Ref<TouchScreenVal> lookArea;

  /// Binds every slot before any kit component starts.
  void Awake() override;
  void OnDestroy() override;
  static void Describe(TypeBuilder<KitBridge>& t);

 private:
  void CreateLookArea(const ScreenRect& area);
  std::optional<glm::vec2> LookDrag();
  /// The options' sensitivity when zoomed, as a factor, while the current weapon's scope is up.
  static float ZoomedLookScale();
  bool RunControlButton(ControlButton button, bool down);
};

}  // namespace rl
