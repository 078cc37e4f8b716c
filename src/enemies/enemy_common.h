#pragma once
// Small pieces the enemy variants share: the authored waypoint rotation, the next player hit
// point of the level and the swimming creatures' step towards their target.
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/game_object.h"

namespace rl {

/// The waypoint at `index` of `points`, then `index` moves on; after the last element it goes
/// back to 1, so element 0 is never used (an array of one element serves nothing). Null, with
/// one warning per owner and field, when the index names no waypoint.
Transform* NextWaypoint(const std::vector<Ref<GameObject>>& points, int& index,
                        const GameObject& owner, std::string_view field, bool& warned);

/// The level's next player hit point (the shared rotation advances), or null without a level
/// controller or hit points.
Transform* NextPlayerHitPointTransform();

class CharacterController;

/// The rotation whose forward (+Z) points along `direction` with its top towards `up`;
/// identity for a zero direction.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

/// One frame of a swimming creature: while `canMove` it moves through its controller by the
/// unit direction to `target` times speed times the frame step; it always turns towards the
/// target (Slerp by the smoothed frame step times 5).
void SwimTowards(Transform& self, CharacterController* controller, const glm::vec3& target,
                 float speed, bool canMove);

}  // namespace rl
