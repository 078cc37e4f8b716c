// The agent side of the Recast world: a dtCrowd that steers every agent, and the
// rules that turn the game's destination calls into crowd requests.
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/navigation/recast/recast_world.h"
#include "platform/log.h"

namespace rl::nav {
namespace {

const float* F(const glm::vec3& v) { return &v.x; }
glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Longer frames are split so that avoidance and collision resolution stay stable.
constexpr float kMaxStep = 0.1f;
// Goals closer than this to the crowd's current goal are the same goal.
constexpr float kSameGoal = 1e-3f;
// The crowd's velocity sampling settings: one for agents with room around them, a cheaper
// one for agents in a packed crowd (see UpdatePacked).
constexpr unsigned char kRoomyAvoidance = 0;
constexpr unsigned char kPackedAvoidance = 1;
// The neighbour search reaches this many radii for an agent with room around it, and this
// many for one in a packed crowd.
constexpr float kRoomyRangeRadii = 8.0f;
constexpr float kPackedRangeRadii = 6.0f;
// An agent is packed when it has the crowd's full set of neighbours within the packed
// search's range, and roomy again when fewer than this many are left there: apart enough
// that an agent at the crowd's edge (or in a loose crowd) does not flip from step to step.
constexpr int kRoomyNeighbours = 3;

bool Pending(const dtCrowdAgent& ca) {
  return ca.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ca.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ca.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool Planned(const dtCrowdAgent& ca) {
  return ca.targetState != DT_CROWDAGENT_TARGET_NONE &&
         ca.targetState != DT_CROWDAGENT_TARGET_FAILED &&
         ca.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

float NonNegative(float v, float fallback, const char* what) {
  if (std::isfinite(v) && v >= 0.0f) return v;
  log::Warnf("navigation agent: ", what, " ", v, " is not a finite non-negative number; using ",
             fallback);
  return fallback;
}

NavAgentParams Sanitised(const NavAgentParams& in) {
  const NavAgentParams defaults;
  NavAgentParams p = in;
  p.radius = NonNegative(p.radius, defaults.radius, "radius");
  if (p.radius == 0.0f) p.radius = 0.05f;  // the crowd's neighbour search needs some size
  p.height = NonNegative(p.height, defaults.height, "height");
  if (p.height == 0.0f) p.height = 0.1f;
  p.speed = NonNegative(p.speed, defaults.speed, "speed");
  p.acceleration = NonNegative(p.acceleration, defaults.acceleration, "acceleration");
  p.stoppingDistance =
      NonNegative(p.stoppingDistance, defaults.stoppingDistance, "stopping distance");
  return p;
}

}  // namespace

bool RecastNavigationWorld::CreateCrowd() {
  crowd_.reset(dtAllocCrowd());
  const int maxAgents = std::clamp(settings_.maxAgents, 1, 65535);
  if (!crowd_ || !crowd_->init(maxAgents, settings_.maxAgentRadius, mesh_.get())) {
    crowd_.reset();
    return false;
  }
  *crowd_->getEditableFilter(0) = filter_;
  // Adaptive sampling, 7 directions, 2 rings, 3 refinements: good avoidance at a fair price.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.adaptiveDivs = 7;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(kRoomyAvoidance, &avoid);
  // In a packed crowd every agent steers around its full set of neighbours, and each sample
  // costs a test against each: half the samples (5 directions, 2 rings, 2 refinements) keep
  // its price near that of an agent with room around it. Packed agents move little anyway.
  avoid.adaptiveDivs = 5;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(kPackedAvoidance, &avoid);
  return true;
}

RecastNavigationWorld::Agent* RecastNavigationWorld::Find(NavAgentId id) {
  auto it = agents_.find(id);
  return it == agents_.end() || it->second.slot < 0 || !crowd_ ? nullptr : &it->second;
}

const RecastNavigationWorld::Agent* RecastNavigationWorld::Find(NavAgentId id) const {
  auto it = agents_.find(id);
  return it == agents_.end() || it->second.slot < 0 || !crowd_ ? nullptr : &it->second;
}

const dtCrowdAgent* RecastNavigationWorld::CrowdAgent(const Agent& a) const {
  return crowd_->getAgent(a.slot);
}

dtCrowdAgent* RecastNavigationWorld::EditableCrowdAgent(const Agent& a) {
  return crowd_->getEditableAgent(a.slot);
}

void RecastNavigationWorld::PushParams(const Agent& a) {
  dtCrowdAgentParams p{};
  p.radius = a.params.radius;
  p.height = a.params.height;
  p.maxAcceleration = a.params.acceleration;
  p.maxSpeed = a.stopped || a.arrived ? 0.0f : a.params.speed;
  // Neighbours within 8 radii: enough warning at running speed. In a packed crowd the
  // nearest are much closer than that, and a shorter search finds them.
  p.collisionQueryRange = a.params.radius * (a.packed ? kPackedRangeRadii : kRoomyRangeRadii);
  p.pathOptimizationRange = a.params.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.params.avoidOthers) p.updateFlags |= DT_CROWD_SEPARATION;
  // Velocity sampling divides by the top speed: a standing agent simply keeps still.
  if (a.params.avoidOthers && p.maxSpeed > 0.0f && !a.finalApproach)
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = a.packed ? kPackedAvoidance : kRoomyAvoidance;
  p.queryFilterType = 0;
  crowd_->updateAgentParameters(a.slot, &p);
}

bool RecastNavigationWorld::Enter(Agent& a, const glm::vec3& position) {
  dtCrowdAgentParams p{};
  p.radius = a.params.radius;
  p.height = a.params.height;
  a.slot = crowd_->addAgent(F(position), &p);
  if (a.slot < 0) return false;
  PushParams(a);
  return true;
}

NavAgentId RecastNavigationWorld::AddAgent(const glm::vec3& position,
                                           const NavAgentParams& params) {
  if (!crowd_) {
    log::Warn("navigation: AddAgent before any mesh was baked; no agent made");
    return kNoNavAgent;
  }
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!Snap(position, ref, onMesh)) {
    log::Warnf("navigation: no mesh near (", position.x, ", ", position.y, ", ", position.z,
               "); no agent made");
    return kNoNavAgent;
  }
  Agent a;
  a.params = Sanitised(params);
  if (!Enter(a, onMesh)) {
    log::Warnf("navigation: the crowd is full (", settings_.maxAgents, " agents); no agent made");
    return kNoNavAgent;
  }
  const NavAgentId id = nextId_++;
  agents_.emplace(id, a);
  return id;
}

void RecastNavigationWorld::RemoveAgent(NavAgentId id) {
  auto it = agents_.find(id);
  if (it == agents_.end()) return;
  if (crowd_ && it->second.slot >= 0) crowd_->removeAgent(it->second.slot);
  agents_.erase(it);
}

bool RecastNavigationWorld::SetDestination(NavAgentId id, const glm::vec3& point) {
  Agent* a = Find(id);
  dtPolyRef ref = 0;
  glm::vec3 goal;
  if (!a || !Snap(point, ref, goal)) return false;
  const bool first = !a->hasDestination;
  a->hasDestination = true;
  a->destination = goal;
  a->destinationRef = ref;
  a->goalMoved = true;
  if (first)
    RequestFullPath(*a);
  else
    PushDestination(*a);
  return true;
}

void RecastNavigationWorld::RequestFullPath(Agent& a) {
  crowd_->requestMoveTarget(a.slot, a.destinationRef, F(a.destination));
  a.plannedGoal = a.destination;
  a.sincePlan = 0.0f;
  a.goalMoved = false;
}

void RecastNavigationWorld::PushDestination(Agent& a) {
  dtCrowdAgent& ca = *EditableCrowdAgent(a);
  if (Planned(ca) && ca.targetRef == a.destinationRef &&
      dtVdistSqr(ca.targetPos, F(a.destination)) < kSameGoal * kSameGoal) {
    a.goalMoved = false;
    return;
  }
  const float drift = glm::distance(a.destination, a.plannedGoal);
  // A far goal that moved a little changes the best path little: the allowance grows
  // with the distance, which keeps the path queue free for the agents that need it.
  const float allowance =
      std::max(settings_.repathDistance, 0.2f * glm::distance(a.destination, V(ca.npos)));
  switch (ca.targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
      // Not searched yet: the search will simply start towards the new goal.
      ca.targetRef = a.destinationRef;
      dtVcopy(ca.targetPos, F(a.destination));
      a.plannedGoal = a.destination;
      a.goalMoved = false;
      return;
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      // A small move waits for the planned path and bends it then; restarting the
      // search every frame would starve the path queue.
      if (drift > allowance) RequestFullPath(a);
      return;
    case DT_CROWDAGENT_TARGET_VALID:
      if (drift <= allowance && a.sincePlan < settings_.repathInterval && TryBendPath(a, ca)) {
        a.goalMoved = false;
        return;
      }
      RequestFullPath(a);
      return;
    default:
      RequestFullPath(a);
      return;
  }
}

bool RecastNavigationWorld::TryBendPath(Agent& a, dtCrowdAgent& ca) {
  dtPathCorridor& corridor = ca.corridor;
  if (corridor.getLastPoly() != ca.targetRef) {
    // A partial path ends short of the goal anyway; the crowd re-plans it towards the
    // new goal when the agent nears that end.
    ca.targetRef = a.destinationRef;
    dtVcopy(ca.targetPos, F(a.destination));
    return true;
  }
  if (!corridor.moveTargetPosition(F(a.destination), query_.get(), &filter_)) return false;
  // Something stood between the old and the new goal: plan afresh.
  if (dtVdist2DSqr(corridor.getTarget(), F(a.destination)) > 1e-4f) return false;
  a.destinationRef = corridor.getLastPoly();
  ca.targetRef = a.destinationRef;
  dtVcopy(ca.targetPos, F(a.destination));
  return true;
}

void RecastNavigationWorld::SetSpeed(NavAgentId id, float speed) {
  if (Agent* a = Find(id)) {
    a->params.speed = NonNegative(speed, a->params.speed, "speed");
    PushParams(*a);
  }
}

void RecastNavigationWorld::SetAcceleration(NavAgentId id, float acceleration) {
  if (Agent* a = Find(id)) {
    a->params.acceleration = NonNegative(acceleration, a->params.acceleration, "acceleration");
    PushParams(*a);
  }
}

void RecastNavigationWorld::SetParams(NavAgentId id, const NavAgentParams& params) {
  if (Agent* a = Find(id)) {
    a->params = Sanitised(params);
    PushParams(*a);
  }
}

void RecastNavigationWorld::SetStopped(NavAgentId id, bool stopped) {
  if (Agent* a = Find(id)) {
    a->stopped = stopped;
    PushParams(*a);
  }
}

bool RecastNavigationWorld::IsStopped(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->stopped;
}

void RecastNavigationWorld::ResetPath(NavAgentId id) {
  Agent* a = Find(id);
  if (!a) return;
  a->hasDestination = false;
  a->goalMoved = false;
  if (a->arrived) {
    a->arrived = false;
    PushParams(*a);
  }
  crowd_->resetMoveTarget(a->slot);  // the crowd then brakes it at its acceleration
}

bool RecastNavigationWorld::Warp(NavAgentId id, const glm::vec3& point) {
  Agent* a = Find(id);
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  if (!a || !Snap(point, ref, onMesh)) return false;
  // The crowd owns agent positions; resetting the corridor in place keeps the slot.
  dtCrowdAgent& ca = *EditableCrowdAgent(*a);
  ca.corridor.reset(ref, F(onMesh));
  ca.boundary.reset();
  dtVcopy(ca.npos, F(onMesh));
  dtVset(ca.vel, 0, 0, 0);
  dtVset(ca.dvel, 0, 0, 0);
  dtVset(ca.nvel, 0, 0, 0);
  ca.state = DT_CROWDAGENT_STATE_WALKING;
  ca.ncorners = 0;
  ca.nneis = 0;
  ca.topologyOptTime = 0;
  ca.targetReplanTime = 0;
  if (a->hasDestination)
    RequestFullPath(*a);
  else
    crowd_->resetMoveTarget(a->slot);
  return true;
}

float RecastNavigationWorld::RemainingDistance(NavAgentId id) const {
  const Agent* a = Find(id);
  if (!a || !a->hasDestination) return 0.0f;
  const dtCrowdAgent& ca = *CrowdAgent(*a);
  if (!Planned(ca) || Pending(ca)) return std::numeric_limits<float>::infinity();
  const float* from = ca.npos;
  const float* corners = ca.cornerVerts;
  int n = ca.ncorners;
  // The crowd's look-ahead corners suffice once they reach the end of the path.
  if (n == 0 || !(ca.cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) {
    const dtPathCorridor& c = ca.corridor;
    n = 0;
    if (dtStatusFailed(query_->findStraightPath(from, c.getTarget(), c.getPath(), c.getPathCount(),
                                                corners_.data(), nullptr, nullptr, &n,
                                                settings_.maxPathCorners)))
      return std::numeric_limits<float>::infinity();
    corners = corners_.data();
  }
  float total = 0.0f;
  for (int i = 0; i < n; ++i) {
    total += dtVdist(from, &corners[i * 3]);
    from = &corners[i * 3];
  }
  return total;
}

bool RecastNavigationWorld::HasPath(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->hasDestination && Planned(*CrowdAgent(*a));
}

bool RecastNavigationWorld::PathPending(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->hasDestination && (a->goalMoved || Pending(*CrowdAgent(*a)));
}

NavPathStatus RecastNavigationWorld::PathStatus(NavAgentId id) const {
  const Agent* a = Find(id);
  if (!a || !a->hasDestination) return NavPathStatus::Invalid;
  const dtCrowdAgent& ca = *CrowdAgent(*a);
  if (!Planned(ca)) return NavPathStatus::Invalid;
  if (Pending(ca) || ca.corridor.getLastPoly() != ca.targetRef) return NavPathStatus::Partial;
  return NavPathStatus::Complete;
}

glm::vec3 RecastNavigationWorld::Position(NavAgentId id) const {
  const Agent* a = Find(id);
  return a ? V(CrowdAgent(*a)->npos) : glm::vec3(0.0f);
}

glm::vec3 RecastNavigationWorld::Velocity(NavAgentId id) const {
  const Agent* a = Find(id);
  return a ? V(CrowdAgent(*a)->vel) : glm::vec3(0.0f);
}

glm::vec3 RecastNavigationWorld::Destination(NavAgentId id) const {
  const Agent* a = Find(id);
  return a && a->hasDestination ? a->destination : glm::vec3(0.0f);
}

void RecastNavigationWorld::Update(float dt) {
  if (!crowd_ || !std::isfinite(dt) || dt <= 0.0f) return;
  const int steps = static_cast<int>(std::ceil(dt / kMaxStep));
  for (int i = 0; i < steps; ++i) Step(dt / steps);
}

// Velocity sampling treats the mesh's border as a wall the agent's radius must clear, but
// the bake already kept that clearance: a goal on the border (a partial path's end, a
// target standing by a wall) would stay out of reach, the agent hovering short of it.
// The last stretch is walked straight; agents there still push each other apart.
void RecastNavigationWorld::UpdateFinalApproach(Agent& a) {
  const dtCrowdAgent& ca = *CrowdAgent(a);
  const int n = ca.ncorners;
  const bool near = a.hasDestination && n > 0 && (ca.cornerFlags[n - 1] & DT_STRAIGHTPATH_END) &&
                    dtVdist2D(ca.npos, &ca.cornerVerts[(n - 1) * 3]) < a.params.radius * 2.0f;
  if (near == a.finalApproach) return;
  a.finalApproach = near;
  PushParams(a);
}

void RecastNavigationWorld::UpdateArrival(Agent& a) {
  bool arrived = false;
  const dtCrowdAgent& ca = *CrowdAgent(a);
  const int n = ca.ncorners;
  if (a.hasDestination && a.params.stoppingDistance > 0.0f && Planned(ca) && !Pending(ca) &&
      n > 0 && (ca.cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) {
    // The crowd's look-ahead corners reach the end, so their length is the distance left.
    float left = 0.0f;
    const float* from = ca.npos;
    for (int i = 0; i < n; ++i) {
      left += dtVdist(from, &ca.cornerVerts[i * 3]);
      from = &ca.cornerVerts[i * 3];
    }
    // A little slack once stood, so that braking past the mark does not restart the walk.
    arrived = left <= a.params.stoppingDistance + (a.arrived ? 0.1f : 0.0f);
  }
  if (arrived == a.arrived) return;
  a.arrived = arrived;
  PushParams(a);
}

void RecastNavigationWorld::Step(float dt) {
  for (auto& [id, a] : agents_) {
    a.sincePlan += dt;
    if (a.slot < 0) continue;
    UpdateFinalApproach(a);
    UpdateArrival(a);
    if (!a.hasDestination) continue;
    const dtCrowdAgent& ca = *CrowdAgent(a);
    if (a.goalMoved) {
      PushDestination(a);
    } else if (!a.params.autoRepath) {
      continue;
    } else if (!Planned(ca)) {
      // No path could be found (or the crowd dropped it): try again now and then.
      if (a.sincePlan >= settings_.repathInterval) RequestFullPath(a);
    } else if (!Pending(ca) && a.sincePlan >= settings_.repathInterval &&
               glm::distance(a.destination, a.plannedGoal) > kSameGoal) {
      // A path bent towards a wandering goal drifts from the best one: refresh it.
      RequestFullPath(a);
    }
  }
  crowd_->update(dt, nullptr);
  for (auto& [id, a] : agents_)
    if (a.slot >= 0) UpdatePacked(a);
}

// The crowd steers each agent around its nearest few neighbours. Alone or in a small squad
// an agent has fewer than that, in a packed crowd (a squad pressing on one point, soldiers
// queueing behind those that stopped to fire) every agent has the full set, and velocity
// sampling, whose price grows with the neighbours steered around, then costs each of them
// several times what it costs an agent with room, and the search that finds them walks
// every agent within range. Packed agents search a shorter range and sample more coarsely.
void RecastNavigationWorld::UpdatePacked(Agent& a) {
  const dtCrowdAgent& ca = *CrowdAgent(a);
  const int n = ca.nneis;  // the nearest first, distances squared
  const float packedRange = kPackedRangeRadii * a.params.radius;
  const bool packed = a.packed ? n > kRoomyNeighbours
                               : n >= DT_CROWDAGENT_MAX_NEIGHBOURS &&
                                     ca.neis[n - 1].dist <= packedRange * packedRange;
  if (packed == a.packed) return;
  a.packed = packed;
  PushParams(a);
}

}  // namespace rl::nav
