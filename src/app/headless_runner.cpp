/*
 * Runs the game without a window or sound card and returns the process exit code. The session, the
 * null renderer and the interface are put together before the session loads its first scene. From
 * there a fixed-step frame function drives the world, handed to the script driver when a script is
 * given and otherwise called in a loop here.
 */
#include <fstream>
#include <iostream>

#include "app/autoplay_bot.h"
#include "app/game_session.h"
#include "app/runner.h"
#include "app/script_driver.h"
#include "app/spawn_commands.h"
#include "app/ui_commands.h"
#include "content/level_data.h"
#include "content/mission_pictures.h"
#include "engine/audio/audio_service.h"
#include "engine/render/null/null_renderer.h"
#include "engine/ui/ui_system.h"
#include "kit/fps/weapon_pictures.h"
#include "platform/application.h"

namespace rl {

int RunHeadless(const Options& options) {
  GameSession session(options);
  // No window and no sound card: the interface runs without drawing (the null renderer only
  // tells images their sprites' sizes) and sounds are recorded, not played.
  NullRenderer sprites;
  RegisterWeaponPictures(sprites);  // placeholders of the pictures' names and sizes
  if (const LevelCatalogue* levels = GameLevels())
    RegisterMissionPictures(sprites, *levels, /*placeholders=*/true);
  // Declared after the session and the renderer it is given, so it is destroyed before both.
  auto ui = ui::InstallUi(session.world(), nullptr, &sprites);
  audio::InstallClipLibrary();
  std::unique_ptr<AutoplayDirector> bot;
  if (options.autoplay) bot = std::make_unique<AutoplayDirector>(session.world());
  std::string error;
  if (!session.Start(error)) {
    std::cerr << "ridgeline: " << error << "\n";
    return 2;
  }
  World& world = session.world();
  // Game time moves by this amount a frame whatever the real clock says: 120 steps are two seconds
  // of play.
  constexpr double kStep = 1.0 / 60.0;
  auto step = [&world] { world.Frame(kStep); };

  if (!options.script.empty()) {
    ScriptDriver driver(world, std::cout, step, kStep);
    AddUiCommands(driver);
    AddSpawnCommands(driver);
    driver.AddCommand("screenshot", [](ScriptDriver& d, const auto& a, std::string& e) {
      if (a.size() != 1) return e = "screenshot needs FILE.png", false;
      d.Error("screenshot needs a window; this run is headless");
      return true;
    });
    return driver.RunScript(options.script, options.keepGoing);
  }
  // A script returns above, so a frame count is looked at only without one. A quit request ends
  // the count early.
  if (options.frames) {
    for (long i = 0; i < *options.frames && !Application::quitRequested(); ++i) step();
    return 0;
  }
  while (!Application::quitRequested()) step();
  return 0;
}

}  // namespace rl
