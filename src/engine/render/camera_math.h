#pragma once
// Camera matrices shared by the renderer, culling and the viewport ray.
#include <glm/glm.hpp>

#include "platform/render.h"

namespace rl {

/// The matrices of a camera, in OpenGL clip conventions.
struct CameraMatrices {
  glm::mat4 view{1.0f};        ///< world to GL eye space (eye looks along -Z)
  glm::mat4 projection{1.0f};  ///< eye to clip space, depth -1..1
  glm::mat4 view_projection{1.0f};
};

/// Width over height of the camera's viewport (1 for an empty viewport).
float AspectRatio(const RenderCamera& camera);

/// Builds the matrices. The world is left-handed, GL's eye space right-handed,
/// so the view matrix mirrors Z: the net transform flips triangle winding.
CameraMatrices ComputeCameraMatrices(const RenderCamera& camera);

}  // namespace rl
