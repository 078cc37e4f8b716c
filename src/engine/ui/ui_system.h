#pragma once
// The interface toolkit as a frame service: in the input phase it applies the
// queued input and routes the pointers; when the frame is drawn it hands the
// shown elements to the renderer as overlay quads and texts.
//
// Wiring (both runners):
//   SceneRenderer scene(renderer);                 // renderer: GL, or null headless
//   auto ui = InstallUi(world, &scene, renderer);  // after any service whose
//   world.AddService(&scene);                      // OnInput feeds ui->input()
// An SDL event pump either runs as a service added before the UI, or is given
// to set_eventPump so that it runs at the start of the UI's input phase.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/input_state.h"
#include "engine/ui/overlay.h"
#include "engine/ui/pointer_router.h"
#include "platform/render.h"

namespace rl {
class SceneRenderer;
}

namespace rl::ui {

class UiSystem final : public FrameService {
 public:
  /// Registers itself with the world, makes its input state and router current,
  /// and (when given) becomes the scene renderer's overlay source and looks
  /// sprites up in the renderer (built-in pictures are added as they are used).
  UiSystem(World& world, SceneRenderer* scene, Renderer* renderer);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// The state rl::Input reads; feed it (SDL, the driver, tests) at any time.
  InputState& input() { return input_; }
  PointerRouter& router() { return router_; }
  /// Runs at the start of every input phase, before the queued input is applied.
  void set_eventPump(std::function<void()> pump) { pump_ = std::move(pump); }

  /// Phase 1: the pump, the queued input becomes this frame's, pointers are routed.
  void OnInput() override;
  /// Every binding of the new scene is checked, and each that cannot be carried out logged.
  void OnSceneLoaded(const SceneInfo& scene) override;
  /// The overlay of every shown canvas, bottom first.
  void BuildOverlay(std::vector<OverlayItem>& out);

 private:
  World& world_;
  SceneRenderer* scene_;
  Renderer* renderer_;
  InputState input_;
  PointerRouter router_;
  OverlayBuilder overlay_;
  std::vector<UiNode> nodes_;
  std::function<void()> pump_;
};

/// The entry point for the runners: see the wiring note above. `scene` and
/// `renderer` may be null (a test world; headless without sprites).
std::unique_ptr<UiSystem> InstallUi(World& world, SceneRenderer* scene = nullptr,
                                    Renderer* renderer = nullptr);

}  // namespace rl::ui
