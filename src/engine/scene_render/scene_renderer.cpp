#include "engine/scene_render/scene_renderer.h"

#include "engine/scene_render/render_registry.h"
#include "platform/rendering.h"

namespace rl {

void SceneRenderer::BuildFrame(RenderFrame& frame) const {
  frame.ClearLists();
  if (Camera* cam = Camera::main()) frame.camera = cam->ToRenderCamera();
  frame.camera.viewport = Camera::screenSize();
  if (Light* sun = FindObjectOfType<Light>(); sun && sun->enabled()) {
    frame.light.direction = sun->transform()->forward();
    frame.light.color = sun->color;
    frame.light.intensity = sun->intensity;
  }
  frame.ambient = RenderSettings::ambientLight;
  frame.fog = RenderSettings::fog;
  frame.sky = RenderSettings::sky;
  frame.weather = RenderSettings::weather;
  auto& meshes = EnabledMeshRenderers();
  frame.instances.reserve(meshes.size());
  for (MeshRenderer* m : meshes)
    frame.instances.push_back(MeshInstance{m->mesh, m->material, m->transform()->localToWorld()});
  if (overlay_) overlay_(frame.overlay);
  if (topOverlay_) topOverlay_(frame.overlay);
}

void SceneRenderer::OnRender() {
  if (!drawEveryFrame_ && !renderer_) return;
  BuildFrame(frame_);
  if (renderer_) renderer_->Render(frame_);
}

}  // namespace rl
