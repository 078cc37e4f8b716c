#pragma once
// The sky gradient, drawn where no geometry was.
#include <memory>
#include <string>

#include "engine/render/camera_math.h"
#include "engine/render/gl/gl_resources.h"
#include "platform/render.h"

namespace rl {

class SkyPass {
 public:
  static std::unique_ptr<SkyPass> Create(std::string* error);
  /// Fills pixels still at the far plane; expects the depth test on.
  void Draw(const Sky& sky, const CameraMatrices& matrices, RenderStats& stats);

 private:
  SkyPass() = default;
  GlProgram program_;
  GlVertexArray vao_;
  GlBuffer vertices_, indices_;
  GLsizei index_count_ = 0;
  GLint u_view_projection_ = -1, u_top_ = -1, u_horizon_ = -1, u_bottom_ = -1;
};

}  // namespace rl
