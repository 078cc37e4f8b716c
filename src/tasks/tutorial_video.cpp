/*
 * Swaps the cut-scene camera for the playable player and then turns the level on in two stages.
 * Start goes straight to skip_tutorial, which raises the black cover before touching the cameras,
 * and skip_stuff follows one second later to enable the gameplay objects and the interface.
 * References left empty are passed over, so a scene may fill in just some of them.
 */
#include "tasks/tutorial_video.h"

#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "level/flow_controller.h"
#include "level/slow_motion.h"
#include "tasks/ui_helping_hand.h"

namespace rl {

namespace {

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// Reached as a plain component: the HUD's types are only declared here.
template <class C>
void SwitchOn(const Ref<C>& c) {
  // The cast goes through the referenced object at run time, since the compiler cannot convert an
  // incomplete C to Component; an empty reference casts to null and is skipped.
  if (auto* p = dynamic_cast<Component*>(c.object())) p->set_enabled(true);
}

}  // namespace

void Tutorial_Video::Start() { skip_tutorial(); }

void Tutorial_Video::skip_tutorial() {
  Show(ref_Black_loading, true);
  Show(ref_fakeCam, false);
  Show(ref_FSP, true);
  Invoke("skip_stuff", 1.0);
}

void Tutorial_Video::skip_stuff() {
  // Gameplay objects and HUD components come on while the cover is still up; the auto shooter and
  // the interface objects follow once it is down.
  for (const auto& go : ref_scripting_objs) Show(go, true);
  SwitchOn(ref_UI_hud);
  SwitchOn(ref_UIhud2);
  SwitchOn(ref_UI_Special_Tasker);
  Show(ref_Black_loading, false);
  SwitchOn(ref_cross_autoShooter);
  for (const auto& go : ref_UIObjs) Show(go, true);
}

void Tutorial_Video::play_skipSound() {
  if (Sound_Controller* sounds = CurrentSounds()) sounds->play_Skip_Sound();
}

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. A new field needs an entry here at its declared position.
const std::vector<std::string_view>& Tutorial_Video::FieldOrder() {
  static const std::vector<std::string_view> order = {
      "ref_UI_Special_Tasker", "ref_UI_hud",        "ref_UIhud2",
      "ref_cross_autoShooter", "ref_Black_loading", "ref_UIObjs",
      "ref_scripting_objs",    "ref_FSP",           "ref_fakeCam"};
  return order;
}

void Tutorial_Video::Describe(TypeBuilder<Tutorial_Video>& t) {
  t.Field("ref_UI_Special_Tasker", &Tutorial_Video::ref_UI_Special_Tasker)
      .Field("ref_UIhud2", &Tutorial_Video::ref_UIhud2)
      .Field("ref_cross_autoShooter", &Tutorial_Video::ref_cross_autoShooter)
      .Field("ref_Black_loading", &Tutorial_Video::ref_Black_loading)
      .Field("ref_UIObjs", &Tutorial_Video::ref_UIObjs)
      .Field("ref_scripting_objs", &Tutorial_Video::ref_scripting_objs)
      .Field("ref_FSP", &Tutorial_Video::ref_FSP)
      .Field("ref_fakeCam", &Tutorial_Video::ref_fakeCam)
      .Op("skip_tutorial", &Tutorial_Video::skip_tutorial)
      .Op("skip_stuff", &Tutorial_Video::skip_stuff)
      .Op("play_skipSound", &Tutorial_Video::play_skipSound);
}

RL_REGISTER(Tutorial_Video);

}  // namespace rl
