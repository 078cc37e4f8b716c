#pragma once
// Navigation as scene components: a level world declares its walkable ground with a
// NavMeshSurface, figures walk it with a NavMeshAgent, and NavMesh answers questions about
// the mesh of the world shown now. The engine's navigation service (engine/navigation/
// navigation_service.h) must be installed in the World; without it agents stand still and
// every query answers "nothing".
//
// Baking. A NavMeshSurface on a level world's root bakes once, the first time the mesh is
// needed after the world is first shown (an agent joining, a query, or the next frame),
// and keeps that mesh for the scene's life: hiding and showing the world again re-uses it.
// It collects the MeshRenderers of its own object and its active descendants, in world
// space: a box is a solid whose upward faces are walkable where flat enough (ground slabs,
// floors, platforms, ramps) and whose inside is not; a plane is a one-sided floor facing its
// up axis; spheres, cylinders and capsules are solids the mesh goes around (their bounding
// boxes, never walkable). Left out: disabled renderers, objects on layers outside layerMask,
// and whole subtrees that carry a NavMeshAgent (walking figures) or a NavMeshModifier with
// ignoreFromBuild (props that move, markers, effects).
//
// Several worlds. A level scene holds many worlds and shows one at a time. The surface
// enabled last (and still enabled) is the current one: NavMesh queries use its mesh and
// every enabled agent walks it; agents move over to a newly shown world on the next frame.
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/game_object.h"
#include "platform/navigation.h"

namespace rl {

class NavigationService;

/// How far a path gets, as the enemies ask it.
enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

/// A planned path: its corners from the start to the end, both included. A partial path
/// ends at the reachable place nearest the goal; an invalid one has no corners.
struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<glm::vec3> corners;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

/// The answer of NavMesh::SamplePosition; position and distance are meaningful when hit.
struct NavMeshHit {
  bool hit = false;
  glm::vec3 position{0.0f};
  float distance = std::numeric_limits<float>::infinity();
  int mask = 0;  ///< the area bit of the polygon found (1: walkable)
};

/// Questions about the mesh of the world shown now.
class NavMesh {
 public:
  /// Every area. The one area baked is "walkable", bit 0 (value 1).
  static constexpr int AllAreas = -1;
  static constexpr int WalkableArea = 1;

  /// The mesh point nearest to sourcePosition, over the areas in areaMask, within
  /// maxDistance; false (hit cleared) when none is that close or no world is shown.
  static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  /// Plans between two points near the mesh (within 2 units). True for a complete or partial
  /// path; false (status invalid, no corners) when either end is off the mesh.
  static bool CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                            int areaMask, NavMeshPath& path);
  /// False while the shown world's mesh is still being baked in the background: a question
  /// asked now would hold the frame until the bake is done. True when nothing would wait.
  static bool IsReady();
};

/// Declares a level world: its root carries this, its descendants' meshes are baked.
class NavMeshSurface : public Component {
  RL_COMPONENT(NavMeshSurface)
 public:
  // The body the mesh is baked for; agents should be about this size.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;   ///< highest step walked up
  float agentSlope = 45.0f;  ///< steepest slope walked, degrees
  int layerMask = -1;        ///< layers whose meshes are baked (bit per layer)
  float cellSize = 0.0f;     ///< voxel size; 0 picks agentRadius / 2
  float tileSize = 0.0f;     ///< tile edge; 0 picks one suited to the world's size

  ~NavMeshSurface() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Bakes again now from the current geometry (agents keep walking, placed again).
  void BuildNavMesh();
  /// Bakes done so far: 1 after the first showing, however often it is shown again.
  int bakeCount() const { return bakeCount_; }
  /// How long the last bake took, in milliseconds.
  double lastBakeMilliseconds() const { return lastBakeMs_; }
  /// The baked mesh, or null before the first bake (or when it found nothing to walk on).
  NavigationWorld* navigation() const { return mesh_.get(); }

  static void Describe(TypeBuilder<NavMeshSurface>& t);

 private:
  friend class NavigationService;
  NavigationService* service_ = nullptr;  // the service that knows it, while enabled
  std::unique_ptr<NavigationWorld> mesh_;
  bool baked_ = false;  // a bake was tried (failed bakes are not retried on their own)
  bool baking_ = false;  // a bake runs on a worker thread and has not been put in place
  int bakeCount_ = 0;
  double lastBakeMs_ = 0.0;
};

/// Tunes how an object and its descendants are baked by the surface above them.
class NavMeshModifier : public Component {
  RL_COMPONENT(NavMeshModifier)
 public:
  bool ignoreFromBuild = false;  ///< leave this subtree out of the bake
  bool walkable = true;          ///< false: its meshes only block, even their flat tops
  static void Describe(TypeBuilder<NavMeshModifier>& t);
};

/// A figure that walks the current world's mesh: it plans paths to its destination, moves
/// with its speed and acceleration while steering around other agents, and drives its
/// object's Transform (position; rotation towards its velocity when updateRotation).
/// Movement happens once a frame, in scaled time (time scale 0 freezes it), at the start of
/// the frame: a destination set in Update is walked from the next frame on.
/// A disabled or hidden agent leaves the mesh, forgetting its path; enabled again it comes
/// back at the mesh point nearest its Transform. Moving the Transform from outside moves
/// the agent there (as Warp does).
class NavMeshAgent : public Component {
  RL_COMPONENT(NavMeshAgent)
 public:
  // Movement settings, taken up on the next frame when changed.
  float speed = 3.5f;             ///< top speed, units per second
  float acceleration = 8.0f;      ///< units per second squared, also to brake
  float angularSpeed = 120.0f;    ///< degrees per second the Transform turns towards its way
  float stoppingDistance = 0.0f;  ///< stands this far (along the path) short of the end
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;     ///< the Transform's height above the mesh point it stands on
  bool autoRepath = true;      ///< re-plan on its own when the path fails or grows stale
  bool updatePosition = true;  ///< write the position to the Transform
  bool updateRotation = true;  ///< turn the Transform towards the velocity
  /// Stopped: brakes and stands but keeps its path and destination; cleared, it walks on.
  bool isStopped = false;

  ~NavMeshAgent() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Sends the agent to the mesh point near target (within 2 units). False (path kept)
  /// when the point is off the mesh or the agent is not on a mesh. An unreachable target
  /// gives a partial path to the reachable place nearest it. Cheap to call every frame.
  bool SetDestination(const glm::vec3& target);
  /// The destination as placed on the mesh; the agent's position when it has none.
  glm::vec3 destination() const;
  void set_destination(const glm::vec3& target) { SetDestination(target); }
  /// Forgets the destination and path; the agent brakes to a stand.
  void ResetPath();
  /// Moves the agent at once to the mesh point near position, keeping its destination.
  bool Warp(const glm::vec3& position);
  /// Plans from the agent to target without following it; true for complete or partial.
  bool CalculatePath(const glm::vec3& target, NavMeshPath& path) const;

  glm::vec3 velocity() const;
  /// Distance left along the path (to a partial path's reachable end); 0 without a
  /// destination, infinity while the path is still being planned.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  /// True while the agent stands on a mesh (enabled, shown, and placed on the current world).
  bool isOnNavMesh() const { return mesh_ != nullptr; }

  static void Describe(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavigationService;
  NavAgentParams Params() const;
  NavMeshSurface* surface_ = nullptr;  // the surface whose mesh holds the agent
  NavigationWorld* mesh_ = nullptr;    // its mesh, while the agent is on it
  NavAgentId id_ = kNoNavAgent;
  NavAgentParams pushed_;  // the settings the mesh has
  bool pushedStopped_ = false;
  glm::vec3 placed_{0.0f};  // where the agent last put its Transform
  bool warnedOffMesh_ = false;
  NavigationService* service_ = nullptr;  // the service moving it, while enabled
};

}  // namespace rl
