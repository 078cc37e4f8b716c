/*
 * Carries a loading screen from activation to scene change. Open activates the object, Start
 * schedules startnextScene by name, and that call stores the load handle and sets canLoad, after
 * which Update refreshes the bar and label through ShowProgress. The handle ref_Loading_Sync links
 * these steps: while it is null, nothing is drawn.
 */
#include "flow/loading_scene.h"

#include <cmath>

#include "core/game_settings.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

namespace rl {

// A progress of 0.125 gives 12.5 and becomes 12, while 0.375 gives 37.5 and becomes 38.
int loadingScene::Percent(float progress) {
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<int>(std::nearbyint(static_cast<double>(progress) * 100.0));
}

bool loadingScene::Open() {
  for (GameObject* go : detail::AllLiveObjects())
    if (go->GetComponent<loadingScene>()) {
      go->SetActive(true);
      return true;
    }
  return false;
}

void loadingScene::Start() {
  // Opened from a paused level, the two-second wait below must still run.
  Time::set_timeScale(1.0f);
  if (Sound_Controller* sounds = CurrentSounds())
    sounds->ChangeBG_Music(loadingSound);
  else
    log::Warnf("loadingScene '", gameObject()->name(), "': no sound controller; no loading music");
  Invoke("startnextScene", 2.0);
}

void loadingScene::startnextScene() {
  // Without isGamePlay no load starts, yet canLoad is still set below; ShowProgress then stops at
  // its null check on the handle.
  if (isGamePlay) {
    ref_Loading_Sync = Scenes::LoadSceneInBackground(next_Scene);
    if (!ref_Loading_Sync)
      log::Errorf("loadingScene '", gameObject()->name(), "': cannot load the scene '", next_Scene,
                  "'");
  }
  canLoad = true;
  ShowProgress();  // 0 right after the load starts
}

void loadingScene::Update() {
  if (canLoad) ShowProgress();
}

void loadingScene::ShowProgress() {
  // A screen that started no load has nothing to show.
  if (!ref_Loading_Sync) return;
  const float p = ref_Loading_Sync->progress();
  // The bar takes the raw fraction and the label the rounded one: 0.5 sets the slider to 0.5 and
  // the text to "50 %". Either widget may be unbound without affecting the other.
  if (ui::Slider* slider = loadingSlider.get()) slider->set_value(p);
  if (ui::Text* label = ref_loadingBarText.get()) label->text = std::to_string(Percent(p)) + " %";
}

void loadingScene::HotGameLink() { Application::OpenURL(HotGameUrl()); }

void loadingScene::Describe(TypeBuilder<loadingScene>& t) {
  t.Field("loadingSound", &loadingScene::loadingSound)
      .Field("loadingSlider", &loadingScene::loadingSlider)
      .Property("ref_Loading_Sync",
                [](const loadingScene& s) {
                  // -1 means that no load exists, which keeps that case apart from a load still at
                  // 0.
                  return s.ref_Loading_Sync ? s.ref_Loading_Sync->progress() : -1.0f;
                })
      .Field("canLoad", &loadingScene::canLoad)
      .Field("isGamePlay", &loadingScene::isGamePlay)
      .Field("next_Scene", &loadingScene::next_Scene)
      .Field("ref_loadingBarText", &loadingScene::ref_loadingBarText)
      .Op("startnextScene", &loadingScene::startnextScene)
      .Op("HotGameLink", &loadingScene::HotGameLink);
}

RL_REGISTER(loadingScene);

}  // namespace rl
