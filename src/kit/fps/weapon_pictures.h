#pragma once
// Pictures of the weapons for the interface (the store, the weapon list, the HUD), drawn from
// the same models the player holds: a side view, muzzle to the right, lit from the front and
// above, on a transparent background. Drawn once when the renderer starts.
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/render.h"
#include "platform/ui_core.h"

namespace rl {

/// The pictures' size in pixels (a 2:1 frame that suits long guns and pistols alike).
inline constexpr glm::ivec2 kWeaponPictureSize{256, 128};

/// The sprite name of a slot's picture ("weapon_picture_pistol", ...); empty for the slots
/// with no weapon to picture (empty hands) and out of range.
std::string_view WeaponPictureName(int slot);

/// The scene of a slot's picture: its model without the hands, seen from its right side and
/// framed to fill `size` with a small margin. Empty (no instances) for a slot with no picture.
RenderFrame WeaponPictureScene(int slot, glm::ivec2 size = kWeaponPictureSize);

/// Draws and registers every slot's picture with the renderer; returns how many registered.
int RegisterWeaponPictures(Renderer& renderer);

class PlayerWeapons;

/// Shows the picture of the weapon in hand on an image (the HUD's weapon indicator); the image
/// is switched off while the slot in hand has no picture (empty hands).
class WeaponPictureIndicator : public Component {
  RL_COMPONENT(WeaponPictureIndicator)
 public:
  Ref<PlayerWeapons> weapons;
  Ref<ui::Image> picture;

  void LateUpdate() override;
  static void Describe(TypeBuilder<WeaponPictureIndicator>& t);
};

}  // namespace rl
