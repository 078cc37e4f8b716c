#pragma once
// The kit's list of the NPCs in the level: enemies and the companion register their AI
// component here, and kit-controlled NPCs pick their targets from it.
#include <vector>

#include "platform/component.h"

namespace rl {

class AI;

class NPCRegistry : public Component {
  RL_COMPONENT(NPCRegistry)
 public:
  /// The registered NPCs in the order they registered; destroyed ones drop out on their own.
  std::vector<Ref<AI>> Npcs;

  /// Adds the NPC once (a second call changes nothing).
  void RegisterNPC(AI* npc);
  /// Removes it; an NPC that is not registered changes nothing.
  void UnregisterNPC(AI* npc);
  /// The live registered NPCs.
  const std::vector<Ref<AI>>& List();
  bool Contains(const AI* npc) const;
  void ClearNPCs();

  /// The registry of the running level (the last one that awoke and is still there), or null.
  static NPCRegistry* Current();

  void Awake() override;
  void Start() override;
  static void Describe(TypeBuilder<NPCRegistry>& t);

 private:
  void Purge();
};

}  // namespace rl
