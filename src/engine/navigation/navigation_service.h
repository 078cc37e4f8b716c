#pragma once
// The navigation service of a World: it bakes the level worlds' NavMeshSurfaces, keeps
// the NavMeshAgents on the mesh of the world shown now, steps their crowd once a frame in
// scaled time and writes where they stand back to their Transforms.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/navigation/recast_navigation.h"
#include "platform/navigation_components.h"

namespace rl {

class NavigationService final : public FrameService {
 public:
  /// Registers with the world (as a frame service) and picks up the surfaces and agents
  /// already enabled in it. Destroy it before the world.
  NavigationService(World& world, const NavWorldSettings& settings = {});
  ~NavigationService() override;
  NavigationService(const NavigationService&) = delete;
  NavigationService& operator=(const NavigationService&) = delete;

  /// The service installed in the world the game's static calls reach now, or null.
  static NavigationService* Current();

  /// Frame phase 1: agents change worlds if another is shown, take up changed settings and
  /// outside moves of their Transforms, the crowd steps by the frame's scaled time, and the
  /// Transforms follow. Runs before the physics steps, so they and Update see the new places.
  void OnInput() override;
  /// Drops the meshes of the scene's surfaces and takes every agent off them.
  void OnSceneUnloading() override;

  /// The surface whose mesh is used now (enabled last and still enabled), baked on the spot
  /// if it has not been yet; null when no world is shown.
  NavMeshSurface* CurrentSurface();
  /// Its mesh, or null when none is shown or its bake found nothing to walk on.
  NavigationWorld* CurrentMesh();
  /// False while a question about the shown world would wait for its background bake (or
  /// start one on the spot); always true with background bakes off.
  bool AnswersAtOnce() const;
  /// Bakes the surface from its geometry now and logs how long it took.
  void Bake(NavMeshSurface& surface);
  /// With background bakes on, a world's first bake starts on a worker thread at the start
  /// of the first frame it is shown in, and agents step onto its mesh at the start of the first frame after it is done,
  /// so the frame that shows a world does not wait for it. A query asked before then waits
  /// for the bake. Off (the default, and what tests and headless runs use), the bake runs
  /// on the spot at the first use, so every run is the same frame for frame.
  void SetBackgroundBakes(bool on) { backgroundBakes_ = on; }
  int agentCount() const { return static_cast<int>(agents_.size()); }
  const NavWorldSettings& settings() const { return settings_; }

  // Called by the components.
  void SurfaceEnabled(NavMeshSurface& surface);
  void SurfaceDisabled(NavMeshSurface& surface);
  void SurfaceDestroyed(NavMeshSurface& surface);
  void AgentEnabled(NavMeshAgent& agent);
  void AgentDisabled(NavMeshAgent& agent);

 private:
  /// Places the agent on the surface's mesh at its Transform; false (warned once) when it
  /// is not near that mesh: it stands and is tried again next frame.
  bool Bind(NavMeshAgent& agent, NavMeshSurface& surface);
  void Unbind(NavMeshAgent& agent);
  void TakeUp(NavMeshAgent& agent);
  void WriteBack(NavMeshAgent& agent, float dt);
  void BeginBake(NavMeshSurface& surface);
  void FinishBake(NavMeshSurface& surface);
  /// The surface shown now if its mesh can be used without waiting, else null. With begin,
  /// a background bake of it is started if it needs one.
  NavMeshSurface* ReadySurface(bool begin);

  World& world_;
  NavWorldSettings settings_;
  std::vector<NavMeshSurface*> known_;  // every surface enabled at some time, until destroyed
  std::vector<NavMeshSurface*> shown_;  // enabled surfaces, in the order they were enabled
  std::vector<NavMeshAgent*> agents_;   // enabled agents
  bool backgroundBakes_ = false;
};

/// Creates the navigation service for world. The windowed and the headless runner install
/// it the same way (Recast needs no device); keep it alive as long as the world runs.
std::unique_ptr<NavigationService> InstallNavigation(World& world,
                                                     const NavWorldSettings& settings = {});

inline NavMeshPathStatus ToNavMeshPathStatus(NavPathStatus s) {
  switch (s) {
    case NavPathStatus::Complete:
      return NavMeshPathStatus::PathComplete;
    case NavPathStatus::Partial:
      return NavMeshPathStatus::PathPartial;
    default:
      return NavMeshPathStatus::PathInvalid;
  }
}

/// The geometry a surface bakes (see platform/navigation_components.h for what counts).
NavBuildInput CollectBakeInput(const NavMeshSurface& surface);

}  // namespace rl
