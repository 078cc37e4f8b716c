#pragma once
// The first-person kit's calls into the game. The kit never knows the game's types: every place
// where it hands something over (damage to the player, ammunition counts, a hit on a body zone,
// the empty-gun video, registering its input and weapon list, weapon availability, the pick-up
// button, the look touch area) is a slot in this table that a game component fills in when it
// starts. An unfilled slot is skipped, or answers the default its comment names.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object.h"

namespace rl {

class GameObject;
class InputControl;
class PlayerWeapons;
class NPCRegistry;

/// One function slot. Bound with an owner, the slot empties itself when the owner is destroyed,
/// so a slot filled by a component of an unloaded scene is never called.
template <class Sig>
class HookSlot;

template <class R, class... A>
class HookSlot<R(A...)> {
 public:
  using Fn = std::function<R(A...)>;

  /// Fills the slot; with an owner, the slot counts as empty once the owner is destroyed.
  void Bind(Fn fn, const Object* owner = nullptr) {
    fn_ = std::move(fn);
    owner_ = owner ? owner->lifeToken() : nullptr;
    owned_ = owner != nullptr;
  }
  void Unbind() {
    fn_ = nullptr;
    owner_.reset();
    owned_ = false;
  }
  /// Empties the slot only when `owner` filled it (for an owner's OnDestroy).
  void UnbindOwner(const Object* owner) {
    if (owned_ && owner_ && owner_->target == owner) Unbind();
  }
  bool bound() const { return fn_ && (!owned_ || (owner_ && owner_->target)); }

  /// Calls the slot when it is filled; an empty slot does nothing.
  void operator()(A... args) const requires std::is_void_v<R> {
    if (bound()) fn_(std::forward<A>(args)...);
  }
  /// Calls the slot when it is filled; an empty slot answers `fallback`.
  template <class F = R>
  requires(!std::is_void_v<F>) F CallOr(std::type_identity_t<F> fallback, A... args)
  const { return bound() ? fn_(std::forward<A>(args)...) : std::move(fallback); }

 private:
  Fn fn_;
  std::shared_ptr<LifeToken> owner_;
  bool owned_ = false;
};

/// A screen rectangle in pixels, origin at the top-left corner.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

/// The on-screen buttons a desktop or gamepad control stands in for. The game answers
/// `controlButton` by running the same handler its touch button runs.
enum class ControlButton {
  Fire,
  Zoom,
  Reload,
  Jump,
  Grenade,
  SwitchWeapon,
  Use,
  CameraToggle,
  Medikit,
  Pause,
};

/// Every call the kit makes into the game, in one process-wide table.
struct KitHooks {
  // --- the player (FPSPlayer)
  /// The player took damage and was not invulnerable: the amount the kit subtracted from its
  /// hit points, after its own reductions (the control panel's health bar).
  HookSlot<void(float amount)> playerDamaged;
  /// Every frame: whether the use ray rests on something the player can use or pick up (the
  /// control panel's pick-up button).
  HookSlot<void(bool usable)> useTarget;

  // --- weapons (WeaponBehavior, PlayerWeapons)
  /// Every frame of the current weapon: its reserve and its magazine (the ammunition text).
  HookSlot<void(float ammo, float bulletsLeft)> ammoCount;
  /// The gun is empty with no reserve and the offer is not up yet: `showVideoScreen` has just
  /// been set; the game pauses and offers ammunition for a video.
  HookSlot<void()> showVideoPanel;
  /// Asked each frame an emptied magazine would reload by itself; empty slot: true.
  HookSlot<bool()> autoReloadAllowed;
  /// The weapon list started (the game registers it); availability is read right after.
  HookSlot<void(PlayerWeapons&)> weaponsStarted;
  /// Whether store weapon `storeIndex` (0-based) is owned; it fills kit slot storeIndex + 1.
  /// Empty slot: false.
  HookSlot<bool(int storeIndex)> weaponOwned;
  /// Whether the grenade pack is active (the grenade slot then holds 5). Empty slot: false.
  HookSlot<bool()> grenadePackActive;

  // --- input (InputControl)
  /// The input started: make the look touch area over this rectangle (placement 3).
  HookSlot<void(const ScreenRect& area)> createLookArea;
  /// The input started, after its look area: the game registers it.
  HookSlot<void(InputControl&)> inputStarted;
  /// Every frame: the drag of the look touch area (y measured downwards), or nothing when the
  /// touch look is switched off. Empty slot: nothing.
  HookSlot<std::optional<glm::vec2>()> lookDrag;
  /// The stored look sensitivity (degrees of turn per pixel of look input). Empty slot: 0.15.
  HookSlot<float()> lookSensitivity;
  /// Desktop: a key or pad button stands in for an on-screen button; true when the game ran the
  /// button's handler (the kit then writes no flag of its own for it).
  HookSlot<bool(ControlButton button, bool down)> controlButton;
  /// Desktop: capture the mouse for looking (true while playing) or release it.
  HookSlot<void(bool captured)> mouseCapture;

  // --- hits on NPC body zones (objects on layer 13); true when a zone took the hit
  /// A ray of the player's weapon hit the object: the shot's `damageAmt`.
  HookSlot<bool(GameObject& zone, float damageAmt)> weaponHit;
  /// A player arrow hit the object: the arrow's damage plus its added damage. (No weapon of
  /// the kit shoots arrows yet; one that does reports the arrow's flight on zoneStruck first.)
  HookSlot<bool(GameObject& zone, float amount)> arrowHit;
  /// A kit explosion reached the object: its share of the blast.
  HookSlot<bool(GameObject& zone, float explosionDamageAmt)> explosionHit;
  /// A kit-controlled NPC's shot hit the object: always 1.
  HookSlot<bool(GameObject& zone, float amount)> npcHit;
  /// A shot, a blade or a blast is about to strike the object (a weapon ray, a kit NPC's shot,
  /// an explosion), at `point`, travelling along the unit `direction`; called just before
  /// the matching damage slot, so the game can show where the blow came from.
  HookSlot<void(GameObject& zone, const glm::vec3& point, const glm::vec3& direction)> zoneStruck;

  // --- NPCs
  /// The NPC registry started (the game keeps a reference to it).
  HookSlot<void(NPCRegistry&)> registryStarted;

  /// The one table.
  static KitHooks& Get();
  /// Empties every slot (tests, and a fresh session).
  static void Reset();
};

}  // namespace rl
