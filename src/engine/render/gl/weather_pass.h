#pragma once
// Snow, rain and dust drawn as instanced quads that wrap around the camera.
#include <memory>
#include <string>

#include "engine/render/camera_math.h"
#include "engine/render/gl/gl_resources.h"
#include "platform/render.h"

namespace rl {

class WeatherPass {
 public:
  static std::unique_ptr<WeatherPass> Create(std::string* error);
  /// Draws the weather at `time` seconds (the renderer's own clock), blended, depth-tested.
  void Draw(const Weather& weather, const RenderCamera& camera, const CameraMatrices& matrices,
            double time, RenderStats& stats);

 private:
  WeatherPass() = default;
  GlProgram program_;
  GlVertexArray vao_;
  GlBuffer corners_, seeds_;
  struct {
    GLint view_projection, camera, offset, box, time, sway, size, axis, cam_right, cam_up;
    GLint color, streak;
  } u_{};
};

}  // namespace rl
