#pragma once
// The enabled mesh renderers, kept up to date by their OnEnable/OnDisable so a
// frame walks only what draws.
#include <vector>

namespace rl {
class MeshRenderer;

std::vector<MeshRenderer*>& EnabledMeshRenderers();
}  // namespace rl
