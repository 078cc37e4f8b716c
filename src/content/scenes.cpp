#include "content/scenes.h"

#include "content/sound_rig.h"
#include "core/constants.h"
#include "engine/core/world.h"
#include "platform/game_object.h"

namespace rl {

namespace {

// The first scene of the build: the settings accessor, which then lives for the whole run,
// and the scene's sound controller with the menu music.
void BuildStartup() {
  GameObject::Create("Constants")->AddComponent<Constants>();
  BuildSoundController("music_menu");
}

}  // namespace

void RegisterScenes(World& world) { world.RegisterScene("Startup", BuildStartup); }

bool PrepareLevelStart(World&, const StartSelection&, int&, std::string& error) {
  error = "levels are not part of this build yet";
  return false;
}

}  // namespace rl
