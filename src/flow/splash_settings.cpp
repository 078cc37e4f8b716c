/*
 * Uses the bar's own fill as its only progress state. From an empty bar, 167 updates of 0.006
 * reach 1.002, and the update after that loads the menu, because the test comes before the step.
 */
#include "flow/splash_settings.h"

#include "core/scene_names.h"
#include "platform/scene.h"

namespace rl {

void Splash_settings::Start() {
  if (AudioSource* source = ref_source.get(); source && ref_audio) source->PlayOneShot(ref_audio);
}

void Splash_settings::Update() {
  ui::Image* bar = ref_inmg.get();
  if (!bar) return;
  if (bar->fillAmount() >= 1.0f) {
    Scenes::LoadScene(scene_names::kMainMenuS);
    return;
  }
  bar->set_fillAmount(bar->fillAmount() + kFillPerFrame);
}

void Splash_settings::Describe(TypeBuilder<Splash_settings>& t) {
  t.Field("ref_audio", &Splash_settings::ref_audio)
      .Field("ref_inmg", &Splash_settings::ref_inmg)
      .Field("ref_source", &Splash_settings::ref_source);
}

RL_REGISTER(Splash_settings);

}  // namespace rl
