#pragma once
// Navigation as the game sees it: a walkable mesh baked from level geometry,
// path and nearest-point queries on it, and a crowd of agents that walk it
// while steering around each other. Plain glm types only; the backend lives in
// src/engine/navigation (CreateRecastNavigation in engine/navigation/recast_navigation.h).
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rl {

/// How far a path gets: all the way, to the reachable place nearest the goal, or nowhere.
enum class NavPathStatus { Complete, Partial, Invalid };

/// A path as a polyline on the mesh; corners run from the start to the end, both included.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;
};

/// The answer to a nearest-point query; position and distance are meaningful only when hit.
struct NavHit {
  bool hit = false;
  glm::vec3 position{0.0f};
  float distance = std::numeric_limits<float>::infinity();
};

/// A solid box the mesh goes around. By default never walkable, neither its top nor its
/// inside (crates, walls, pillars). With walkableTop its upward faces are walked like any
/// floor flat enough (ground slabs, platforms, ramps) and only its inside is cut away.
/// rotation is identity for an axis-aligned box.
struct NavObstacleBox {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool walkableTop = false;
};

/// The body the mesh is baked for: every agent that walks it should be about this size.
struct NavBakeAgent {
  float radius = 0.5f;            ///< clearance kept from walls and obstacles
  float height = 2.0f;            ///< headroom needed to pass under something
  float maxClimb = 0.4f;          ///< highest step walked up
  float maxSlopeDegrees = 45.0f;  ///< steepest slope walked
};

/// What the mesh is baked from. Triangles are an indexed soup of static surfaces in
/// world space, wound so that (b - a) x (c - a) points out of the solid side (up for floors);
/// those flat enough become walkable, the others only block.
struct NavBuildInput {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle
  std::vector<NavObstacleBox> obstacles;
  NavBakeAgent agent;
  float cellSize = 0.0f;    ///< horizontal voxel size; 0 picks agent.radius / 2
  float cellHeight = 0.0f;  ///< vertical voxel size; 0 picks cellSize / 2
  float tileSize = 0.0f;    ///< tile edge in world units; 0 picks one suited to the level's size
  std::string name;         ///< what is baked (a level world's name), for the bake's log line
};

/// What a bake did, for logs and benchmarks.
struct NavBuildReport {
  bool ok = false;
  double milliseconds = 0.0;
  int tiles = 0;
  int polygons = 0;
};

/// An agent handle; kNoNavAgent names no agent. Handles are never reused within a world.
using NavAgentId = std::uint32_t;
inline constexpr NavAgentId kNoNavAgent = 0;

/// How an agent moves. Radius and height should not exceed the baked agent's.
struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;         ///< top speed, units per second
  float acceleration = 8.0f;  ///< units per second squared, also used to brake
  /// Within this distance of its path's end (measured along the path) the agent brakes and
  /// stands, keeping the path; 0 walks all the way.
  float stoppingDistance = 0.0f;
  bool avoidOthers = true;  ///< steer around other agents (they still push each other apart)
  /// Re-plan on its own: retry a path that could not be found and refresh a path bent
  /// towards a wandering goal, now and then. Off, only new destinations plan.
  bool autoRepath = true;
};

/// The navigation service: one baked mesh, queries on it and the agents walking it.
/// All calls come from the main thread. Every query is bounded (node pools, corner
/// caps), so none can hang on bad input. Calls naming an unknown agent do nothing
/// and return false, zero or an empty answer.
class NavigationWorld {
 public:
  virtual ~NavigationWorld() = default;

  /// Bakes the mesh, replacing any earlier one; existing agents are placed again on the
  /// new mesh and keep their destinations. On failure the old mesh is kept.
  virtual NavBuildReport Build(const NavBuildInput& input) = 0;
  /// Starts the same bake on a worker thread; the mesh in use (if any) stays until
  /// FinishBuild. A bake already running is finished first. This default runs it at once.
  virtual void BeginBuild(NavBuildInput input) { begun_ = Build(input); }
  /// True when no bake is running or the running one has finished (FinishBuild will not wait).
  virtual bool BuildReady() const { return true; }
  /// Waits for the bake BeginBuild started and puts its mesh in place as Build does.
  virtual NavBuildReport FinishBuild() { return begun_; }
  /// True once a bake has succeeded.
  virtual bool HasMesh() const = 0;
  /// The mesh surface as a triangle list (three vertices each), for debug drawing.
  virtual std::vector<glm::vec3> DebugTriangles() const = 0;

  /// The mesh point nearest to point, over all areas, if one lies within maxDistance.
  virtual NavHit SamplePosition(const glm::vec3& point, float maxDistance) const = 0;
  /// Plans a path between two points near the mesh. A goal that cannot be reached gives
  /// Partial ending at the reachable place nearest it; ends off the mesh give Invalid.
  /// Returns path.status.
  virtual NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                      NavPath& path) const = 0;

  /// Places an agent on the mesh near position; kNoNavAgent (with a warning) when there
  /// is no mesh near it, no mesh at all, or the crowd is full.
  virtual NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params) = 0;
  virtual void RemoveAgent(NavAgentId id) = 0;

  /// Sends the agent to the mesh point near point; false (path unchanged) when the point is
  /// not near the mesh. An unreachable goal gives a partial path to the nearest reachable place.
  /// Calling it every frame with a moving goal is cheap: small moves bend the current path.
  virtual bool SetDestination(NavAgentId id, const glm::vec3& point) = 0;
  virtual void SetSpeed(NavAgentId id, float speed) = 0;
  virtual void SetAcceleration(NavAgentId id, float acceleration) = 0;
  /// Replaces every movement parameter at once (bad numbers are reported and replaced).
  virtual void SetParams(NavAgentId id, const NavAgentParams& params) = 0;
  /// A stopped agent brakes and stands but keeps its path and destination; clearing the flag
  /// resumes the walk.
  virtual void SetStopped(NavAgentId id, bool stopped) = 0;
  virtual bool IsStopped(NavAgentId id) const = 0;
  /// Forgets the destination and path; the agent brakes to a stand.
  virtual void ResetPath(NavAgentId id) = 0;
  /// Moves the agent at once to the mesh point near point, keeping its destination; false
  /// (agent unchanged) when the point is not near the mesh.
  virtual bool Warp(NavAgentId id, const glm::vec3& point) = 0;

  /// Distance left along the path's corners to its end (for a partial path, its reachable
  /// end); 0 with no destination, infinity while the path is still being planned.
  virtual float RemainingDistance(NavAgentId id) const = 0;
  /// True from SetDestination until ResetPath, unless no path at all could be found.
  virtual bool HasPath(NavAgentId id) const = 0;
  /// True while the path to the latest destination is still being planned.
  virtual bool PathPending(NavAgentId id) const = 0;
  /// Complete or Partial for the agent's current path, Invalid with none.
  virtual NavPathStatus PathStatus(NavAgentId id) const = 0;
  virtual glm::vec3 Position(NavAgentId id) const = 0;
  virtual glm::vec3 Velocity(NavAgentId id) const = 0;
  /// The destination as placed on the mesh (the requested point snapped to it).
  virtual glm::vec3 Destination(NavAgentId id) const = 0;
  virtual int AgentCount() const = 0;

  /// Moves every agent along its path for dt seconds of game time, with its speed and
  /// acceleration, avoiding the others, and re-plans paths that became invalid or stale.
  virtual void Update(float dt) = 0;

 private:
  NavBuildReport begun_;
};

}  // namespace rl
