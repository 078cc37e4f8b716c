#pragma once
// The weapon in the player's hands as the player sees it: one model per weapon slot built
// from the engine's meshes (receiver, barrel, stock, magazine, sights, scope; knife, grenade,
// bare fists), gloved hands on it, and its motion: idle sway, walk and sprint bob, look lag,
// recoil kick and recovery, the reload's magazine out and in over the weapon's reload time,
// drawing on a switch, the knife's swing, the grenade throw, aiming down the sights, and the
// flash at the muzzle. It writes the first-person layer every frame; while a sniper's scope is
// up the layer is empty and the scope overlay shows instead.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/render.h"

namespace rl {

class PlayerWeapons;
class WeaponBehavior;

/// One piece of a weapon model, in the weapon's space: the grip at the origin, the barrel
/// along +Z, up +Y (metres).
struct ViewModelPart {
  MeshKind mesh = MeshKind::Box;
  Material material;
  glm::mat4 local{1.0f};
  bool magazine = false;  ///< leaves and comes back during a reload
  bool hand = false;      ///< a glove or sleeve, not the weapon (left out of its picture)
};

/// A weapon's model and where it sits in view.
struct ViewModelDesign {
  std::vector<ViewModelPart> parts;
  glm::vec3 hip{0.16f, -0.19f, 0.36f};  ///< camera-space place of the grip at rest
  glm::vec3 aim{0.0f, -0.09f, 0.28f};   ///< ... when aiming down the sights
  glm::vec3 muzzle{0.0f, 0.05f, 0.5f};  ///< weapon-space end of the barrel
  glm::vec3 restTurn{0.0f};             ///< pitch, yaw, roll (degrees) of the hold at rest
  bool scoped = false;                  ///< zooming shows the scope overlay instead
  float flashScale = 1.0f;
};

/// The designs of the kit's ten slots (see player_weapons.h), built on first use.
const std::array<ViewModelDesign, 10>& ViewModelDesigns();

class WeaponViewModel : public Component {
  RL_COMPONENT(WeaponViewModel)
 public:
  /// Field of view the layer is drawn with (it does not follow the zoom).
  float fieldOfView = 54.0f;
  /// The weapon list it shows (found on its own object when unset).
  Ref<PlayerWeapons> weapons;
  /// How much of a shot's kick the weapon shows (0..1; reduced camera shake lowers it).
  float kickScale = 1.0f;
  /// Size of the flash at the muzzle, and how bright it burns (0..1 each; reduced flashes
  /// lower both).
  float flashSize = 1.0f;
  float flashBrightness = 1.0f;

  /// The slot shown in the last frame (-1: none).
  int shownSlot() const { return shownSlot_; }
  /// True while a sniper scope is up and the layer gives way to the scope overlay.
  bool scopeShowing() const { return scopeShowing_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<WeaponViewModel>& t);

 private:
  glm::mat4 WeaponPose(const ViewModelDesign& design, const WeaponBehavior& weapon, int slot,
                       float dt);
  void EmitGrenadeThrow(double since);

  int shownSlot_ = -1;
  bool scopeShowing_ = false;
  float aim_ = 0.0f;
  float bobPhase_ = 0.0f;
  float bobWeight_ = 0.0f;
  float sprint_ = 0.0f;
  glm::vec2 lag_{0.0f};
  glm::vec2 lastView_{0.0f};
  bool haveLastView_ = false;
};

}  // namespace rl
