/*
 * Builds the Recast and Detour backend and hands it out behind the NavigationWorld interface.
 */
#include "engine/navigation/recast_navigation.h"

#include "engine/navigation/recast/recast_world.h"

namespace rl {

std::unique_ptr<NavigationWorld> CreateRecastNavigation(const NavWorldSettings& settings) {
  return std::make_unique<nav::RecastNavigationWorld>(settings);
}

}  // namespace rl
