#pragma once
// The engine runtime behind the object model: owns every scene object, runs the
// frame in its fixed order, the timers, the routines and the scenes.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace rl {

/// A service with a part in the frame (input, physics, rendering); the World
/// calls it at its phases but does not own it.
class FrameService {
 public:
  virtual ~FrameService() = default;
  /// Frame phase 1: platform events become input.
  virtual void OnInput() {}
  /// Frame phase 2: one fixed physics step, after every FixedUpdate of that step.
  virtual void OnPhysicsStep(float /*dt*/) {}
  /// Frame phase 7: drawing and mixing (null backends do nothing).
  virtual void OnRender() {}
  /// Just before the objects of the current scene are destroyed by a scene load.
  virtual void OnSceneUnloading() {}
  /// After a scene has been built and its objects have awoken.
  virtual void OnSceneLoaded(const SceneInfo& /*scene*/) {}
};

/// Per-frame timing and counters, for the debug overlay and benchmarks.
struct FrameStats {
  int physicsSteps = 0;
  int updates = 0;
  int timersFired = 0;
  int routinesResumed = 0;
};

class World final : public SceneRegistry {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kMaxDelta = 1.0 / 3.0;
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that the static game-facing calls (GameObject::Find, Time, ...) reach.
  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  /// Runs one frame of `realDelta` seconds of real time, in the documented order.
  void Frame(double realDelta);
  /// Runs frames of the given real step until `seconds` of real time have passed.
  void RunFor(double seconds, double realStep = 1.0 / 60.0);

  // --- objects
  GameObject* CreateObject(std::string_view name);
  void Destroy(Object* target, double delay);
  void DestroyNow(Object* target);
  void KeepAcrossSceneLoads(GameObject* obj);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> LiveObjects() const;
  GameObject* FindActive(std::string_view name) const;
  /// The object at a path from a root: names joined by "/", or the
  /// unambiguous form that UniquePath prints.
  GameObject* FindByPath(std::string_view path) const;
  /// A path that names exactly this object: "\\", "/" and "#" in names are
  /// escaped with "\\", and the N-th (from 2) of siblings sharing a name gets
  /// "#N" ("Canvas/Row#2"). Names without those characters read as before.
  std::string UniquePath(const GameObject* go) const;
  GameObject* FindByUniquePath(std::string_view path) const;
  std::vector<GameObject*> Roots() const;

  /// While a batch is open, new components wait to awake until it closes (platform/scene.h).
  using Batch = SceneBatch;
  bool batching() const { return batchDepth_ > 0; }

  // --- time
  double time() const { return time_; }
  double realtime() const { return realtime_; }
  float frameTime() const { return inFixedStep_ ? static_cast<float>(kFixedStep) : delta_; }
  float realFrameTime() const { return unscaledDelta_; }
  float smoothFrameTime() const { return smoothDelta_; }
  float timeScale() const { return timeScale_; }
  void set_timeScale(float s);
  std::int64_t frameCount() const { return frameCount_; }

  // --- random
  std::mt19937_64& rng() { return rng_; }
  void Seed(std::uint64_t seed) { rng_.seed(seed); }

  // --- timers and routines
  void Invoke(Component* target, std::string_view operation, double delay, double interval);
  void CancelInvoke(Component* target, std::string_view operation);
  bool IsInvoking(const Component* target, std::string_view operation) const;
  void StartRoutine(Component* owner, Routine routine);
  void StopRoutinesOf(const Component* owner);
  size_t pendingTimers() const { return timers_.size(); }
  size_t activeRoutines() const;

  // --- scenes
  void RegisterScene(std::string name, Scenes::Builder builder) override;
  void RegisterScene(std::string name, std::vector<SceneStage> stages) override;
  /// True for an object of a scene that is being built in the background (or, while one of
  /// its stages runs, of the scene it will replace): it counts as inactive.
  bool Hidden(const GameObject* root) const {
    return hiddenScene_ != 0 && root->scene_ == hiddenScene_ && !root->survivesSceneLoads_;
  }
  void ClearScenes() { sceneDefs_.clear(); }
  std::vector<std::string> SceneNames() const;
  int SceneIndex(std::string_view name) const override;
  bool RequestLoad(int buildIndex);
  std::shared_ptr<BackgroundLoad> RequestLoadInBackground(int buildIndex);
  /// Loads at once (outside the frame): the runner's first scene and tests.
  void LoadSceneNow(int buildIndex);
  SceneInfo activeScene() const { return active_; }
  /// True while a scene load asked for with RequestLoadInBackground is under way.
  bool loadingScene() const { return !asyncLoads_.empty(); }
  int sceneCount() const { return static_cast<int>(sceneDefs_.size()); }

  // --- services
  void AddService(FrameService* s) { services_.push_back(s); }
  void RemoveService(FrameService* s);

  const FrameStats& stats() const { return stats_; }

  // --- lifecycle plumbing used by GameObject and Component
  void OnComponentAttached(Component* c);
  void SetComponentEnabled(Component* c, bool on);
  void OnActiveChanged(GameObject* go, bool wasActive);

 private:
  struct TickList {
    std::vector<Component*> items;
    size_t holes = 0;
  };
  struct Timer {
    double due;
    std::uint64_t seq;
    double interval;  // < 0: once
    Ref<Component> target;
    std::string operation;
    bool cancelled = false;
  };
  struct TimerLater {
    bool operator()(const Timer& a, const Timer& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct RoutineEntry {
    Ref<Component> owner;
    const Component* ownerRaw;
    Routine::Handle top;
    RoutineState state;
    bool stopRequested = false;
    bool running = false;
  };
  struct SceneDef {
    std::string name;
    std::vector<SceneStage> stages;
  };
  struct DelayedDestroy {
    std::shared_ptr<LifeToken> target;
    double due;
  };

  void AwakeAndEnable(Component* c);
  void Enable(Component* c);
  void Disable(Component* c);
  void ActivateTree(GameObject* go);
  void DeactivateTree(GameObject* go);
  void AddToTickLists(Component* c);
  void RemoveFromTickLists(Component* c);
  void DestroyComponentNow(Component* c);
  void DestroyObjectNow(GameObject* go);
  void FlushBatch();

  void PhysicsPhase();
  void StartPhase();
  void RunTickList(int list, void (Component::*hook)());
  void TimerPhase();
  void RoutinePhase();
  void EndOfFramePhase();
  void Compact();
  void DoSceneLoad(int buildIndex);
  void BuildStageInBackground(BackgroundLoad& op);
  void DropBackgroundScene();
  bool InBackgroundScene(const GameObject* go) const;
  bool HiddenObject(const GameObject* go) const;
  void DestroyRoutine(RoutineEntry& e);
  GameObject* FindByPlainPath(std::string_view path) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  bool objectsDirty_ = false;
  TickList lists_[4];  // Update, FixedUpdate, LateUpdate, OnGUI
  std::vector<Component*> pendingStart_;
  std::vector<Ref<Component>> batchPending_;
  int batchDepth_ = 0;  // open SceneBatches (World::Batch)
  friend class SceneBatch;
  std::vector<std::shared_ptr<LifeToken>> pendingDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;

  std::vector<Timer> timers_;  // a binary heap, earliest due first (TimerLater)
  std::uint64_t timerSeq_ = 0;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;

  std::vector<SceneDef> sceneDefs_;
  SceneInfo active_;
  int nextSceneHandle_ = 1;
  int loadingHandle_ = 0;
  int requestedLoad_ = -1;
  std::vector<std::shared_ptr<BackgroundLoad>> asyncLoads_;
  /// The scene built in the background (0: none), and its components waiting to wake.
  int backgroundScene_ = 0;
  int hiddenScene_ = 0;
  std::vector<Ref<Component>> backgroundPending_;

  std::vector<FrameService*> services_;

  double time_ = 0.0, realtime_ = 0.0, accumulator_ = 0.0;
  float delta_ = 0.0f, unscaledDelta_ = 0.0f, smoothDelta_ = 1.0f / 60.0f;
  float timeScale_ = 1.0f;
  bool inFixedStep_ = false;
  std::int64_t frameCount_ = 0;
  std::mt19937_64 rng_{12345};
  FrameStats stats_;
};

}  // namespace rl
