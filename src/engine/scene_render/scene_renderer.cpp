/*
 * Assembles a reusable frame from shared scene state and draws it if there is a renderer. Camera
 * and ambient light are filled in before the fight layers, which take both. Overlay items are
 * appended from back to front: fight, interface, top source.
 */
#include "engine/scene_render/scene_renderer.h"

#include "engine/scene_render/render_registry.h"
#include "platform/effects.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

void SceneRenderer::BuildFrame(RenderFrame& frame) const {
  frame.ClearLists();
  // Without a main camera the frame keeps its earlier pose and lens; only the viewport is
  // refreshed.
  if (Camera* cam = MainCamera()) frame.camera = cam->ToRenderCamera();
  frame.camera.viewport = Camera::screenSize();
  const Light* sun = FindFirst<Light>();
  ApplySceneLook(frame, sun && sun->enabled() ? sun : nullptr);
  frame.weather = RenderSettings::weather;
  auto& meshes = EnabledMeshRenderers();
  frame.instances.reserve(meshes.size());
  for (const MeshRenderer* m : meshes) frame.instances.push_back(m->Drawn());
  AddFightLayers(frame);
  if (overlay_) overlay_(frame.overlay);
  if (topOverlay_) topOverlay_(frame.overlay);
}

void SceneRenderer::AddFightLayers(RenderFrame& frame) const {
  effects::AppendFrame(frame.particles, frame.ambient, frame.camera.position);
  const PlayerViewModel& hands = PlayerViewModel::Get();
  // The layer counts only when stamped with the current frame number, so hands not refreshed this
  // frame disappear.
  frame.view_model.enabled = hands.frame == Time::frameCount() && hands.layer.enabled;
  frame.view_model.fov_y_degrees = hands.layer.fov_y_degrees;
  if (frame.view_model.enabled)
    frame.view_model.instances.assign(hands.layer.instances.begin(), hands.layer.instances.end());
  // Under the interface: the scope and the hit feedback never hide the timer or the counters.
  fight_.Build(renderer_, frame.camera.viewport, frame.overlay);
}

void SceneRenderer::OnSceneUnloading() { effects::Clear(); }

void SceneRenderer::OnRender() {
  // Turning the flag off skips work only without a renderer; with one, each call still draws.
  if (!drawEveryFrame_ && !renderer_) return;
  BuildFrame(frame_);
  if (renderer_) renderer_->Render(frame_);
}

}  // namespace rl
