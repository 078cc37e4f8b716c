#include "content/scenes.h"

#include "engine/core/world.h"

namespace rl {

void RegisterScenes(World& world) {
  world.RegisterScene("Startup", [] { GameObject::Create("Startup"); });
}

bool PrepareLevelStart(World&, const StartSelection&, int&, std::string& error) {
  error = "levels are not part of this build yet";
  return false;
}

}  // namespace rl
