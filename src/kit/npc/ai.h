#pragma once
// The kit's NPC component: the registry membership and the faction of a figure (an enemy
// soldier, the companion), and the target choice of kit-controlled NPCs.
#include <glm/vec3.hpp>

#include "platform/component.h"

namespace rl {

class NPCRegistry;

class AI : public Component {
  RL_COMPONENT(AI)
 public:
  /// 1: the player's side (the companion); 2: the enemy. Figures of different factions are
  /// hostile to each other.
  int factionNum = 2;
  /// The registry joined when the figure starts (the level's registry when unset).
  Ref<NPCRegistry> npcRegistryObj;
  /// How far the figure sees a hostile figure.
  float sightRange = 40.0f;
  /// Height of the eyes above the figure's origin (where sight lines start and end).
  float eyeHeight = 1.5f;

  glm::vec3 EyePosition() const;
  bool IsHostileTo(const AI& other) const;
  /// True when nothing solid stands between this figure's eyes and the other's.
  bool CanSee(const AI& other) const;
  /// The nearest registered hostile figure within sight range that this one can see, or null.
  AI* FindNearestTarget() const;
  bool registered() const;

  void Start() override;
  void OnDestroy() override;
  static void Describe(TypeBuilder<AI>& t);
};

}  // namespace rl
