#pragma once
// What both runners set up the same way: the saved state, the random seed, the
// scenes of the build and the first scene.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/world.h"
#include "platform/prefs.h"

namespace rl {

class GameSession {
 public:
  explicit GameSession(const Options& options);
  ~GameSession();

  /// Opens the saved state, registers the scenes and loads the first one.
  /// False (with `error` set to one line for the user) when the options name
  /// something that does not exist.
  bool Start(std::string& error);
  World& world() { return world_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  World world_;
  std::unique_ptr<PrefStore> prefs_;
};

}  // namespace rl
