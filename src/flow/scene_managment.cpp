/*
 * Start schedules LoadScene by its name, and the same method is exposed as an operation that loads
 * without the delay; the world switch passes its flag to the bound object and does nothing while
 * none is bound.
 */
#include "flow/scene_managment.h"

#include "core/scene_names.h"
#include "platform/scene.h"

namespace rl {

void sceneManagment::Start() { Invoke("LoadScene", 5.0); }

void sceneManagment::LoadScene() { Scenes::LoadSceneInBackground(scene_names::kGameePlay); }

void sceneManagment::Describe(TypeBuilder<sceneManagment>& t) {
  t.Op("LoadScene", &sceneManagment::LoadScene);
}

void Handle_fakeWorld::is_worldActive(bool on) {
  if (GameObject* world = ref_World.get()) world->SetActive(on);
}

void Handle_fakeWorld::Describe(TypeBuilder<Handle_fakeWorld>& t) {
  t.Field("ref_World", &Handle_fakeWorld::ref_World)
      .Op("is_worldActive", &Handle_fakeWorld::is_worldActive);
}

RL_REGISTER(sceneManagment);
RL_REGISTER(Handle_fakeWorld);

}  // namespace rl
