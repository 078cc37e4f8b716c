#pragma once
// Reading a figure's pose in tests: every part's local placement, and how far
// two poses are apart.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"

namespace rl::test {

struct PoseSnapshot {
  std::vector<glm::quat> rotation;
  std::vector<glm::vec3> position;
};

inline void CollectPose(const Transform* t, PoseSnapshot& out) {
  for (const Transform* c : t->children()) {
    out.rotation.push_back(c->localRotation);
    out.position.push_back(c->localPosition);
    CollectPose(c, out);
  }
}

/// The local placement of every descendant of root, in hierarchy order.
inline PoseSnapshot Snap(const GameObject* root) {
  PoseSnapshot s;
  CollectPose(root->transform(), s);
  return s;
}

/// The largest difference between two poses of the same hierarchy: about the radians of
/// turn, or the metres of shift, whichever is larger (0 for identical poses).
inline float PoseDistance(const PoseSnapshot& a, const PoseSnapshot& b) {
  float worst = 0.0f;
  for (size_t i = 0; i < a.rotation.size() && i < b.rotation.size(); ++i) {
    const glm::quat &p = a.rotation[i], &q = b.rotation[i];
    glm::vec4 d(p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w);
    glm::vec4 s(p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w);
    worst = std::max(worst, 2.0f * std::min(glm::length(d), glm::length(s)));
    worst = std::max(worst, glm::length(a.position[i] - b.position[i]));
  }
  return worst;
}

}  // namespace rl::test
