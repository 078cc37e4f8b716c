#pragma once
// The scenes of the build, in build order, and how a run starts straight in a level.
#include <string>

namespace rl {

class SceneRegistry;

/// Registers every scene of the build with its builder (a World is the registry).
void RegisterScenes(SceneRegistry& world);

struct StartSelection {
  int mission = 1;
  int level = 1;
};

/// For --mission/--level: selects that level and sets `firstScene` to the
/// gameplay scene. False with `error` when the selection does not exist.
bool PrepareLevelStart(const SceneRegistry& world, const StartSelection& selection, int& firstScene,
                       std::string& error);

}  // namespace rl
