#pragma once
// NavigationWorld on Recast/Detour: the baked mesh, one query object for the game's
// questions and a dtCrowd for the agents. Queries live in recast_world_queries.cpp,
// agents in recast_world_agents.cpp.
#include <future>
#include <unordered_map>
#include <vector>

#include "engine/navigation/recast/detour_ptr.h"
#include "engine/navigation/recast/mesh_baker.h"
#include "engine/navigation/recast_navigation.h"

namespace rl::nav {

class RecastNavigationWorld final : public NavigationWorld {
 public:
  explicit RecastNavigationWorld(const NavWorldSettings& settings);
  ~RecastNavigationWorld() override;

  NavBuildReport Build(const NavBuildInput& input) override;
  void BeginBuild(NavBuildInput input) override;
  bool BuildReady() const override;
  NavBuildReport FinishBuild() override;
  bool HasMesh() const override { return mesh_ != nullptr; }
  std::vector<glm::vec3> DebugTriangles() const override;
  NavHit SamplePosition(const glm::vec3& point, float maxDistance) const override;
  NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                              NavPath& path) const override;

  NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params) override;
  void RemoveAgent(NavAgentId id) override;
  bool SetDestination(NavAgentId id, const glm::vec3& point) override;
  void SetSpeed(NavAgentId id, float speed) override;
  void SetAcceleration(NavAgentId id, float acceleration) override;
  void SetParams(NavAgentId id, const NavAgentParams& params) override;
  void SetStopped(NavAgentId id, bool stopped) override;
  bool IsStopped(NavAgentId id) const override;
  void ResetPath(NavAgentId id) override;
  bool Warp(NavAgentId id, const glm::vec3& point) override;
  float RemainingDistance(NavAgentId id) const override;
  bool HasPath(NavAgentId id) const override;
  bool PathPending(NavAgentId id) const override;
  NavPathStatus PathStatus(NavAgentId id) const override;
  glm::vec3 Position(NavAgentId id) const override;
  glm::vec3 Velocity(NavAgentId id) const override;
  glm::vec3 Destination(NavAgentId id) const override;
  int AgentCount() const override { return static_cast<int>(agents_.size()); }
  void Update(float dt) override;

 private:
  struct Agent {
    int slot = -1;  ///< index in the crowd
    NavAgentParams params;
    bool stopped = false;
    bool hasDestination = false;
    glm::vec3 destination{0.0f};
    dtPolyRef destinationRef = 0;
    glm::vec3 plannedGoal{0.0f};  ///< goal of the last full path request
    float sincePlan = 0.0f;       ///< seconds since that request
    bool goalMoved = false;       ///< destination changed since the crowd last took it
    bool finalApproach = false;   ///< the path's end is near and in sight
    bool arrived = false;         ///< within the stopping distance of the path's end
    bool packed = false;          ///< in a packed crowd: cheaper velocity sampling
  };

  /// The mesh point and polygon near point within the snap box; false when none.
  bool Snap(const glm::vec3& point, dtPolyRef& ref, glm::vec3& onMesh) const;
  Agent* Find(NavAgentId id);
  const Agent* Find(NavAgentId id) const;
  const dtCrowdAgent* CrowdAgent(const Agent& a) const;
  dtCrowdAgent* EditableCrowdAgent(const Agent& a);
  bool CreateCrowd();
  /// Puts a finished bake's mesh in place and places the agents again on it.
  NavBuildReport Install(BakeResult bake);
  /// Puts the agent into the crowd at position (already on the mesh); false when full.
  bool Enter(Agent& a, const glm::vec3& position);
  void PushParams(const Agent& a);
  /// Hands the agent's destination to the crowd: a goal that moved a little bends the
  /// current path, a goal that moved far (or long ago) is planned afresh.
  void PushDestination(Agent& a);
  void RequestFullPath(Agent& a);
  bool TryBendPath(Agent& a, dtCrowdAgent& ca);
  /// Turns velocity sampling off for the last stretch of a path (see the .cpp).
  void UpdateFinalApproach(Agent& a);
  /// Brakes an agent that came within its stopping distance, and lets it go again when
  /// its goal moves away.
  void UpdateArrival(Agent& a);
  /// Gives an agent in a packed crowd the cheaper velocity sampling, and takes it back.
  void UpdatePacked(Agent& a);
  void Step(float dt);

  NavWorldSettings settings_;
  DtPtr<dtNavMesh> mesh_;
  std::future<BakeResult> pending_;  ///< a bake running on a worker thread
  DtPtr<dtNavMeshQuery> query_;
  DtPtr<dtCrowd> crowd_;
  dtQueryFilter filter_;
  std::unordered_map<NavAgentId, Agent> agents_;
  NavAgentId nextId_ = 1;
  // Scratch buffers of the const queries, kept to avoid allocating per call.
  mutable std::vector<dtPolyRef> polys_;
  mutable std::vector<float> corners_;
};

}  // namespace rl::nav
