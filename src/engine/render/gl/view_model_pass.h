#pragma once
// Draws the first-person layer: the weapon and hands, placed in camera space, after the
// world, with the depth buffer cleared and a projection of their own (narrow near plane,
// their own field of view), so they never clip into the world and keep their size when the
// camera zooms.
#include <memory>

#include "engine/render/gl/scene_pass.h"
#include "platform/render.h"

namespace rl {

class ViewModelPass {
 public:
  /// Draws with the world's scene pass (its shaders, meshes and surfaces), which must outlive
  /// this pass.
  static std::unique_ptr<ViewModelPass> Create(ScenePass& world);
  /// Draws `frame.view_model` when it is enabled and holds anything. Leaves depth writes on.
  void Draw(const RenderFrame& frame, RenderStats& stats);

  /// The layer's camera: at the world camera, with the layer's field of view and a short range.
  static RenderCamera LayerCamera(const RenderFrame& frame);

 private:
  explicit ViewModelPass(ScenePass& world) : meshes_(world) {}
  ScenePass& meshes_;
  RenderFrame scratch_;  // the layer as a little world of its own; its lists keep their memory
};

}  // namespace rl
