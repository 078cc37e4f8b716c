/*
 * Draws the camera-space layer through the world's scene pass by posing it as a small frame of its
 * own. Draw copies light and ambient, turns each instance into world space, clears depth and hands
 * the scratch frame to DrawLayer. It must run after the world, whose depth is lost here.
 */
#include "engine/render/gl/view_model_pass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_math.h"

namespace rl {

std::unique_ptr<ViewModelPass> ViewModelPass::Create(ScenePass& world) {
  return std::unique_ptr<ViewModelPass>(new ViewModelPass(world));
}

RenderCamera ViewModelPass::LayerCamera(const RenderFrame& frame) {
  RenderCamera camera = frame.camera;
  camera.fov_y_degrees = frame.view_model.fov_y_degrees;
  camera.near_plane = 0.01f;
  camera.far_plane = 4.0f;
  return camera;
}

void ViewModelPass::Draw(const RenderFrame& frame, RenderStats& stats) {
  const ViewModelLayer& layer = frame.view_model;
  if (!layer.enabled || layer.instances.empty()) return;
  scratch_.camera = LayerCamera(frame);
  // An empty viewport has no aspect ratio to build a projection from.
  if (scratch_.camera.viewport.x <= 0 || scratch_.camera.viewport.y <= 0) return;
  scratch_.light = frame.light;
  scratch_.ambient = frame.ambient;
  scratch_.fog = Fog{};  // the weapon is at arm's length: never fogged
  // Camera space to world space, so the world's sun lights the weapon as it turns.
  const glm::mat4 to_world = glm::translate(glm::mat4(1.0f), frame.camera.position) *
                             glm::mat4_cast(frame.camera.rotation);
  scratch_.instances.clear();
  for (const MeshInstance& i : layer.instances)
    scratch_.instances.push_back({i.mesh, i.material, to_world * i.world, i.custom, false});

  // DrawLayer adds to the shared counters. If 120 were drawn before and 123 after, the layer is
  // credited with 3 and the world's count returns to 120.
  const int drawn_before = stats.instances_drawn;
  const int submitted = stats.instances_submitted;
  // The depth clear does nothing while depth writes are off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  meshes_.DrawLayer(scratch_, ComputeCameraMatrices(scratch_.camera), stats);
  stats.instances_submitted = submitted;  // the world's count, as before this pass
  stats.view_model_instances = stats.instances_drawn - drawn_before;
  stats.instances_drawn = drawn_before;
}

}  // namespace rl
