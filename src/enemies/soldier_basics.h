#pragma once
// What the three soldier kinds (Enemy_AI_Human and its two variants) do alike, written once:
// each kind keeps its own fields under its own names and calls these with itself.
#include <algorithm>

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

/// The destination a soldier last handed its agent.
struct SentGoal {
  bool sent = false;
  glm::vec3 at{0.0f};
};

/// A new destination within this many metres of the one sent is not sent again (see
/// SendAgent); well inside the metre within which a soldier counts as arrived at its patrol
/// point, so that one walking to the point sent still arrives at the point it asked for.
inline constexpr float kResendDistance = 0.5f;
/// ... nor one within this share of the soldier's distance to it.
inline constexpr float kResendShare = 0.1f;

/// How far the target may wander from the destination sent before it is sent again, for a
/// soldier standing `distance` from it: a hand's breadth counts at arm's length, a few
/// metres do not across the field.
inline float ResendAllowance(float distance) {
  return std::max(kResendDistance, kResendShare * distance);
}

/// Walks the agent towards target. A chasing soldier's target is one of the player's hit
/// points, and these take turns every frame a hand apart: sending each one would plan (or
/// bend) the path afresh every frame for a goal that has not really moved. So the
/// destination is sent again only when target has wandered past the allowance (by the
/// player's own moves), or when the agent has no path to it any more (the path was lost,
/// could not be found, or the agent came onto another world's mesh).
inline void SendAgent(NavMeshAgent& agent, const glm::vec3& from, const glm::vec3& target,
                      SentGoal& goal) {
  if (goal.sent && (agent.hasPath() || agent.pathPending()) &&
      glm::distance(goal.at, target) <= ResendAllowance(glm::distance(from, target)))
    return;
  goal.sent = agent.SetDestination(target);
  goal.at = target;
}

}  // namespace rl::soldier
