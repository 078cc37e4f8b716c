/*
 * Holds weak spots for no one: the list of NPCs is kept free of duplicates and purged of destroyed
 * entries when read through List. Awake makes the registry current before Start announces it to
 * the hooks.
 */
#include "kit/npc/npc_registry.h"

#include <algorithm>

#include "kit/kit_hooks.h"
#include "kit/npc/ai.h"

namespace rl {

namespace {
Ref<NPCRegistry>& CurrentRegistry() {
  // Being local to the function, the reference is built on first use and does not depend on the
  // order of static initialisation.
  static Ref<NPCRegistry> current;
  return current;
}
}  // namespace

NPCRegistry* NPCRegistry::Current() { return CurrentRegistry().get(); }

void NPCRegistry::Awake() { CurrentRegistry() = Ref<NPCRegistry>(this); }

void NPCRegistry::Start() { KitHooks::Get().registryStarted(*this); }

void NPCRegistry::RegisterNPC(AI* npc) {
  if (!npc || Contains(npc)) return;
  Npcs.emplace_back(npc);
}

void NPCRegistry::UnregisterNPC(AI* npc) {
  // References to destroyed NPCs are swept out in the same pass.
  std::erase_if(Npcs, [npc](const Ref<AI>& r) { return !r || r.get() == npc; });
}

bool NPCRegistry::Contains(const AI* npc) const {
  return npc &&
         std::any_of(Npcs.begin(), Npcs.end(), [npc](const Ref<AI>& r) { return r.get() == npc; });
}

const std::vector<Ref<AI>>& NPCRegistry::List() {
  Purge();
  // This is the list itself, not a copy, so registering or removing NPCs while looping over it
  // invalidates the loop.
  return Npcs;
}

void NPCRegistry::ClearNPCs() { Npcs.clear(); }

void NPCRegistry::Purge() {
  std::erase_if(Npcs, [](const Ref<AI>& r) { return !r; });
}

void NPCRegistry::Describe(TypeBuilder<NPCRegistry>& t) {
  t.Property("count", [](const NPCRegistry& r) {
     return static_cast<int>(
         std::count_if(r.Npcs.begin(), r.Npcs.end(), [](const Ref<AI>& a) { return bool(a); }));
   }).Op("ClearNPCs", &NPCRegistry::ClearNPCs);
}

RL_REGISTER(NPCRegistry);

}  // namespace rl
