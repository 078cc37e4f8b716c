#pragma once
// The Recast/Detour backend of the navigation service. Only src/app (and tests)
// create it; game code sees rl::NavigationWorld from platform/navigation.h.
#include <memory>

#include "platform/navigation.h"

namespace rl {

/// Sizes and re-planning rules of a navigation world, fixed at creation.
struct NavWorldSettings {
  int maxAgents = 256;          ///< crowd capacity
  float maxAgentRadius = 1.0f;  ///< largest agent radius expected (sizes the crowd's grid)
  int maxSearchNodes = 4096;    ///< node pool of path and nearest-point queries
  int maxPathPolygons = 1024;   ///< longest polygon corridor CalculatePath plans
  int maxPathCorners = 512;     ///< most corners a path or remaining distance walks
  /// Half size of the box searched when a point is placed on the mesh (paths, agents, goals).
  glm::vec3 snapExtents{2.0f, 2.0f, 2.0f};
  float repathDistance =
      1.5f;  ///< a goal moved farther than this since the last plan is re-planned
  float repathInterval = 1.0f;  ///< a goal that moved at all is re-planned at least this often (s)
  int bakeThreads = 0;          ///< worker threads for tiled bakes; 0 uses the hardware's
};

/// A navigation world backed by Recast (baking) and Detour (queries, crowd).
std::unique_ptr<NavigationWorld> CreateRecastNavigation(const NavWorldSettings& settings = {});

}  // namespace rl
