#pragma once
// Turns the loaded scenes into a RenderFrame each frame and hands it to the renderer.
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene_render/fight_overlay.h"
#include "platform/render.h"

namespace rl {

class SceneRenderer : public FrameService {
 public:
  using OverlaySource = std::function<void(std::vector<OverlayItem>& out)>;

  /// `renderer` may be null (headless): the frame is still built, for tests and the driver.
  explicit SceneRenderer(Renderer* renderer) : renderer_(renderer) {}

  /// The interface layer adds its quads and texts through this, after the 3D view.
  void set_overlaySource(OverlaySource source) { overlay_ = std::move(source); }
  /// A second source drawn on top of the interface (the statistics overlay), or none.
  void set_topOverlaySource(OverlaySource source) { topOverlay_ = std::move(source); }
  /// Builds this frame's view of the scene (camera, light, sky, meshes, overlay).
  void BuildFrame(RenderFrame& frame) const;
  const RenderFrame& lastFrame() const { return frame_; }
  /// When false, OnRender skips drawing (headless runs that never look).
  void set_drawEveryFrame(bool on) { drawEveryFrame_ = on; }

  void OnRender() override;
  void OnSceneLoaded(const SceneInfo&) override {}
  /// Effects of the scene going away do not follow into the next one.
  void OnSceneUnloading() override;

 private:
  // The effects' particles and light, and the player's first-person layer.
  void AddFightLayers(RenderFrame& frame) const;
  Renderer* renderer_;
  OverlaySource overlay_;
  OverlaySource topOverlay_;
  RenderFrame frame_;
  bool drawEveryFrame_ = true;
  mutable FightOverlay fight_;  // makes its pictures on first use
};

}  // namespace rl
