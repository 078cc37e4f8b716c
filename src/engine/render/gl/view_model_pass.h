#pragma once
// Draws the first-person layer: the weapon and hands, placed in camera space, after the
// world, with the depth buffer cleared and a projection of their own (narrow near plane,
// their own field of view), so they never clip into the world and keep their size when the
// camera zooms.
#include <memory>
#include <string>

#include "engine/render/gl/scene_pass.h"
#include "platform/render.h"

namespace rl {

class ViewModelPass {
 public:
  static std::unique_ptr<ViewModelPass> Create(bool software_rasterizer, std::string* error);
  /// Draws `frame.view_model` when it is enabled and holds anything. Leaves depth writes on.
  void Draw(const RenderFrame& frame, RenderStats& stats);

  /// The layer's camera: at the world camera, with the layer's field of view and a short range.
  static RenderCamera LayerCamera(const RenderFrame& frame);

 private:
  ViewModelPass() = default;
  std::unique_ptr<ScenePass> meshes_;
  RenderFrame scratch_;  // the layer as a little world of its own; its lists keep their memory
};

}  // namespace rl
