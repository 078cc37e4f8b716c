/*
 * Looks the registry up afresh on each call, caching nothing.
 */
#include "level/current_npc_registry.h"

#include "core/game_controller.h"
#include "kit/npc/npc_registry.h"

namespace rl {

NPCRegistry* CurrentNPCRegistry() { return Game_Controller::Instance()->ref_NPCRegistry.get(); }

}  // namespace rl
