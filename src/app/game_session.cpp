#include "app/game_session.h"

#include <random>

#include "content/front_scenes.h"
#include "content/scenes.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/web/web_service.h"
#include "kit/kit_hooks.h"
#include "platform/application.h"
#include "platform/log.h"

namespace rl {

GameSession::GameSession(const Options& options) : options_(options) {
  world_.MakeCurrent();
  KitHooks::Reset();  // a fresh run starts with no hook of an earlier session bound
  physics_ = InstallPhysics(world_);
  navigation_ = InstallNavigation(world_);
  web_ = options_.headless && options_.net ? InstallLoopbackWeb(world_)
                                           : InstallWeb(world_, !options_.headless);
}

GameSession::~GameSession() {
  // The services leave the world before it ends (their components let go of them).
  web_.reset();
  navigation_.reset();
  physics_.reset();
  Prefs::SetStore(nullptr);
}

bool GameSession::Start(std::string& error) {
  std::string dir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  prefs_ = OpenFilePrefStore(dir + "/prefs.db");
  Prefs::SetStore(prefs_.get());
  world_.Seed(options_.seed ? *options_.seed : std::random_device{}());
  Application::set_devMode(options_.dev);

  RegisterScenes(world_);
  int first = 0;
  if (!options_.scene.empty()) {
    first = world_.SceneIndex(options_.scene);
    if (first < 0) {
      error = "no scene named '" + options_.scene + "'";
      return false;
    }
  }
  if (options_.mission) {
    StartSelection selection{*options_.mission, *options_.level};
    if (!PrepareLevelStart(world_, selection, first, error)) return false;
  }
  if (world_.sceneCount() == 0) {
    error = "the build holds no scene";
    return false;
  }
  // Past the first scene nobody asks for consent: the ad layer starts with the stored answer.
  if (first != 0) PrepareDirectStart();
  world_.LoadSceneNow(first);
  return true;
}

}  // namespace rl
