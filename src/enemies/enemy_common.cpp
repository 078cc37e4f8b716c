/*
 * Helpers without state of their own: the caller owns the waypoint index and the warning flag and
 * passes both by reference, so each rotation keeps its own place. SwimTowards takes its turn from
 * LookRotation. The two functions that return a Transform can return null, which a caller has to
 * expect.
 */
#include "enemies/enemy_common.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/time.h"

namespace rl {

Transform* NextWaypoint(const std::vector<Ref<GameObject>>& points, int& index,
                        const GameObject& owner, std::string_view field, bool& warned) {
  const int count = static_cast<int>(points.size());
  // The range is tested before the element, so the access never sees a bad index; an empty
  // reference counts as missing too.
  if (index < 0 || index >= count || !points[static_cast<size_t>(index)]) {
    if (!warned)
      log::Warnf("'", owner.path(), "': ", field, " has no waypoint ", index, " (", count,
                 " given; element 0 is never used)");
    warned = true;
    if (count > 1) index = 1;  // start the rotation again at a usable element
    return nullptr;
  }
  Transform* point = points[static_cast<size_t>(index)]->transform();
  ++index;
  // With four points the index runs 1, 2, 3 and then 1 again.
  if (index >= count) index = 1;
  return point;
}

Transform* NextPlayerHitPointTransform() {
  Scene_Controller* level = CurrentLevel();
  return level ? level->get_Player_hit_PT() : nullptr;
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
  const float length = glm::length(direction);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 dir = direction / length;
  glm::vec3 top = up;
  // Within about 0.8 degrees of `up` the side axis, a cross product of the two, would all but
  // vanish, so +Z becomes the top.
  if (std::abs(glm::dot(dir, glm::normalize(top))) > 0.9999f) top = glm::vec3(0, 0, 1);
  return glm::quatLookAtLH(dir, top);
}

void SwimTowards(Transform& self, CharacterController* controller, const glm::vec3& target,
                 float speed, bool canMove) {
  const glm::vec3 toTarget = target - self.position();
  const float length = glm::length(toTarget);
  if (length < 1e-5f) return;
  const glm::vec3 direction = toTarget / length;
  if (canMove && controller) controller->Move(direction * speed * Time::frameTime());
  const glm::quat look = LookRotation(direction);
  // At a 0.02 s step t is 0.1; without the clamp a step over 0.2 s would turn past the target.
  const float t = std::clamp(Time::smoothFrameTime() * 5.0f, 0.0f, 1.0f);
  self.set_rotation(glm::slerp(self.rotation(), look, t));
}

}  // namespace rl
