#pragma once
// What the three soldier kinds (Enemy_AI_Human and its two variants) do alike, written once:
// each kind keeps its own fields under its own names and calls these with itself.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/animation.h"
#include "platform/navigation.h"
#include "platform/navigation_components.h"

namespace rl::soldier {

/// Plays the animator state on the soldier's animator, from its start (nothing without one).
inline void Play(const Ref<Animator>& anim, int stateHash) {
  if (Animator* a = anim.get()) a->Play(stateHash, -1);
}

/// The start of every soldier: its agent and animator found on its own object, a fresh scratch
/// path, full health, the patrol speed and pause, the rifle walk, and an agent that plans again
/// when its path is blocked.
template <class S>
void SetBasicParams(S& s, int walkState) {
  s.ref_agent = s.gameObject()->template GetComponent<NavMeshAgent>();
  s.path = NavMeshPath{};
  s.ref_anim = s.gameObject()->template GetComponent<Animator>();
  s.health = 100.0f;
  s.speed = s.basic_speed;
  s.stop_count = s.default_stop_count;
  Play(s.ref_anim, walkState);
  if (NavMeshAgent* agent = s.ref_agent.get()) agent->autoRepath = true;
}

/// Straight-line distance from the soldier to a point.
template <class S>
float DistanceTo(const S& s, const glm::vec3& p) {
  return glm::distance(s.transform()->position(), p);
}

}  // namespace rl::soldier
