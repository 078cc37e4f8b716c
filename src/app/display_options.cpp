/*
 * Carries the stored display choices to the window and renderer, using the options version number
 * to notice changes. The constructor applies them once with the command line taking precedence;
 * Sync then applies them in full whenever the version has moved. The Options object is held by
 * reference and must outlive this one.
 */
#include "app/display_options.h"

#include "core/game_options.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "platform/log.h"

namespace rl {

namespace {
bool DefaultSize(const Options& o) { return o.width == 1280 && o.height == 720; }
}  // namespace

DisplayOptions::DisplayOptions(Window& window, GlRenderer& renderer, const Options& options)
    : window_(window), renderer_(renderer), options_(options), fpsCap_(options.fpsCap) {
  Apply(true);
}

void DisplayOptions::Sync() {
  if (applied_ != options::Version()) Apply(false);
}

void DisplayOptions::Apply(bool start) {
  // Noted before anything is applied, so a vsync change that fails is not retried on each Sync.
  applied_ = options::Version();
  // At the start the command line's own choices stand; a change made in the game wins later.
  const int cap = options::FrameRateCap();
  if (!(start && options_.fpsCap)) fpsCap_ = cap < 0 ? std::nullopt : std::optional<int>(cap);
  const bool full = options::Get(options::kWindowMode) == 1;
  if (!(start && options_.fullscreen) && window_.fullscreen() != full) window_.SetFullscreen(full);
  // A command line size of 1280 x 720 counts as no choice. Full screen is settled first, so
  // leaving it also restores the window size.
  if (!(start && !DefaultSize(options_)) && !window_.fullscreen()) {
    const options::Size size = options::WindowSize();
    const glm::ivec2 now = window_.Size();
    if (now.x != size.width || now.y != size.height) window_.SetSize(size.width, size.height);
  }
  const options::RenderScale scale = options::RenderScaleChoice();
  renderer_.ChooseSceneScale({scale.fixed, scale.lowest, scale.target_fps});
  const bool vsync = options::On(options::kVsync);
  if (!(start && !options_.vsync) && window_.vsync() != vsync && !window_.SetVsync(vsync))
    log::Infof("display: vsync could not be turned ", vsync ? "on" : "off");
}

}  // namespace rl
