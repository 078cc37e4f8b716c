#pragma once
// Small scene-flow helpers: a timed loader of the gameplay scene, and a switch for the stand-in
// of a level world.
#include "platform/component.h"
#include "platform/game_object.h"

namespace rl {

/// Starts loading the gameplay scene in the background 5 seconds after it starts.
class sceneManagment : public Component {
  RL_COMPONENT(sceneManagment)
 public:
  void Start() override;
  void LoadScene();
  static void Describe(TypeBuilder<sceneManagment>& t);
};

/// Shows or hides the object standing for the level world (bound to authored content).
class Handle_fakeWorld : public Component {
  RL_COMPONENT(Handle_fakeWorld)
 public:
  Ref<GameObject> ref_World;
  void is_worldActive(bool on);
  static void Describe(TypeBuilder<Handle_fakeWorld>& t);
};

}  // namespace rl
