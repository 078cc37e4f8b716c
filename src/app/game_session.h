#pragma once
// What both runners set up the same way: the saved state, the random seed, the
// scenes of the build and the first scene.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/world.h"
#include "platform/prefs.h"

namespace rl {
class PhysicsService;
class NavigationService;
class WebService;
}  // namespace rl

namespace rl {

class GameSession {
 public:
  /// Makes the world current and installs the services every run has (physics, navigation, and
  /// web requests: real ones with a window, none in headless runs).
  explicit GameSession(const Options& options);
  ~GameSession();

  /// Opens the saved state, registers the scenes and loads the first one.
  /// False (with `error` set to one line for the user) when the options name
  /// something that does not exist.
  bool Start(std::string& error);
  World& world() { return world_; }
  NavigationService& navigation() { return *navigation_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  World world_;
  std::unique_ptr<PrefStore> prefs_;
  // Services both runners share; they leave the world before it ends.
  std::unique_ptr<PhysicsService> physics_;
  std::unique_ptr<NavigationService> navigation_;
  std::unique_ptr<WebService> web_;
};

}  // namespace rl
