#pragma once
// A loading screen: shown by the control that leaves the scene. It sets normal speed, plays its
// loading music, and two seconds later starts the background load of `next_Scene`; from then on
// its bar and percentage follow the load until the new scene replaces it.
#include <memory>
#include <string>

#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace rl {

class loadingScene : public Component {
  RL_COMPONENT(loadingScene)
 public:
  /// Music for the loading screen.
  ClipPtr loadingSound;
  /// The progress bar, 0..1.
  Ref<ui::Slider> loadingSlider;
  /// The scene load in progress.
  std::shared_ptr<BackgroundLoad> ref_Loading_Sync;
  /// The progress display is live.
  bool canLoad = false;
  /// This screen starts a load of next_Scene.
  bool isGamePlay = false;
  /// The scene to load.
  std::string next_Scene;
  /// The percentage label.
  Ref<ui::Text> ref_loadingBarText;

  /// Shows the scene's loading screen (the first one found, shown or hidden); false when the
  /// scene has none.
  static bool Open();

  void Start() override;
  void Update() override;
  void startnextScene();
  /// Opens the promoted game's store page.
  void HotGameLink();

  /// The percentage the label shows for a progress of 0..1: the nearest whole number, halves
  /// to even.
  static int Percent(float progress);

  static void Describe(TypeBuilder<loadingScene>& t);

 private:
  void ShowProgress();
};

}  // namespace rl
