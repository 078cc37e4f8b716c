#pragma once
// Scenes: a name, a build index and the builder that creates their objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

/// A background scene load: progress rises from 0 to 1 over several frames, and
/// the scene replaces the current one in the frame the load is done. A scene built in
/// stages builds one stage a frame while the current scene goes on, and its progress is
/// the share of its stages built.
class BackgroundLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return scene_; }
  /// The stage built last ("" before the first and for a scene of one stage).
  const std::string& stage() const { return stage_; }

 private:
  friend class World;
  std::string scene_;
  std::string stage_;
  float progress_ = 0.0f;
  bool done_ = false;
  int framesLeft_ = 0;
  int stagesBuilt_ = 0;
  int handle_ = 0;  ///< the scene being built in the background, 0 when built at the swap
};

/// One step of a scene's build. The stages of a scene run in order, each in its own frame
/// when the scene loads in the background (all at once otherwise); the objects they make
/// stay out of the running scene (not found, not drawn, not woken) until the last stage,
/// which runs when the scene takes over. What a stage finds by name is its own scene's.
struct SceneStage {
  std::string name;
  std::function<void()> build;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool isValid() const { return buildIndex >= 0; }
};

class Scenes {
 public:
  using Builder = std::function<void()>;
  /// Adds a scene to the build in order (its build index is its position).
  static void Register(std::string name, Builder builder);
  static void Register(std::string name, std::vector<SceneStage> stages);
  static void ClearRegistry();
  static std::vector<std::string> SceneNames();

  /// Replaces the loaded scene at the end of the frame; false for an unknown name.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  /// Starts a background load; null (with an error in the log) for an unknown name.
  static std::shared_ptr<BackgroundLoad> LoadSceneInBackground(std::string_view name);
  /// The scene loaded now.
  static SceneInfo Current();
  /// How many scenes are registered (build indices run from 0 to Count() - 1).
  static int Count();
};

/// The scenes of a world as the scene list sees them: the engine's world implements it, so the
/// builders register their scenes without the engine's header.
class SceneRegistry {
 public:
  /// Adds a scene to the build in order (its build index is its position).
  virtual void RegisterScene(std::string name, Scenes::Builder builder) = 0;
  virtual void RegisterScene(std::string name, std::vector<SceneStage> stages) = 0;
  /// The build index of the scene of that name, -1 for none.
  virtual int SceneIndex(std::string_view name) const = 0;

 protected:
  ~SceneRegistry() = default;
};

class World;

/// While a batch is open, new components wait to awake until the last batch closes, so a
/// builder can set authored fields first (scene loads and templates use it).
class SceneBatch {
 public:
  /// Opens a batch on the current world.
  SceneBatch();
  explicit SceneBatch(World& world);
  ~SceneBatch();
  SceneBatch(const SceneBatch&) = delete;
  SceneBatch& operator=(const SceneBatch&) = delete;

 private:
  World& world_;
};

}  // namespace rl
