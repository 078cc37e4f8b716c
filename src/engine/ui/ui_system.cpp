/*
 * Connects the interface to the world's frame phases and to the scene renderer, which calls back
 * into BuildOverlay through the hook set on construction and cleared on destruction.
 */
#include "engine/ui/ui_system.h"

#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/binding.h"
#include "engine/ui/sprites.h"

namespace rl::ui {

UiSystem::UiSystem(World& world, SceneRenderer* scene, Renderer* renderer)
    : world_(world), scene_(scene), renderer_(renderer) {
  input_.MakeCurrent();
  if (renderer_) SetSpriteSource(renderer_);
  if (scene_)
    scene_->set_overlaySource([this](std::vector<OverlayItem>& out) { BuildOverlay(out); });
  world_.AddService(this);
}

UiSystem::~UiSystem() {
  world_.RemoveService(this);
  // The hook captures `this`, so it must go before the object does.
  if (scene_) scene_->set_overlaySource({});
  // Another renderer may have become the sprite source since; only our own is cleared.
  if (renderer_ && SpriteSource() == renderer_) SetSpriteSource(nullptr);
}

void UiSystem::OnInput() {
  if (pump_) pump_();
  // After the pump, so its events count for this frame, and before Route, which reads the result.
  input_.BeginFrame();
  router_.Route(input_);
}

void UiSystem::OnSceneLoaded(const SceneInfo& scene) { LogUnresolvedBindings(scene); }

void UiSystem::BuildOverlay(std::vector<OverlayItem>& out) {
  CollectNodes(nodes_);
  overlay_.Build(nodes_, out);
  nodes_.clear();  // raw pointers: not kept past the frame
}

std::unique_ptr<UiSystem> InstallUi(World& world, SceneRenderer* scene, Renderer* renderer) {
  return std::make_unique<UiSystem>(world, scene, renderer);
}

}  // namespace rl::ui
