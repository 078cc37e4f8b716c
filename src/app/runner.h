#pragma once
// The two ways the game runs: headless (null backends, manual clock) and windowed.
#include "app/options.h"

namespace rl {

/// Headless: fixed real step of 1/60 s, null backends, optional script. Returns the exit status.
int RunHeadless(const Options& options);
/// Windowed: SDL window, OpenGL, real audio. Returns the exit status.
int RunWindowed(const Options& options);

}  // namespace rl
