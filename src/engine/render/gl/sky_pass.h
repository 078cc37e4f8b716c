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
  /// As above, with the sun's disc towards `to_sun` (unit) and clouds drifting with `time`.
  void Draw(const Sky& sky, const glm::vec3& to_sun, const glm::vec3& sun_color, double time,
            const CameraMatrices& matrices, RenderStats& stats);

 private:
  SkyPass() = default;
  GlProgram program_;
  ViewRectangle rectangle_;
  GLint u_inverse_ = -1, u_top_ = -1, u_horizon_ = -1, u_bottom_ = -1;
  GLint u_to_sun_ = -1, u_sun_color_ = -1, u_sun_disc_ = -1, u_sun_cos_ = -1;
  GLint u_clouds_ = -1, u_cloud_color_ = -1, u_cloud_offset_ = -1;
  GlTexture cloud_texture_;
};

}  // namespace rl
