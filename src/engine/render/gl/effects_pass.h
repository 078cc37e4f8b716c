#pragma once
// Draws the frame's effect particles: smoke and decals blended over the world first, then
// fire, flashes, sparks and tracers added on top. Depth is tested, never written.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_math.h"
#include "engine/render/gl/gl_resources.h"
#include "platform/render.h"

namespace rl {

class EffectsPass {
 public:
  static std::unique_ptr<EffectsPass> Create(std::string* error);
  void Draw(const RenderFrame& frame, const CameraMatrices& camera, RenderStats& stats);

 private:
  struct InstanceData {
    glm::vec4 position_size;
    glm::vec4 color;
    glm::vec4 stretch_shape;
    glm::vec4 normal_spin;
  };
  EffectsPass() = default;
  void DrawRange(int first, int count, bool additive);

  GlProgram program_;
  GLint view_projection_ = -1, camera_ = -1, forward_ = -1, cam_right_ = -1, cam_up_ = -1;
  GLint fog_ = -1, fog_color_ = -1, additive_ = -1;
  GlVertexArray vao_;
  GlBuffer corners_, instances_;
  std::vector<InstanceData> data_;  // alpha-blended first, then additive; memory kept
};

}  // namespace rl
