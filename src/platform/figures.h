#pragma once
// The game's ready-made figures: hierarchies of boxes and capsules with named
// parts, posed by an Animator or a legacy Animation with the figure's motions.
//
// A part is an empty bone object named for what it is ("Hips", "Head",
// "LeftFoot", "Rifle", "Muzzle", "Door", ...); its look is a child named
// "<part>Mesh" carrying the MeshRenderer, so a bone's own scale stays 1 and
// content can add colliders and components to the bones freely. Every figure
// stands on its root's origin facing +Z; the root carries the animation
// component and nothing else.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/render.h"

namespace rl {

enum class FigureKind : std::uint8_t {
  Soldier,      ///< enemy or companion soldier with a rifle (Animator)
  Creature,     ///< a swimming creature (legacy Animation)
  Hostage,      ///< kneels until freed, then runs (Animator)
  Door,         ///< a barred door in its frame (Animator; no bones)
  BombPlanter,  ///< the third-person figure that plants the bomb (Animator)
  Rider,        ///< the player's figure riding the helicopter in, then running off (legacy)
};

/// Which component poses a figure; Default takes the one noted for its kind above.
enum class FigureDriver : std::uint8_t { Default, Animator, Legacy };

/// Colours of a figure's parts; unused slots are ignored by kinds that lack them.
struct FigureLook {
  glm::vec4 skin{0.80f, 0.62f, 0.48f, 1.0f};
  glm::vec4 shirt{0.33f, 0.36f, 0.24f, 1.0f};     ///< torso and arms; the creature's back
  glm::vec4 trousers{0.28f, 0.30f, 0.22f, 1.0f};  ///< legs; the creature's belly
  glm::vec4 boots{0.12f, 0.11f, 0.10f, 1.0f};
  glm::vec4 gear{0.22f, 0.24f, 0.18f, 1.0f};    ///< helmet, vest; the door's bars
  glm::vec4 weapon{0.10f, 0.10f, 0.11f, 1.0f};  ///< rifle, bomb; the creature's eyes
};

/// The look a kind has unless told otherwise.
FigureLook DefaultLook(FigureKind kind);

struct FigureOptions {
  std::string name{};  ///< the root's name; "" takes the kind's ("Soldier", "Door", ...)
  FigureDriver driver = FigureDriver::Default;
  std::optional<FigureLook> look{};
};

/// One named part as built: its bone, its mesh (null for a bare point such as "Muzzle")
/// and the mesh's bounds in the bone's space, for fitting colliders.
struct FigurePart {
  std::string name;
  GameObject* bone = nullptr;
  GameObject* mesh = nullptr;
  MeshKind meshKind = MeshKind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
};

/// What BuildFigure made. The pointers serve the building code at once; keep Refs, not them.
struct FigureBuild {
  GameObject* root = nullptr;
  Animator* animator = nullptr;    ///< set when the figure is posed by an Animator
  Animation* animation = nullptr;  ///< set when it is posed by a legacy Animation
  std::vector<FigurePart> parts;
  /// The bone object of a part, or null.
  GameObject* Part(std::string_view name) const;
  const FigurePart* Find(std::string_view name) const;
};

/// Builds a figure under parent (a scene root when null) in the scene being built, with its
/// animation component set up and playing its first state or clip from its first frame.
FigureBuild BuildFigure(FigureKind kind, Transform* parent = nullptr,
                        const FigureOptions& options = {});

/// The shared motions and controller of a kind, built on first use.
std::shared_ptr<const MotionSet> FigureMotions(FigureKind kind);
std::shared_ptr<const AnimatorController> FigureController(FigureKind kind);

/// State names (Animator) and clip names (legacy) the game plays on its figures.
namespace figure_states {
// Soldier states; the triggers below lead to them.
inline constexpr std::string_view kWalkCarryRifle = "WalkCarryRifle1";
inline constexpr std::string_view kWalkAimRifle = "WalkAimRifle";
inline constexpr std::string_view kRunCarryRifle = "RunCarryRifle";
inline constexpr std::string_view kShotRifle = "ShotRifle1";
inline constexpr std::string_view kCrouchShot = "CrouchShot 0";
inline constexpr std::string_view kReload = "ReloadAssaultRifle";
inline constexpr std::string_view kIdle1 = "Idle1";
inline constexpr std::string_view kIdle2 = "Idle2";
inline constexpr std::string_view kDeath1 = "Death1";
inline constexpr std::string_view kDeath2 = "Death2";
inline constexpr std::string_view kDeath = "death";
/// Falls for a soldier struck from its right (onto its left side) or from its left.
inline constexpr std::string_view kDeathSpinLeft = "DeathSpinLeft";
inline constexpr std::string_view kDeathSpinRight = "DeathSpinRight";
inline constexpr std::string_view kStandUpFromBack = "StandUpFromBack";
inline constexpr std::string_view kStandUpFromBelly = "StandUpFromBelly";
// Soldier triggers ("Idle1" and "Idle2" are triggers as well as states) and bools.
inline constexpr std::string_view kCanWalk = "canWalk";
inline constexpr std::string_view kCanWalkAim = "canWalk_Aim";
inline constexpr std::string_view kCanRun = "canRun";
inline constexpr std::string_view kCanFireCrouch = "canFire_Crouch";
inline constexpr std::string_view kCanFireStand = "canFire_Stand";
inline constexpr std::string_view kCanReload = "canReload";
inline constexpr std::string_view kGetUpFromBack = "GetUpFromBack";
inline constexpr std::string_view kGetUpFromBelly = "GetUpFromBelly";
// Creature clips.
inline constexpr std::string_view kSwimIdle = "swim idle";
inline constexpr std::string_view kAttack = "attack";
// Hostage states ("canRun" leads from Idle to Run).
inline constexpr std::string_view kHostageIdle = "Idle";
inline constexpr std::string_view kHostageRun = "Run";
// Door: trigger "openDoor" leads from Closed to Open.
inline constexpr std::string_view kDoorClosed = "Closed";
inline constexpr std::string_view kDoorOpen = "Open";
inline constexpr std::string_view kOpenDoor = "openDoor";
// Bomb planter states ("canRun" leads to "run").
inline constexpr std::string_view kPlanting = "planting";
inline constexpr std::string_view kStanding = "standing";
// Rider clips: "ride" plays first; "run" when released.
inline constexpr std::string_view kRide = "ride";
inline constexpr std::string_view kRun = "run";
}  // namespace figure_states

}  // namespace rl
