#pragma once
// What the hostage and the bomb door share: who counts as the player at a trigger volume,
// the hostage voices, and whether the canvas loader has reached its mark.
namespace rl {

class Collider;

namespace task_checks {

/// The other collider's top-level object carries the tag "Player".
bool IsPlayer(const Collider& other);
/// Plays hostage voice `index` when a sound controller is registered.
void VipVoice(int index);
/// The main loader's fill has reached the mark that completes a task (0.9).
bool LoaderAtMark();

}  // namespace task_checks
}  // namespace rl
